/*
 * Connects the login logic to real widgets: button and action signals go to LoginLogic, which
 * calls back through the LoginView methods to change the dialog, the tool bar entries, the pages
 * and the settings frame. The constructor loads the dialog once and it is reused for each login.
 * openDialog blocks in the dialog's own event loop, so Login_Check, a logout and the closing of
 * the dialog can all run before it returns. The frame height from the form is kept as the guest
 * view, to which a logout returns.
 */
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
#include "ui/forms/MainForm.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Services.h"
#include "ui/kit/Shown.h"
#include "ui/kit/Styles.h"

namespace pendant {

namespace {

QIcon menuIcon(const char* file) {
    return forms::icon(QStringLiteral("../image/Button_icon/") + QLatin1String(file));
}

// Fields are filled by position: ID, user, engineer, expert. A swapped pair would still compile,
// as all four targets are strings. The values are copied when the screen is built; a later change
// of the settings does not reach the logic.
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

// services is moved into services_, so window_ reads the root from the member; this relies on
// services_ being declared before window_. LoginLogic gets *this while it is still under
// construction, which works because its constructor only stores the reference.
LoginScreen::LoginScreen(std::shared_ptr<const Services> services)
    : QObject(services->root),
      services_(std::move(services)),
      window_(services_->root),
      logic_(std::make_unique<LoginLogic>(*this, configured())) {
    using forms::child;
    QWidget* window = window_;
    const MainForm& ui = *services_->form;
    login = forms::loadFormAs<QDialog>(QStringLiteral("Login.ui"), window);
    login->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::CustomizeWindowHint);
    user_ = child<QRadioButton>(login, "User_check");
    engineer_ = child<QRadioButton>(login, "Engineer_check");
    expert_ = child<QRadioButton>(login, "Expert_check");
    for (QRadioButton* r : {user_, engineer_, expert_}) {
        // The font is set first because sizeHint measures the text with it.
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
    connect(ui.actionLogin, &QAction::triggered, this, &LoginScreen::Login_Open);
    frame_ = child<QFrame>(window, "settingFrame_2");
    // Read before anything calls settingFrameHeight, which overwrites the height from the form.
    guestHeight_ = frame_->height();
    caption_ = child<QLabel>(frame_, "maintenanceCaption");
    showText(caption_, QString::fromLatin1(kMaintenanceGuest));
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::Login_Open() {
    logic_->Login_Open();
}

void LoginScreen::Login_Check() {
    // Stays empty when no button is checked; the logic then returns and leaves the dialog open.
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
    return services_->pages->keySwitch();
}

QString LoginScreen::clockTime() {
    return clockTimeText();
}

void LoginScreen::history(const QString& entry, const QString& time) {
    services_->history.add(entry, time);
}

void LoginScreen::uncheckLoginEntry() {
    services_->form->actionLogin->setChecked(false);
}

// The page is switched and Home disabled first, since exec returns only after the dialog is
// closed. The ID field keeps its text; just the password is emptied.
void LoginScreen::openDialog() {
    showLoginPage();
    password_->clear();
    login->setGeometry(89, 95, 446, 400);
    login->exec();
}

void LoginScreen::closeDialog() {
    // A typed password never waits in the field for the next opening.
    password_->clear();
    // check_logout may call this with no dialog open. The result is Rejected even after a good
    // login: openDialog ignores it, and the outcome is in LookState.
    if (login->isVisible())
        login->done(QDialog::Rejected);
}

void LoginScreen::teachModeFirst() {
    services_->messages.ok(
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Failed to Login")),
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please switch to Teach mode first")));
}

void LoginScreen::wrongCredentials() {
    services_->messages.shared(
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Message")),
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please check your ID or password.")));
}

void LoginScreen::levelShown(const QString& modeName, const QString& account) {
    showText(forms::child<QLabel>(window_, "modeName"), modeName);
    forms::child<QLabel>(window_, "accountLabel2")->setText(account);
}

void LoginScreen::teachingEntry(bool enabled) {
    services_->form->actionTeaching->setEnabled(enabled);
    services_->form->actionTeaching->setIcon(menuIcon(
        enabled ? "button_icon_menu_teaching.png" : "button_icon_menu_teaching_disable.png"));
}

// LoginView has no counterpart that disables the entry: a logout leaves it enabled and cuts the
// settings frame back to the guest view instead.
void LoginScreen::settingEntry() {
    services_->form->actionSetting->setEnabled(true);
    services_->form->actionSetting->setIcon(menuIcon("button_icon_menu_setting.png"));
}

// An expert login passes 281 and gets the short caption; a logout passes none and gets
// guestHeight_ and the guest caption.
void LoginScreen::settingFrameHeight(std::optional<int> height) {
    frame_->setFixedHeight(height.value_or(guestHeight_));
    showText(caption_, QString::fromLatin1(height ? kMaintenance : kMaintenanceGuest));
}

// The entry offers the next action: Logout while logged in, Login otherwise.
void LoginScreen::loginEntry(bool loggedIn) {
    services_->pages->loginEntryChanged();
    services_->form->actionLogin->setIcon(menuIcon(loggedIn ? "button_icon_menu_home_logout.png"
                                                            : "button_icon_menu_home_login.png"));
    showText(services_->form->actionLogin,
             loggedIn ? QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Logout"))
                      : QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Login")));
}

void LoginScreen::showMainPage() {
    services_->pages->reset_toolbarStyle();
    // Undoes the disabling in showLoginPage.
    services_->form->actionHome->setEnabled(true);
    services_->pages->showPage(Page::mainPage);
}

void LoginScreen::showLoginPage() {
    services_->pages->showPage(Page::loginPage);
    services_->form->actionHome->setEnabled(false);
}

void LoginScreen::fireHome() {
    services_->form->actionHome->trigger();
}

}  // namespace pendant
