// Renders every page of the main window and every dialog form to PNG files, offscreen, from
// the installation tree: pendant-screenshots WORK_FOLDER OUT_FOLDER.
// Nothing talks to a controller: the command channel is only marked open so that the window
// builds.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <functional>

#include "base/Log.h"
#include "base/Settings.h"
#include "motion/MotionState.h"
#include "ui/forms/FormContract.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/LoginScreen.h"
#include "ui/home/LookState.h"
#include "ui/home/ModelScreen.h"
#include "ui/home/ServoWatcher.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Styles.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

using namespace pendant;

namespace {

// Set in main() before anything is saved. It must be absolute, because main() changes the working
// directory afterwards.
QString out;
// Counts pictures that could not be written, a window construction error and forms that failed to
// load. Rendering goes on after most of these, and main() turns the count into the exit code.
int failures = 0;

void save(QWidget* widget, const QString& name) {
    // Lets pending layout, paint and posted changes take effect first, so that the picture shows
    // the state just set.
    QApplication::processEvents();
    const QString path = QDir(out).filePath(name + ".png");
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Saves the next modal box once it shows, then closes it.
void grabNextModal(const QString& name) {
    // Has to be called before the box is opened: the call that opens it returns only when the box
    // is closed, and the timer is what gets a turn inside that box's event loop. It keeps polling
    // until a visible modal widget appears.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before saving, because save() processes events and the timer could otherwise
        // fire again and grab the same box twice.
        timer->stop();
        timer->deleteLater();
        save(modal, name);
        // Closing the box ends its modal run and lets the blocked caller continue.
        modal->close();
    });
    timer->start(1);
}

void loadFonts() {
    // Relative to the working folder, so main() must have changed to it already. A font that fails
    // to load is reported but not counted as a failure.
    const QDir fonts(QStringLiteral("../Font"));
    for (const QString& f : fonts.entryList({"*.ttf", "*.otf", "*.ttc"}, QDir::Files))
        if (QFontDatabase::addApplicationFont(fonts.filePath(f)) < 0)
            std::fprintf(stderr, "cannot load font %s\n", qPrintable(f));
}

// What the state poller does at its first status: a 6-axis robot on a v1.5.0 controller,
// servo on.
void identify(MainWindow& w) {
    motionState().num_axes = 6;
    w.modelIdent->set_manipSerial(QStringLiteral("VC-0001"));
    w.set_manipType.run(QStringLiteral("KTE0650P01"));
    w.modelIdent->parsingHWVersion(1);
    w.modelIdent->set_robotVersion(QStringLiteral("v150"), QStringLiteral("20240105"));
    w.modelIdent->check_Version(QStringLiteral("KTE"), QStringLiteral("v150"));
    std::atomic<int> flag{0};
    set_opacity_tchbtn(&w, kCoverOpacity);
    // An empty result means there is nothing to apply, here and in the servo changes further down.
    if (auto on = update_tchBtnEnable(true, flag, "KTE", 6))
        applyChanges(&w, *on);
}

void renderWindow() {
    // Made-up credentials of this run only, to log in as an operator would.
    Settings s;
    // Id128 gives 32 hex digits without braces or dashes, so the first four characters are plain
    // digits or letters.
    s.loginId = QUuid::createUuid().toString(QUuid::Id128).left(4).toStdString();
    s.engineerPassword = QUuid::createUuid().toString(QUuid::Id128).left(9).toStdString();
    // Stored before the window is built; the login below passes the same values from s, so the two
    // match.
    setSettings(s);
    MainWindow w;
    if (!w.constructionError().isEmpty()) {
        std::fprintf(stderr, "main window: %s\n", qPrintable(w.constructionError()));
        ++failures;
        // A construction error is counted, but the pages are still rendered as long as the page
        // list exists.
        if (!w.ui.pageList)
            return;
    }
    w.show();
    w.statusLbl->setText(QStringLiteral("Ready"));
    showFittedText(w.controllerStatusLbl, QStringLiteral("TCH"), 8, 14, 2);
    if (w.modelIdent)
        identify(w);
    save(&w, QStringLiteral("home_guest"));

    // Logged in at the ENGINEER level: the home page, then the teaching entry.
    w.set_style->loginScreen->logic().Login_Check(Level::Engineer,
                                                  QString::fromStdString(s.loginId),
                                                  QString::fromStdString(s.engineerPassword));
    save(&w, QStringLiteral("home"));
    w.Action_teaching();
    save(&w, QStringLiteral("teaching"));
    if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tchTabWidget"))) {
        // Starts at 1 because the picture named "teaching" was saved just before. The servo-off
        // round starts at 0, as no tab has been saved in that state yet.
        for (int i = 1; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            save(&w, QStringLiteral("teaching_tab_") + tabs->widget(i)->objectName());
        }
        // Servo off: the covers over the motion areas.
        std::atomic<int> flag{1};
        if (auto off = update_tchBtnEnable(false, flag, "KTE", 6))
            applyChanges(&w, *off);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            save(&w, QStringLiteral("teaching_servo_off_") + tabs->widget(i)->objectName());
        }
        // Puts the servo-on look back and returns to the first tab, so the file and position
        // pictures do not carry the covers. The flag is the one the servo-off call used.
        if (auto on = update_tchBtnEnable(true, flag, "KTE", 6))
            applyChanges(&w, *on);
        tabs->setCurrentIndex(0);
    }
    w.ui.tchPosBox->setCurrentWidget(w.ui.tchFilePage);
    save(&w, QStringLiteral("teaching_file"));
    w.ui.tchPosBox->setCurrentWidget(w.ui.tchPosPage);
    save(&w, QStringLiteral("teaching_positions"));

    w.Action_IOPage();
    save(&w, QStringLiteral("io"));
    if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("IOTabWidget")))
        for (int i = 1; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            save(&w, QStringLiteral("io_tab_%1").arg(i));
        }

    w.nav.check_jog_view = JogView::jog;
    w.Action_viewerPage();
    save(&w, QStringLiteral("loading"));
    // The viewer is saved twice: as Action_viewerPage() leaves it, and again after MoveStart().
    w.set_style->MoveStart();
    save(&w, QStringLiteral("viewer"));

    w.Action_setting();
    save(&w, QStringLiteral("settings"));

    // The login state is cleared first, then the pages are set directly on the stack without going
    // through the window's actions.
    lookState().login_check = 0;
    w.ui.pageList->setCurrentWidget(w.ui.loginPage);
    save(&w, QStringLiteral("login_page"));
    w.ui.pageList->setCurrentWidget(w.ui.errorPage);
    save(&w, QStringLiteral("error_page"));

    // The three pop-ups, each grabbed from inside its own modal run.
    w.Action_home();
    grabNextModal(QStringLiteral("msgbox_shared"));
    w.MsgBox->Popup_MsgBox_show(QStringLiteral("Version Error!"),
                                QStringLiteral("Doesn't support this Robot type"));
    grabNextModal(QStringLiteral("msgbox_ok"));
    w.MsgBox->Popup_MsgBox(QStringLiteral("Failed to Login"),
                           QStringLiteral("Please switch to Teach mode first"));
    grabNextModal(QStringLiteral("msgbox_choice"));
    w.MsgBox->Popup_MsgBox_Choice(QStringLiteral("Time set"),
                                  QStringLiteral("Do you want to set the time?"));

    // Each pointer may be null. These dialogs are opened with show(), which does not block, so
    // they can be saved directly without the timer.
    for (QDialog* d : {w.tool_ui, w.cc_ui, w.posture_ui, w.rbcoord_ui})
        if (d) {
            d->show();
            save(d, QStringLiteral("dialog_") + d->objectName());
            d->hide();
        }
}

void renderDialogs() {
    // Skipped in the loop below; the four "set" forms match the dialogs renderWindow() saves.
    const QStringList done = {"TP_9.ui", "setTool.ui", "setCrossoverCounter.ui", "setPosture.ui",
                              "setRbcoord.ui"};
    for (const forms::FormContract& c : forms::formContracts()) {
        if (done.contains(c.file))
            continue;
        try {
            QWidget* form = forms::loadForm(c.file);
            form->show();
            QString name = c.file;
            // Drops the ".ui" ending: Help.ui becomes form_Help.png.
            name.chop(3);
            save(form, QStringLiteral("form_") + name);
            if (c.file == QLatin1String("Help.ui"))
                if (auto* pages = form->findChild<QStackedWidget*>(QStringLiteral("helpPageList")))
                    for (int i = 1; i < pages->count(); ++i) {
                        pages->setCurrentIndex(i);
                        save(form, QStringLiteral("form_Help_%1").arg(i + 1));
                    }
            delete form;
        } catch (const std::exception& e) {
            // A form that cannot be loaded is counted and the loop goes on with the next one.
            std::fprintf(stderr, "%s\n", e.what());
            ++failures;
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must come before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pendant-screenshots WORK_FOLDER OUT_FOLDER\n");
        return 2;
    }
    // Resolved before the change of directory; a relative "shots" would otherwise end up inside
    // the work folder.
    out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(out);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "no working folder %s\n", argv[1]);
        return 2;
    }
    initLog(QDir(out).filePath(QStringLiteral("Infolog")).toStdString(), false);
    loadFonts();
    motionState().rb_opened = true;
    renderWindow();
    renderDialogs();
    // The exit code is 0 when everything was rendered and 1 when something failed; 2 is kept for
    // wrong arguments or a missing work folder.
    return failures == 0 ? 0 : 1;
}
