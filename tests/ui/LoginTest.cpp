/*
 * Tests LoginLogic without a window. RecordingLoginView stands in for the screen and turns each
 * request into a string, so a test compares the whole list of calls and with it their order. The
 * logic also reads and writes the shared lookState(), which SetUp resets before a test. Login_Open
 * handles the login entry and logs out when someone is logged in, Login_Check judges the typed
 * credentials, and check_logout handles a change of the key.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "ui/home/Login.h"
#include "ui/home/LookState.h"

namespace pendant {
namespace {

// Records what the login logic asks of the window, in order.
class RecordingLoginView : public LoginView {
  public:
    int key = 3;
    QStringList calls;

    int keySwitch() const override { return key; }
    // A fixed time keeps the history strings comparable.
    QString clockTime() override { return "T"; }
    void history(const QString& entry, const QString& time) override {
        calls << "history:" + time + " " + entry;
    }
    void uncheckLoginEntry() override { calls << "uncheck"; }
    void openDialog() override { calls << "open"; }
    void closeDialog() override { calls << "close"; }
    void teachModeFirst() override { calls << "teachModeFirst"; }
    void wrongCredentials() override { calls << "wrong"; }
    void levelShown(const QString& m, const QString& a) override {
        calls << "level:" + m + "/" + a;
    }
    void teachingEntry(bool on) override { calls << (on ? "teaching:on" : "teaching:off"); }
    void settingEntry() override { calls << "setting"; }
    void settingFrameHeight(std::optional<int> h) override {
        calls << "frame:" + (h ? QString::number(*h) : QString("guest"));
    }
    void loginEntry(bool in) override { calls << (in ? "entry:Logout" : "entry:Login"); }
    void showMainPage() override { calls << "mainPage"; }
    void showLoginPage() override { calls << "loginPage"; }
    void fireHome() override { calls << "home"; }
};

class LoginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LookState& look = lookState();
        look.login_check = 0;
        look.versionFailed = false;
        look.Authority.clear();
        look.User_Name.clear();
    }
    // ID of four characters, passwords of 4, 9 and 6 characters.
    const Credentials creds{"op01", "u123", "engineer9", "expert"};
    RecordingLoginView view;
    // Built from view and creds, so it has to stay declared after them: members are initialised in
    // order of declaration.
    LoginLogic logic{view, creds};
};

TEST_F(LoginTest, EachLevelWithRightAndWrongCredentials) {
    struct Case {
        std::optional<Level> level;
        const char* id;
        const char* password;
        bool ok;
        const char* name;
        int height;
    } cases[] = {
        {Level::User, "op01", "u123", true, "USER", 171},
        {Level::Engineer, "op01", "engineer9", true, "ENGINEER", 171},
        {Level::Expert, "op01", "expert", true, "EXPERT", 281},
        {Level::Engineer, "op01", "u123", false, "", 0},  // another level's password
        {Level::User, "OP01", "u123", false, "", 0},      // letter case counts
        {Level::Expert, "op01", "expert ", false, "", 0},
        {Level::Expert, "op01", "exper", false, "", 0},
        {Level::User, "", "", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password);
        // Clears the level, the ID and the login flag left by the case before. It does not touch
        // the recorded calls, which are cleared separately.
        SetUp();
        view.calls.clear();
        logic.Login_Check(c.level, c.id, c.password);
        if (!c.ok) {
            EXPECT_EQ(view.calls, QStringList{"wrong"});  // the dialog stays open
            EXPECT_EQ(lookState().login_check.load(), 0);
            continue;
        }
        const QString name = c.name;
        // The full order counts: the dialog closes first, and the main page is shown last, when
        // the teaching entry and the frame height already fit the new level.
        EXPECT_EQ(view.calls,
                  (QStringList{"close", "history:T login " + name + " op01",
                               "level:" + name + "/op01", "teaching:on", "setting",
                               "frame:" + QString::number(c.height), "entry:Logout", "mainPage"}));
        EXPECT_EQ(lookState().login_check.load(), 1);
        EXPECT_EQ(lookState().Authority, name);
        EXPECT_EQ(lookState().User_Name, "op01");
        // The logout writes that level and ID and gives the GUEST view back.
        view.calls.clear();
        logic.Login_Open();
        EXPECT_EQ(view.calls, (QStringList{"uncheck", "teaching:off", "level:GUEST/guest",
                                           "history:T logout " + name + " op01", "frame:guest",
                                           "entry:Login", "loginPage"}));
        EXPECT_EQ(lookState().login_check.load(), 0);
    }
    view.calls.clear();
    logic.Login_Check(std::nullopt, "op01", "u123");  // no level checked
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(LoginTest, UnsetPasswordsNeverMatch) {
    EXPECT_TRUE(credentialMatches("u123", "u123"));
    EXPECT_FALSE(credentialMatches("", ""));
    EXPECT_FALSE(credentialMatches("u12", "u123"));
    EXPECT_FALSE(credentialMatches("u1234", "u123"));
    // Default credentials are empty, and so is the input. Equal strings are not enough for a login
    // when no password has been set.
    LoginLogic unset{view, Credentials{}};
    unset.Login_Check(Level::User, "", "");
    EXPECT_EQ(view.calls, QStringList{"wrong"});
}

// Logged out, the key decides whether the dialog opens: 3 opens it, 0 asks for teach mode, 1 does
// nothing more. Logged in, the logout runs at each tested position and the key decides where it
// ends: 3 shows the login page, 0 goes home and closes the dialog, 2 stays where it is.
TEST_F(LoginTest, KeySwitchDecidesWhatTheLoginEntryDoes) {
    struct Case {
        int key;
        int loggedIn;
        QStringList calls;
    } cases[] = {
        {3, 0, {"uncheck", "open"}},
        {0, 0, {"uncheck", "teachModeFirst"}},
        {1, 0, {"uncheck"}},
        {3,
         1,
         {"uncheck", "teaching:off", "level:GUEST/guest", "history:T logout  ", "frame:guest",
          "entry:Login", "loginPage"}},
        {0,
         1,
         {"uncheck", "teaching:off", "level:GUEST/guest", "history:T logout  ", "frame:guest",
          "entry:Login", "home", "close"}},
        {2,
         1,
         {"uncheck", "teaching:off", "level:GUEST/guest", "history:T logout  ", "frame:guest",
          "entry:Login"}},
    };
    for (const Case& c : cases) {
        // Gives the failing case as one number: key 3 while logged in reads 31.
        SCOPED_TRACE(c.key * 10 + c.loggedIn);
        view.calls.clear();
        view.key = c.key;
        // Set directly, without a Login_Check, so the level and the ID stay empty. That is why the
        // expected history entry ends in two blanks after "logout".
        lookState().login_check = c.loggedIn;
        logic.Login_Open();
        EXPECT_EQ(view.calls, c.calls);
    }
}

TEST_F(LoginTest, KeyLeavingTeachWhileTheDialogIsOpenRefusesTheLogin) {
    logic.Login_Open();
    view.key = 0;  // turned to auto; its posted logout has not run yet
    view.calls.clear();
    // The credentials are right, yet the key is read again at this point and refuses them. The
    // dialog closes before the message, and login_check stays 0.
    logic.Login_Check(Level::Expert, "op01", "expert");
    EXPECT_EQ(view.calls, (QStringList{"close", "teachModeFirst"}));
    EXPECT_EQ(lookState().login_check.load(), 0);
    // Then the posted logout: nothing is left logged in.
    logic.check_logout(0);
    EXPECT_EQ(lookState().login_check.load(), 0);
}

TEST_F(LoginTest, AFailedVersionCheckKeepsTheLoginClosed) {
    lookState().login_check = 1;  // as the failed check leaves it
    lookState().versionFailed = true;
    // login_check is 1, so the entry takes the logout path. With the key at 3 that shows the login
    // page and sets the flag back to 0.
    logic.Login_Open();  // the poller's first firing: the logout path
    EXPECT_TRUE(view.calls.contains("loginPage"));
    view.calls.clear();
    // Logged out with the key at 3, this would normally record "open" as well. versionFailed holds
    // the dialog back, and it also makes the right password below fail.
    logic.Login_Open();  // then no dialog
    EXPECT_EQ(view.calls, QStringList{"uncheck"});
    logic.Login_Check(Level::User, "op01", "u123");
    EXPECT_EQ(lookState().login_check.load(), 0);
}

}  // namespace
}  // namespace pendant
