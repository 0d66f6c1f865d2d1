/*
 * Carries state changes from background threads to the main window's widgets. Nearly every method
 * copies its arguments into a closure and passes it to post(), which queues it for the main
 * thread; the closures run there later, in the order they were queued, and are dropped once the
 * window is gone. The servo calls and the position record skip that queue and act on the calling
 * thread. The label texts and the current/not current look share one label cache, which is touched
 * only inside posted closures and so needs no lock.
 */
#include "app/WindowView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <unordered_map>
#include <vector>

#include "app/PollerLogic.h"
#include "app/Startup.h"
#include "base/Log.h"
#include "controller/ModelTable.h"
#include "teach/WorkingSet.h"
#include "ui/home/LoginScreen.h"
#include "ui/home/LookState.h"
#include "ui/home/ModelScreen.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"
#include "ui/kit/Styles.h"
#include "ui/settings/SettingLogic.h"
#include "ui/settings/SettingPage.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

namespace pendant {

// The poller sets two dozen labels every cycle: a search of the whole form for each name
// took nearly all of the main thread's time per cycle, so each label is found once.
struct WindowView::LabelCache {
    // A QPointer turns null when its label is destroyed, so a stale entry leads to a new search
    // instead of a dangling pointer.
    std::unordered_map<std::string, QPointer<QLabel>> found;

    QLabel* find(MainWindow& w, const std::string& name) {
        auto it = found.find(name);
        if (it != found.end() && it->second)
            return it->second;
        // Only hits are stored: a name without a label is searched for again on each call, and is
        // found if the label appears later.
        QLabel* l = w.findChild<QLabel*>(QString::fromStdString(name));
        if (l)
            found[name] = l;
        return l;
    }
};

// With a null window nothing is wired and post() drops each change. The tab connection is tied to
// the window, not to this object, yet its lambda uses `this`, so the view must live as long as the
// tab widget can emit.
WindowView::WindowView(MainWindow* window)
    : window_(window), labels_(std::make_shared<LabelCache>()) {
    if (!window)
        return;
    td_ = window->tdSlot();
    if (auto* tabs = window->ui.tchTabWidget) {
        auto follow = [this, tabs] {
            QWidget* w = tabs->currentWidget();
            auxTab_ = w && w->objectName() == QLatin1String("tchAuxTab");
        };
        QObject::connect(tabs, &QTabWidget::currentChanged, window, follow);
        // currentChanged reports only later changes, so the tab already showing is read once here.
        follow();
    }
}

// Queues `f` even when called on the main thread, so the caller returns before the change is made
// and must not expect to see its effect. `f` has to own its data by value, since the caller's
// arguments may be gone when it runs.
template <class F>
void WindowView::post(F&& f) {
    // The application object outlives every window and lives on the main thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || window_.isNull())
        return;
    QMetaObject::invokeMethod(
        app,
        [guard = window_, f = std::forward<F>(f)]() {
            // The window is tested again here because it may have been destroyed while the change
            // waited in the queue.
            if (MainWindow* w = guard.data())
                f(*w);
        },
        Qt::QueuedConnection);
}

void WindowView::labels(const LabelTexts& texts) {
    // The closure holds its own shared pointer to the cache, so a change still queued does not
    // depend on this view being alive.
    post([texts, cache = labels_](MainWindow& w) {
        for (const auto& [name, text] : texts)
            if (QLabel* l = cache->find(w, name))
                l->setText(QString::fromStdString(text));
    });
}

namespace {

// The status label's text when nothing else is to be shown: a lasting state's note (a
// refused model or version), else nothing.
QString restingStatus(MainWindow& w) {
    return w.modelIdent ? w.modelIdent->statusNote() : QString();
}

}  // namespace

void WindowView::statusMessage(const std::string& text) {
    post([t = QString::fromStdString(text)](MainWindow& w) {
        if (w.statusLbl)
            showText(w.statusLbl, t.isEmpty() ? restingStatus(w) : t);
    });
}

void WindowView::controllerStatus(const std::string& text, bool resetEnabled) {
    post([t = QString::fromStdString(text), resetEnabled](MainWindow& w) {
        if (w.controllerStatusLbl)
            showFittedText(w.controllerStatusLbl, t, 8, 14, 2);
        if (w.controllerResetBtn)
            w.controllerResetBtn->setEnabled(resetEnabled);
    });
}

void WindowView::programs(const ProgramItems& items) {
    post([items](MainWindow& w) {
        auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        if (!tree)
            return;
        for (const auto& [number, name] : items)
            tree->addTopLevelItem(new QTreeWidgetItem(
                QStringList{QString::fromStdString(number), QString::fromStdString(name)}));
        // Rows are ordered by the text in column 0, not by numeric value.
        tree->sortItems(0, Qt::AscendingOrder);
    });
}

void WindowView::teachDataEntry() {
    post([](MainWindow& w) {
        if (auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("treeWidget_2")))
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"1.", "teach_data"}));
    });
}

void WindowView::identify(const Identification& id) {
    // One posted change, so the five steps run in this order; the trigger's slot runs
    // inside its call on the main thread.
    post([id](MainWindow& w) {
        // Without the identification object no step runs, not even the manipulator type, which
        // does not use it.
        if (!w.modelIdent)
            return;
        w.modelIdent->set_manipSerial(QString::fromStdString(id.serial));
        w.set_manipType.run(QString::fromStdString(id.model));
        w.modelIdent->parsingHWVersion(id.hardwareVersion);
        w.modelIdent->set_robotVersion(QString::fromStdString(id.versionText),
                                       QString::fromStdString(id.build));
        w.modelIdent->check_Version(QString::fromStdString(modelCode(id.model)),
                                    QString::fromStdString(id.versionText));
    });
}

void WindowView::setServo(bool on) {
    // The qualified name matters: a plain setServo would find this member and call itself without
    // end.
    pendant::setServo(on);
}

void WindowView::releaseServoWatcher() {
    lookState().ServoFlag = 0;
}

void WindowView::useAux(bool on) {
    post([on](MainWindow& w) { w.setProperty("use_aux", on); });
}

void WindowView::position(const std::array<double, 21>& record) {
    // The working set takes these calls from the poller's thread.
    if (!td_)
        return;
    // The working set is taken from its slot once, so the three calls act on the same one; while
    // the slot is empty the record is dropped.
    if (auto td = td_->get()) {
        td->setCurPositionList(record);
        td->check_use_aux();
        td->codec().check_use_aux();
    }
}

void WindowView::keyMode(int mode) {
    post([mode](MainWindow& w) { w.I_CPU_MODE21 = mode; });
}

void WindowView::dateTime(const std::string& clockText) {
    // The display text is made on the calling thread; only the finished text is queued.
    post([t = clockDisplayText(settings().deviceForm, clockText)](MainWindow& w) {
        if (w.setting)
            w.setting->showDateTime(t);
    });
}

void WindowView::actionHome() {
    post([](MainWindow& w) {
        if (w.ui.actionHome)
            w.ui.actionHome->trigger();
    });
}

void WindowView::actionLogin() {
    post([](MainWindow& w) {
        if (w.ui.actionLogin)
            w.ui.actionLogin->trigger();
    });
}

void WindowView::criticalError() {
    post([](MainWindow& w) {
        // Open dialogs are ended before the error page comes up, so none is left in front of it.
        // The menu and the toolbar then go out of use, and nothing here brings them back.
        if (w.set_style && w.set_style->login && w.set_style->login->isVisible())
            w.set_style->login->done(0);
        if (w.MsgBox)
            w.MsgBox->done(0);
        if (w.ui.pageList && w.ui.errorPage)
            w.ui.pageList->setCurrentWidget(w.ui.errorPage);
        if (w.ui.menu)
            w.ui.menu->setEnabled(false);
        if (w.homeToolbar)
            w.homeToolbar->hide();
    });
}

void WindowView::encoderReset() {
    post([](MainWindow& w) { w.show_encoder_resetter.run(); });
}

void WindowView::keyToAuto() {
    post([](MainWindow& w) {
        if (w.MsgBox)
            w.MsgBox->popup_msgbox_show.run(QT_TRANSLATE_NOOP("pendant", "Key Switch"),
                                            QT_TRANSLATE_NOOP("pendant", "Turn to AUTO Mode"));
    });
    // This queues a second change, behind the message box's.
    checkLogout(KEY_AUTO);
}

void WindowView::keyToTeach(bool closeBox) {
    post([closeBox](MainWindow& w) {
        if (w.setting)
            w.setting->controllerReset();
        // The box is closed only on the caller's request, and before the login action is
        // triggered.
        if (closeBox && w.MsgBox)
            w.MsgBox->done(0);
        if (w.ui.actionLogin)
            w.ui.actionLogin->trigger();
    });
}

void WindowView::checkLogout(int mode) {
    post([mode](MainWindow& w) {
        if (w.set_style && w.set_style->loginScreen)
            w.set_style->loginScreen->check_logout(mode);
    });
}

namespace {

// The form's own look of a disabled field.
const QString kNotCurrentLook = QStringLiteral(
    "QLabel:disabled { background: #D6D6D6; border-color: #B3B3B3; color: #6E6E6E; }");

void setCurrentLook(QLabel* l, bool current) {
    QString sheet = l->styleSheet();
    // The disabled rule is added once; later calls find it and only switch the enabled state, so
    // the sheet does not grow. A bare "color: red" becomes "QLabel { color: red }" with the
    // disabled rule on the next line. If other code replaces the sheet, the next call adds the
    // rule again.
    if (!sheet.contains(QLatin1String("QLabel:disabled"))) {
        // A sheet of bare declarations cannot take a second rule beside it.
        if (!sheet.contains(QLatin1Char('{')))
            sheet = QStringLiteral("QLabel { ") + sheet + QStringLiteral(" }");
        l->setStyleSheet(sheet + QLatin1Char('\n') + kNotCurrentLook);
    }
    l->setEnabled(current);
}

}  // namespace

void WindowView::dataCurrent(bool current) {
    post([current, cache = labels_](MainWindow& w) {
        std::vector<std::string> names = {"Tch_Cur_X",  "Tch_Cur_Y",      "Tch_Cur_Z",
                                          "Tch_Cur_RZ", "Tch_Cur_RY",     "Tch_Cur_RX",
                                          "Tch_Cur_Mt", "Tch_Cur_Posture"};
        // With J1 to J8 and Aux1 to Aux4 the list holds 8 + 8 + 4 = 20 names; a name the form
        // lacks is skipped.
        for (int i = 1; i <= 8; ++i)
            names.push_back("Tch_Cur_J" + std::to_string(i));
        for (int i = 1; i <= 4; ++i)
            names.push_back("Tch_Cur_Aux" + std::to_string(i));
        for (const auto& name : names)
            if (QLabel* l = cache->find(w, name))
                setCurrentLook(l, current);
        if (w.controllerStatusLbl)
            setCurrentLook(w.controllerStatusLbl, current);
        if (w.statusLbl) {
            const QString text = QT_TRANSLATE_NOOP("pendant", "No controller data");
            // When data is current again, the status label is reset only if it still shows this
            // notice, so a message set in the meantime stays.
            if (!current)
                showText(w.statusLbl, text);
            else if (w.statusLbl->text() == shown(text))
                showText(w.statusLbl, restingStatus(w));
        }
    });
}

void WindowView::closeWindow() {
    post([](MainWindow& w) { w.close(); });
}

void WindowView::startFailed(const std::string& error) {
    // Set at once on the calling thread, so the reason stands before the queued close runs, and
    // even if the window is already gone.
    setEndReason(EndReason::Failure);
    post([text = QString::fromStdString(error)](MainWindow& w) {
        // Stored before close(), so whatever runs during the close can already read it.
        w.exitReason = QStringLiteral("Exception : ") + text;
        w.close();
    });
}

}  // namespace pendant
