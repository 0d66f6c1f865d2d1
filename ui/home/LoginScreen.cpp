#include "ui/home/LoginScreen.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "base/History.h"
#include "base/Settings.h"
#include "device/Devices.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"
#include "ui/kit/Styles.h"
#include "ui/window/MainWindow.h"

namespace pendant {

namespace {

QIcon menuIcon(const char* file) {
    return forms::icon(QStringLiteral("../image/Button_icon/") + QLatin1String(file));
}

Credentials configured() {
    const Settings& s = settings();
    return {s.loginId, s.userPassword, s.engineerPassword, s.expertPassword};
}

// The settings frame's caption: a guest sees only it, and it says why.
const char* const kMaintenanceGuest = QT_TRANSLATE_NOOP("pendant", "Maintenance (log in for more)");
const char* const kMaintenance = QT_TRANSLATE_NOOP("pendant", "Maintenance");

}  // namespace

QString clockTimeText() {
#ifdef Q_OS_LINUX
    return QString::fromStdString(RTC1307_TimeRead());
#else
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
#endif
}

LoginScreen::LoginScreen(MainWindow* window, History* history)
    : QObject(window),
      window_(window),
      history_(history),
      logic_(std::make_unique<LoginLogic>(*this, configured())) {
    using forms::child;
    login = forms::loadFormAs<QDialog>(QStringLiteral("Login.ui"), window);
    login->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::CustomizeWindowHint);
    user_ = child<QRadioButton>(login, "User_check");
    engineer_ = child<QRadioButton>(login, "Engineer_check");
    expert_ = child<QRadioButton>(login, "Expert_check");
    for (QRadioButton* r : {user_, engineer_, expert_}) {
        r->setStyleSheet(QStringLiteral("QRadioButton { font: bold 14pt \"esamanru\"; }"));
        // A level name must never be clipped: as wide as its text needs, 40 px high.
        r->setFixedSize(qMax(r->width(), r->sizeHint().width()), 40);
    }
    id_ = child<QLineEdit>(login, "ID_QLine");
    password_ = child<QLineEdit>(login, "PW_QLine");
    password_->setEchoMode(QLineEdit::Password);
    setImage(child<QLabel>(login, "label"), QStringLiteral("Main/logo.png"));
    connect(child<QPushButton>(login, "Login_Button"), &QPushButton::clicked, this,
            &LoginScreen::Login_Check);
    connect(child<QPushButton>(login, "Login_Cancel"), &QPushButton::clicked, this,
            &LoginScreen::Login_Cancel);
    connect(window->ui.actionLogin, &QAction::triggered, this, &LoginScreen::Login_Open);
    frame_ = child<QFrame>(window, "settingFrame_2");
    guestHeight_ = frame_->height();
    caption_ = child<QLabel>(frame_, "maintenanceCaption");
    showText(caption_, QString::fromLatin1(kMaintenanceGuest));
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::Login_Open() {
    logic_->Login_Open();
}

void LoginScreen::Login_Check() {
    std::optional<Level> level;
    if (user_->isChecked())
        level = Level::User;
    else if (engineer_->isChecked())
        level = Level::Engineer;
    else if (expert_->isChecked())
        level = Level::Expert;
    logic_->Login_Check(level, id_->text(), password_->text());
}

void LoginScreen::Login_Cancel() {
    logic_->Login_Cancel();
}

void LoginScreen::check_logout(int key) {
    logic_->check_logout(key);
}

int LoginScreen::keySwitch() const {
    return window_->I_CPU_MODE21.load();
}

QString LoginScreen::clockTime() {
    return clockTimeText();
}

void LoginScreen::history(const QString& entry, const QString& time) {
    if (!history_)
        return;
    history_->set_historyFile(entry, time);
    history_->save_historyFile(entry, time);
}

void LoginScreen::uncheckLoginEntry() {
    window_->ui.actionLogin->setChecked(false);
}

void LoginScreen::openDialog() {
    showLoginPage();
    password_->clear();
    login->setGeometry(89, 95, 446, 400);
    login->exec();
}

void LoginScreen::closeDialog() {
    // A typed password never waits in the field for the next opening.
    password_->clear();
    if (login->isVisible())
        login->done(QDialog::Rejected);
}

void LoginScreen::teachModeFirst() {
    window_->MsgBox->Popup_MsgBox(
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Failed to Login")),
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please switch to Teach mode first")));
}

void LoginScreen::wrongCredentials() {
    window_->MsgBox->popup_msgbox_show.run(
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Message")),
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please check your ID or password.")));
}

void LoginScreen::levelShown(const QString& modeName, const QString& account) {
    showText(forms::child<QLabel>(window_, "modeName"), modeName);
    forms::child<QLabel>(window_, "accountLabel2")->setText(account);
}

void LoginScreen::teachingEntry(bool enabled) {
    window_->ui.actionTeaching->setEnabled(enabled);
    window_->ui.actionTeaching->setIcon(menuIcon(
        enabled ? "button_icon_menu_teaching.png" : "button_icon_menu_teaching_disable.png"));
}

void LoginScreen::settingEntry() {
    window_->ui.actionSetting->setEnabled(true);
    window_->ui.actionSetting->setIcon(menuIcon("button_icon_menu_setting.png"));
}

void LoginScreen::settingFrameHeight(std::optional<int> height) {
    frame_->setFixedHeight(height.value_or(guestHeight_));
    showText(caption_, QString::fromLatin1(height ? kMaintenance : kMaintenanceGuest));
}

void LoginScreen::loginEntry(bool loggedIn) {
    if (window_->pastBlankLbl)
        window_->pastBlankLbl->setFixedWidth(140);
    window_->ui.actionLogin->setIcon(menuIcon(loggedIn ? "button_icon_menu_home_logout.png"
                                                       : "button_icon_menu_home_login.png"));
    showText(window_->ui.actionLogin, loggedIn
                                          ? QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Logout"))
                                          : QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Login")));
}

void LoginScreen::showMainPage() {
    window_->reset_toolbarStyle();
    window_->ui.actionHome->setEnabled(true);
    window_->showPage(Page::mainPage);
}

void LoginScreen::showLoginPage() {
    window_->showPage(Page::loginPage);
    window_->ui.actionHome->setEnabled(false);
}

void LoginScreen::fireHome() {
    window_->ui.actionHome->trigger();
}

}  // namespace pendant
