#include "ui/settings/SettingPage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QToolBar>

#include "base/History.h"
#include "base/Language.h"
#include "base/Log.h"
#include "base/Worker.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"
#include "service/SoftwareUpdate.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"
#include "ui/settings/UpdateChooser.h"
#include "ui/window/MainWindow.h"

namespace pendant {

namespace {

inline constexpr const char* kResetCommand = "/opt/m470/tools/reset";
const QString kOnImage = QStringLiteral("border-image: url(../image/IO/IO_On.png);");
const QString kOffImage = QStringLiteral("border-image: url(../image/IO/IO_Off.png);");

// Runs `f` on the main thread: at once when already there, else queued (or, with `wait`,
// waiting for it to end). Nothing runs once the window is gone.
template <class F>
void onMain(const QPointer<MainWindow>& window, F f, bool wait = false) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto call = [window, f = std::move(f)]() mutable {
        if (MainWindow* w = window.data())
            f(*w);
    };
    if (QThread::currentThread() == app->thread())
        call();
    else
        QMetaObject::invokeMethod(app, std::move(call),
                                  wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

// The update's view on a worker thread.
class PostingUpdateView : public UpdateView {
  public:
    PostingUpdateView(MainWindow* w, Page from, QString time)
        : window_(w), from_(from), time_(std::move(time)) {}

    void status(const QString& text) override {
        onMain(window_, [text](MainWindow& w) { showText(w.statusLbl, text); });
    }
    void leaveBusy() override {
        onMain(window_, [from = from_](MainWindow& w) {
            w.showPage(from == Page::None ? Page::settingPage : from);
            w.ui.menu->setEnabled(true);
        });
    }
    void popup(const QString& title, const QString& text) override {
        onMain(
            window_, [title, text](MainWindow& w) { w.MsgBox->Popup_MsgBox(title, text); }, true);
    }
    void history(const QString& entry) override {
        onMain(window_, [entry, time = time_](MainWindow& w) {
            w.history->set_historyFile(entry, time);
            w.history->save_historyFile(entry, time);
        });
    }
    void log(const QString& line) override { LOG_INFO("{}", line.toStdString()); }
    void shutdown(const QString& reason) override {
        onMain(window_, [reason](MainWindow& w) {
            w.exitReason = reason;
            w.close();
        });
    }

  private:
    QPointer<MainWindow> window_;
    Page from_;
    QString time_;
};

}  // namespace

SettingPage::SettingPage(MainWindow* window) : QObject(window), window_(window) {
    using forms::child;
    static const char* const keys[] = {"company", "email", "phone", "site"};
    for (int i = 0; i < 4; ++i) {
        inForce_[i] = child<QLineEdit>(window, QString::fromLatin1(keys[i]) + "Edit");
        editor_[i] = child<QLineEdit>(window, QString::fromLatin1(keys[i]) + "Editor");
    }
    static const char* const clock[] = {"yearEdit", "monthEdit",  "dayEdit",
                                        "hourEdit", "minuteEdit", "secondEdit"};
    for (int i = 0; i < 6; ++i)
        clock_[i] = child<QLineEdit>(window, QString::fromLatin1(clock[i]));
    dateTimeEdit_ = child<QLineEdit>(window, QStringLiteral("dateTimeEdit"));
    memoEdit_ = window->ui.memoEdit;
    updatePathLabel_ = child<QLabel>(window, QStringLiteral("updatePathLabel"));

    resetCommand = [] {
        SshSession ssh;
        ssh.connect(SshEndpoint::user(settings()));
        const ExecResult r = ssh.exec(kResetCommand);
        ssh.disconnect();
        if (r.exitStatus > 0)
            throw std::runtime_error("reset ended with status " + std::to_string(r.exitStatus));
    };
    chooseUpdateFile = [window] {
        return UpdateChooser::choose(window, QString::fromStdString(settings().updateMedia));
    };

    wireDeviceTests();
    wireAsInfo();
    wireClock();
    wireMemo();
    wireUpdate();
    wireLanguage();
    wireHighlight();
    connect(window->controllerResetBtn, &QPushButton::clicked, this, &SettingPage::controllerReset);

    // They fake the key switch's TEACH and AUTO positions: development only.
    const bool desktop = settings().deviceForm == DeviceForm::Desktop;
    for (const char* name : {"tempTeachModeBtn", "tempAutoModeBtn", "tempModeCaption"})
        if (auto* w = window->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(desktop);
    connect(window->ui.tempTeachModeBtn, &QPushButton::clicked, this,
            [window] { window->I_CPU_MODE21 = 3; });
    connect(window->ui.tempAutoModeBtn, &QPushButton::clicked, this,
            [window] { window->I_CPU_MODE21 = 0; });
}

void SettingPage::wireLanguage() {
    languageBtn_[0] = forms::child<QPushButton>(window_, QStringLiteral("languageEnBtn"));
    languageBtn_[1] = forms::child<QPushButton>(window_, QStringLiteral("languageKoBtn"));
    const Language languages[2] = {Language::English, Language::Korean};
    for (int i = 0; i < 2; ++i)
        connect(languageBtn_[i], &QPushButton::clicked, this,
                [this, l = languages[i]] { chooseLanguage(l); });
    storeLanguage = [](Language l) {
        if (!settings().file.empty())
            Settings::writeKey(settings().file, "pendant/language", languageCode(l));
    };
    showLanguage();
}

void SettingPage::wireHighlight() {
    highlightMm_ = forms::child<QLineEdit>(window_, QStringLiteral("highlightMmEdit"));
    highlightDeg_ = forms::child<QLineEdit>(window_, QStringLiteral("highlightDegEdit"));
    highlightMm_->setText(highlightText(settings().highlightMillimetres));
    highlightDeg_->setText(highlightText(settings().highlightDegrees));
    storeHighlight = [](double mm, double degrees) {
        if (settings().file.empty())
            return;
        Settings::writeKey(settings().file, "teach/highlight_mm", highlightText(mm).toStdString());
        Settings::writeKey(settings().file, "teach/highlight_degrees",
                           highlightText(degrees).toStdString());
    };
    connect(forms::child<QPushButton>(window_, QStringLiteral("highlightSaveBtn")),
            &QPushButton::clicked, this, &SettingPage::saveHighlight);
}

void SettingPage::saveHighlight() {
    const QString title = shown(QT_TRANSLATE_NOOP("pendant", "Highlight"));
    QString error;
    const std::optional<HighlightLimits> limits =
        parseHighlightLimits(highlightMm_->text(), highlightDeg_->text(), error);
    if (!limits) {
        window_->MsgBox->Popup_MsgBox(title, error);
        return;
    }
    setHighlightLimits(limits->millimetres, limits->degrees);
    highlightMm_->setText(highlightText(limits->millimetres));
    highlightDeg_->setText(highlightText(limits->degrees));
    LOG_INFO("highlight limits: {} mm, {} degrees", limits->millimetres, limits->degrees);
    try {
        if (storeHighlight)
            storeHighlight(limits->millimetres, limits->degrees);
    } catch (const std::exception& e) {
        LOG_WARNING("highlight limits: not kept for the next start: {}", e.what());
        window_->MsgBox->Popup_MsgBox(
            title,
            shown(QT_TRANSLATE_NOOP("pendant", "The limits are not kept for the next start.")) +
                QLatin1Char('\n') + QString::fromStdString(e.what()));
    }
}

void SettingPage::showLanguage() {
    languageBtn_[0]->setChecked(currentLanguage() == Language::English);
    languageBtn_[1]->setChecked(currentLanguage() == Language::Korean);
}

void SettingPage::chooseLanguage(Language language) {
    if (language != currentLanguage()) {
        LOG_INFO("language: {} chosen", languageCode(language));
        const QString problems = setLanguage(language);
        if (!problems.isEmpty()) {
            LOG_WARNING("{}", problems.toStdString());
            window_->MsgBox->Popup_MsgBox(shown(QT_TRANSLATE_NOOP("pendant", "Language")),
                                          problems);
        }
        try {
            if (storeLanguage)
                storeLanguage(language);
        } catch (const std::exception& e) {
            LOG_WARNING("language: not kept for the next start: {}", e.what());
            window_->MsgBox->Popup_MsgBox(
                shown(QT_TRANSLATE_NOOP("pendant", "Language")),
                shown(
                    QT_TRANSLATE_NOOP("pendant", "The language is not kept for the next start.")) +
                    QLatin1Char('\n') + QString::fromStdString(e.what()));
        }
    }
    showLanguage();
}

bool SettingPage::ask(const QString& title, const QString& text) {
    return window_->MsgBox->Popup_MsgBox_Choice(title, text) == QMessageBox::Yes;
}

void SettingPage::wireDeviceTests() {
    using forms::child;
    auto* speaker = child<QPushButton>(window_, QStringLiteral("speakerBtn"));
    auto* vibration = child<QPushButton>(window_, QStringLiteral("vibrationBtn"));
    auto* led = child<QPushButton>(window_, QStringLiteral("ledRightBtn"));
    QLabel* status = window_->statusLbl;
    connect(speaker, &QPushButton::pressed, this, [speaker, status] {
        status->setText(QStringLiteral("speaker ON"));
        speaker->setStyleSheet(kOnImage);
        Buzzer_Sound();
    });
    connect(speaker, &QPushButton::released, this, [speaker] {
        // Checkable as the other two, but nothing on it stays on: a checked button would
        // keep the page's checked (yellow) look after the release.
        speaker->setChecked(false);
        speaker->setStyleSheet(kOffImage);
        Buzzer_Sound();
    });
    connect(vibration, &QPushButton::pressed, this, [vibration, status] {
        vibration->setChecked(true);
        status->setText(QStringLiteral("vibration ON"));
        Vibration_ON();
        vibration->setStyleSheet(kOnImage);
    });
    connect(vibration, &QPushButton::released, this, [vibration] {
        vibration->setChecked(false);
        Vibration_OFF();
        vibration->setStyleSheet(kOffImage);
    });
    connect(led, &QPushButton::pressed, this, [led, status] {
        led->setChecked(true);
        status->setText(QStringLiteral("ledRight ON"));
        Servo_Toggle();
        led->setStyleSheet(kOnImage);
    });
    connect(led, &QPushButton::released, this, [led] {
        led->setChecked(false);
        Servo_Toggle();
        led->setStyleSheet(kOffImage);
    });
}

QStringList SettingPage::asInfoInForce() const {
    QStringList l;
    for (QLineEdit* e : inForce_)
        l << e->text();
    return l;
}

void SettingPage::wireAsInfo() {
    // The editors start from what is in force, so a save changes only what was edited.
    const QStringList lines = loadAsInfo(asInfoFile, defaultAsInfo(settings()));
    for (int i = 0; i < 4; ++i) {
        inForce_[i]->setText(lines[i]);
        editor_[i]->setText(lines[i]);
    }
    using forms::child;
    const QString title = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "A/S Info"));
    connect(child<QPushButton>(window_, QStringLiteral("asInfoEditBtn")), &QPushButton::clicked,
            this, [this] {
                if (!ask(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "A/S Info set")),
                         QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Do you want to set Info?"))))
                    return;
                QStringList l;
                for (QLineEdit* e : editor_)
                    l << e->text();
                if (!saveAsInfo(asInfoFile, l)) {
                    window_->MsgBox->Popup_MsgBox(
                        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "A/S Info")),
                        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Failed to save A/S Info")));
                    return;
                }
                for (int i = 0; i < 4; ++i)
                    inForce_[i]->setText(l[i]);
                LOG_INFO("as Info set ok");
            });
    connect(child<QPushButton>(window_, QStringLiteral("getCurrentASInfoBtn")),
            &QPushButton::clicked, this, [this, title] {
                if (ask(title, QStringLiteral(QT_TRANSLATE_NOOP(
                                   "pendant", "Do you want to get current AS Information?"))))
                    for (int i = 0; i < 4; ++i)
                        editor_[i]->setText(inForce_[i]->text());
            });
    connect(child<QPushButton>(window_, QStringLiteral("asInfoDefaultBtn")), &QPushButton::clicked,
            this, [this, title] {
                if (!ask(title, QStringLiteral(QT_TRANSLATE_NOOP(
                                    "pendant", "Do you want to set default AS Information?"))))
                    return;
                const QStringList d = defaultAsInfo(settings());
                for (int i = 0; i < 4; ++i)
                    editor_[i]->setText(d[i]);
            });
    connect(child<QPushButton>(window_, QStringLiteral("asInfoClearBtn")), &QPushButton::clicked,
            this, [this, title] {
                if (ask(title, QStringLiteral(QT_TRANSLATE_NOOP(
                                   "pendant", "Do you want to clear AS Information?"))))
                    for (QLineEdit* e : editor_)
                        e->clear();
            });
}

void SettingPage::showDateTime(const QString& text) {
    dateTimeEdit_->setText(text);
}

void SettingPage::wireClock() {
    using forms::child;
    connect(child<QPushButton>(window_, QStringLiteral("getCurrentDateTimeBtn")),
            &QPushButton::clicked, this, [this] {
                const ClockFields f = clockFieldsFrom(dateTimeEdit_->text());
                for (int i = 0; i < 6; ++i)
                    clock_[i]->setText(f[i]);
            });
    connect(child<QPushButton>(window_, QStringLiteral("dateTimeEditBtn")), &QPushButton::clicked,
            this, &SettingPage::dateTimeEditBtn_clicked);
}

void SettingPage::dateTimeEditBtn_clicked() {
    ClockFields f;
    for (int i = 0; i < 6; ++i)
        f[i] = clock_[i]->text();
    const bool yes =
        ask(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Time set")),
            QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Do you want to set the time?")));
    // Both clocks take what the fields show; a desktop has no pendant clock to set.
    ClockWriters write;
    if (devices().form() == DeviceForm::Pendant)
        write.pendant = RTC1307_TimeWrite;
    write.controller = RobotRTC_SetTo;
    const ClockOutcome o = setClock(f, yes, write);
    if (o.shown)
        window_->MsgBox->Popup_MsgBox(o.title, o.text);
}

void SettingPage::wireMemo() {
    const QStringList lines = loadMemo(memoFile);
    memoEdit_->clear();
    for (const QString& l : lines)
        memoEdit_->append(l);
    // Saving is connected only after the load, which would otherwise rewrite the file.
    connect(memoEdit_, &QTextEdit::textChanged, this,
            [this] { writeWhole(memoFile, memoFileText(memoEdit_->toPlainText())); });
    connect(window_->ui.memoClearBtn, &QPushButton::clicked, memoEdit_, &QTextEdit::clear);
}

void SettingPage::controllerReset() {
    const QPointer<MainWindow> window(window_);
    startWorker("ctrlreset", [command = resetCommand, window] {
        try {
            if (!command)
                throw std::runtime_error("no reset command");
            command();
        } catch (const std::exception& e) {
            LOG_WARNING("controller reset: {}", e.what());
            onMain(window, [](MainWindow& w) {
                w.MsgBoxS->setWindowTitle(QStringLiteral("ERR!"));
                w.MsgBoxS->setText(shown(QT_TRANSLATE_NOOP("pendant", "Failed to Reset Error")));
                w.MsgBoxS->setGeometry(320, 272, 640, 256);
                w.MsgBoxS->show();
            });
        }
    });
}

void SettingPage::wireUpdate() {
    using forms::child;
    connect(child<QPushButton>(window_, QStringLiteral("updateDirBtn")), &QPushButton::clicked,
            this, [this] {
                chosen_ = chooseUpdateFile ? chooseUpdateFile() : QString();
                updatePathLabel_->setText(chosen_);
                stored_ = escapeBlanks(chosen_);
            });
    connect(child<QPushButton>(window_, QStringLiteral("updateOKBtn")), &QPushButton::clicked, this,
            &SettingPage::updateOKBtn_clicked);
}

void SettingPage::updateOKBtn_clicked() {
    busyFrom_ = window_->nav.page;
    window_->showPage(Page::loadingPage);
    window_->ui.menu->setEnabled(false);
    auto view = std::make_shared<PostingUpdateView>(window_, busyFrom_,
                                                    QString::fromStdString(RTC1307_TimeRead()));
    if (!ask(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Question")),
             QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Do you want to start update?")))) {
        view->status(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Update Cancelled!")));
        view->leaveBusy();
        return;
    }
    view->status(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Updating...")));
    startWorker("update", [run = runUpdate, chosen = chosen_, view] {
        if (run) {
            run(chosen, *view);
            return;
        }
        view->status(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Update Failed!")));
        view->leaveBusy();
        view->popup(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Error!")),
                    QStringLiteral(QT_TRANSLATE_NOOP("pendant", "No installer in this build")));
    });
}

}  // namespace pendant
