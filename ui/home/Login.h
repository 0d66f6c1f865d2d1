#pragma once

// Login and user levels: who may teach. Widget-free; LoginScreen wires it to the login
// dialog and the main window. Everything runs on the main thread.

#include <QString>
#include <optional>
#include <string>

namespace pendant {

enum class Level { User, Engineer, Expert };

struct LevelRow {
    Level level;
    const char* name;     // "USER": shown, stored as Authority, written to the history
    const char* logText;  // logged on a successful login
    int frameHeight;      // visible height of the settings page's settingFrame_2
};
const LevelRow& levelRow(Level level);

// What a level may do with teach data; none: nobody logged in.
struct TeachRights {
    bool openPrograms = false;  // open a program, list and compare its backups
    bool store = false;         // store a teach file on the controller (also putting one back)
};
TeachRights teachRights(std::optional<Level> level);
// The level in force: none when nobody is logged in or logins are barred (a failed model or
// version check).
std::optional<Level> levelInForce();

// The configured login ID and level passwords.
struct Credentials {
    std::string id;
    std::string user;
    std::string engineer;
    std::string expert;
    const std::string& password(Level level) const;
};

// True when `typed` equals `expected`; the time taken does not depend on where they differ.
// An empty `expected` never matches: a level without a configured password has no login.
bool credentialMatches(const std::string& typed, const std::string& expected);

class LoginView {
  public:
    virtual ~LoginView() = default;
    virtual int keySwitch() const = 0;  // 3 teach, 0 auto
    virtual QString clockTime() = 0;
    // Shown on the history box and stored in the history file, with the clock time.
    virtual void history(const QString& entry, const QString& time) = 0;
    virtual void uncheckLoginEntry() = 0;
    // Record last_page, show loginPage, disable Home, then run the dialog modally.
    virtual void openDialog() = 0;
    virtual void closeDialog() = 0;
    // Per-call box "Failed to Login" / "Please switch to Teach mode first".
    virtual void teachModeFirst() = 0;
    // The shared box "Message" / "Please check your ID or password.".
    virtual void wrongCredentials() = 0;
    // modeName and accountLabel2.
    virtual void levelShown(const QString& modeName, const QString& account) = 0;
    // The Teaching entry (with its icon); the Settings entry enabled with its icon.
    virtual void teachingEntry(bool enabled) = 0;
    virtual void settingEntry() = 0;
    // settingFrame_2's visible height; none: its GUEST height from the form.
    virtual void settingFrameHeight(std::optional<int> height) = 0;
    // pastBlankLbl 140 px, actionLogin's icon and text ("Logout" when logged in, "Login").
    virtual void loginEntry(bool loggedIn) = 0;
    // After a login: side tool bar style reset, Home enabled, last_page recorded, mainPage.
    virtual void showMainPage() = 0;
    // After a logout in teach mode: last_page recorded, loginPage, Home disabled.
    virtual void showLoginPage() = 0;
    // Fires actionHome (the home switch).
    virtual void fireHome() = 0;
};

class LoginLogic {
  public:
    LoginLogic(LoginView& view, Credentials credentials);

    // Slot of actionLogin.
    void Login_Open();
    // Slot of Login_Button: the checked level (none when no level is checked) and the typed
    // ID and password. The password is compared and forgotten; it is never logged or shown.
    void Login_Check(std::optional<Level> checked, const QString& id, const QString& password);
    // Slot of Login_Cancel.
    void Login_Cancel();
    // The logout; `key` is the key switch position, if known.
    void check_logout(std::optional<int> key);

  private:
    LoginView& view_;
    Credentials credentials_;
};

}  // namespace pendant
