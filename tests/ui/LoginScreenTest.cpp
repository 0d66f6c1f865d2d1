/*
 * Runs the login dialog inside a real MainWindow and checks the widgets around it: action states,
 * current page, level name and settings frame. SetUp stores known credentials before it builds the
 * window. Triggering actionLogin blocks until the dialog closes, so the tests that log in first
 * install a ModalDriver whose callback fills in the open dialog from within that nested loop. The
 * key position is set through I_CPU_MODE21, where 3 lets the dialog open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "base/Settings.h"
#include "motion/MotionState.h"
#include "tests/ui/GuiTest.h"
#include "ui/home/LoginScreen.h"
#include "ui/home/LookState.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

class LoginScreenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
        motionState().rb_opened = true;
    }
    void SetUp() override {
        Settings s;
        s.loginId = "op01";
        s.userPassword = "u123";
        s.engineerPassword = "engineer9";
        s.expertPassword = "expert";
        setSettings(s);
        // lookState() outlives the window, so a login or a failed version check left by an earlier
        // test would change what the login entry does here.
        lookState().login_check = 0;
        lookState().versionFailed = false;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
        w->show();
        dialog = w->set_style->login;
        ASSERT_TRUE(dialog);
    }
    // Both the object name and the type T have to match; findChild returns null otherwise.
    template <class T>
    T* in(const char* name) {
        return dialog->findChild<T*>(name);
    }

    std::unique_ptr<MainWindow> w;
    QDialog* dialog = nullptr;
};

TEST_F(LoginScreenTest, LevelNamesShowWholeAndThePasswordIsHidden) {
    dialog->setGeometry(89, 95, 446, 400);
    dialog->show();
    QRect last;
    for (const char* name : {"User_check", "Engineer_check", "Expert_check"}) {
        auto* r = in<QRadioButton>(name);
        EXPECT_GE(r->width(), r->sizeHint().width()) << name;  // no clipped level name
        EXPECT_EQ(r->height(), 40) << name;
        EXPECT_EQ(r->font().pointSize(), 14) << name;
        EXPECT_TRUE(r->font().bold()) << name;
        // On the first pass last is a null rectangle, which intersects nothing, so the comparison
        // starts with the second button.
        EXPECT_FALSE(r->geometry().intersects(last)) << name;
        EXPECT_LE(r->geometry().right(), dialog->width()) << name;
        last = r->geometry();
    }
    EXPECT_EQ(in<QLineEdit>("PW_QLine")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    dialog->hide();
}

TEST_F(LoginScreenTest, KeyToAutoWhileTheDialogIsOpenClosesItAndNobodyIsLoggedIn) {
    w->I_CPU_MODE21 = 3;
    QStringList seen;
    bool clicked = false;
    // Called again for whichever modal window is on top. The first call for the dialog types a
    // wrong password, the message box is recorded and closed, and the next call for the dialog
    // turns the key. clicked stops a second login click before the box has appeared, and true is
    // returned at the last step alone.
    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            box->done(0);
            return false;
        }
        if (modal != dialog)
            return false;
        if (seen.isEmpty()) {
            if (clicked)
                return false;
            clicked = true;
            // A wrong password first: the shared box, the dialog stays open as typed.
            in<QRadioButton>("Engineer_check")->setChecked(true);
            in<QLineEdit>("ID_QLine")->setText("op01");
            in<QLineEdit>("PW_QLine")->setText("u123");
            // Clicked after this tick: the box it opens must get ticks of its own.
            QMetaObject::invokeMethod(in<QPushButton>("Login_Button"), "click",
                                      Qt::QueuedConnection);
            return false;
        }
        // Then the key turns to auto: the poller's posted logout runs inside the dialog.
        EXPECT_EQ(in<QLineEdit>("PW_QLine")->text(), "u123");
        w->I_CPU_MODE21 = 0;
        // Queued, so the logout runs from the dialog's own event loop after this callback has
        // returned, as a posted call from the poller would.
        QMetaObject::invokeMethod(
            w.get(), [this] { w->set_style->loginScreen->check_logout(0); }, Qt::QueuedConnection);
        return true;
    });
    w->ui.actionLogin->trigger();  // returns when the dialog has closed
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(seen, QStringList{"Please check your ID or password."});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(lookState().login_check.load(), 0);
    EXPECT_FALSE(w->ui.actionTeaching->isEnabled());
    EXPECT_EQ(w->findChild<QLabel*>("modeName")->text(), "GUEST");
    EXPECT_EQ(w->ui.pageList->currentWidget(), w->ui.mainPage);
    EXPECT_TRUE(in<QLineEdit>("PW_QLine")->text().isEmpty());  // the typed password is gone
}

TEST_F(LoginScreenTest, ExpertSeesTheWholeSettingsFrameAndTheGuestHeightComesBack) {
    auto* frame = w->findChild<QFrame*>("settingFrame_2");
    auto* caption = frame->findChild<QLabel*>("maintenanceCaption");
    // Measured before the login, so the logout can be checked against the real guest height
    // instead of a fixed number.
    const int guest = frame->height();
    EXPECT_EQ(caption->text(), "Maintenance (log in for more)");
    w->I_CPU_MODE21 = 3;
    test::ModalDriver driver([&](QWidget* modal) {
        if (modal != dialog)
            return false;
        in<QRadioButton>("Expert_check")->setChecked(true);
        in<QLineEdit>("ID_QLine")->setText("op01");
        in<QLineEdit>("PW_QLine")->setText("expert");
        // A direct click is enough here: the right password opens no message box that would nest
        // inside this callback.
        in<QPushButton>("Login_Button")->click();
        return true;
    });
    w->ui.actionLogin->trigger();
    EXPECT_EQ(lookState().login_check.load(), 1);
    EXPECT_EQ(frame->height(), 281);
    EXPECT_EQ(caption->text(), "Maintenance");
    EXPECT_TRUE(w->ui.actionTeaching->isEnabled());
    EXPECT_EQ(w->ui.actionLogin->text(), "Logout");
    EXPECT_EQ(w->ui.pageList->currentWidget(), w->ui.mainPage);
    // The same entry now logs out. With the key at 3 that ends on the login page; with the key at
    // 0 it would go to the main page.
    w->ui.actionLogin->trigger();  // logged in: the logout, key in teach
    EXPECT_EQ(frame->height(), guest);
    EXPECT_EQ(caption->text(), "Maintenance (log in for more)");
    EXPECT_EQ(w->ui.pageList->currentWidget(), w->ui.loginPage);
    EXPECT_FALSE(w->ui.actionHome->isEnabled());
}

}  // namespace
}  // namespace pendant
