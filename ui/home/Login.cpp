/*
 * Decides who may log in and what changes on a login or logout, while the LoginView it is given
 * does the showing. Login_Open starts the dialog or logs out, Login_Check tests the typed ID and
 * password against the credentials, and both read the key switch. The outcome is kept in the
 * shared LookState, from which levelInForce works out the current level; teachRights turns a level
 * into permissions.
 */
#include "ui/home/Login.h"

#include "base/Log.h"
#include "ui/home/LookState.h"

namespace pendant {

namespace {

constexpr int kTeach = 3;
constexpr int kAuto = 0;

// Rows stand in the order of the Level enum because levelRow uses the enum value as the index:
// Expert is 2 and finds the third row. A new level needs its row at the same position.
const LevelRow kLevels[] = {
    {Level::User, "USER", QT_TRANSLATE_NOOP("pendant", "User Mode"), 171},
    {Level::Engineer, "ENGINEER", QT_TRANSLATE_NOOP("pendant", "ENGINEER Mode"), 171},
    {Level::Expert, "EXPERT", QT_TRANSLATE_NOOP("pendant", "Expert Mode"), 281},
};

}  // namespace

const LevelRow& levelRow(Level level) {
    return kLevels[static_cast<int>(level)];
}

const std::string& Credentials::password(Level level) const {
    switch (level) {
        case Level::User:
            return user;
        case Level::Engineer:
            return engineer;
        case Level::Expert:
            break;
    }
    return expert;
}

bool credentialMatches(const std::string& typed, const std::string& expected) {
    // Also keeps the modulo below from dividing by zero.
    if (expected.empty())
        return false;
    // Every byte of the typed text is compared, whatever the lengths.
    volatile unsigned char diff = typed.size() == expected.size() ? 0 : 1;
    // diff only gains bits, so one mismatch is enough to fail. Typed "abab" against "ab" finds
    // equal bytes all through, as the index wraps, but the lengths 4 and 2 have already set diff
    // to 1.
    for (std::size_t i = 0; i < typed.size(); ++i)
        diff |= static_cast<unsigned char>(typed[i]) ^
                static_cast<unsigned char>(expected[i % expected.size()]);
    return diff == 0;
}

LoginLogic::LoginLogic(LoginView& view, Credentials credentials)
    : view_(view), credentials_(std::move(credentials)) {}

void LoginLogic::Login_Open() {
    view_.uncheckLoginEntry();
    LookState& look = lookState();
    if (look.login_check.load() != 0) {
        LOG_INFO("Action_logout");
        check_logout(view_.keySwitch());
        return;
    }
    const int key = view_.keySwitch();
    if (key == kTeach) {
        // An unsupported model or controller version is never taught.
        if (look.versionFailed.load()) {
            LOG_INFO("login refused: the model or controller version is not supported");
            return;
        }
        LOG_INFO("Action_login");
        view_.openDialog();
    } else if (key == kAuto) {
        view_.teachModeFirst();
    }
}

void LoginLogic::Login_Check(std::optional<Level> checked, const QString& id,
                             const QString& password) {
    const QString time = view_.clockTime();
    if (!checked)
        return;
    if (*checked == Level::User)
        LOG_INFO("Login_Check");
    // The key may have left teach mode while the dialog was open, before its logout ran.
    if (view_.keySwitch() != kTeach || lookState().versionFailed.load()) {
        view_.closeDialog();
        if (view_.keySwitch() == kAuto)
            view_.teachModeFirst();
        return;
    }
    // Both comparisons run before the result is tested, so a wrong ID does not skip the password
    // check.
    const bool idOk = credentialMatches(id.toStdString(), credentials_.id);
    const bool passwordOk =
        credentialMatches(password.toStdString(), credentials_.password(*checked));
    if (!(idOk && passwordOk)) {
        view_.wrongCredentials();
        return;
    }
    const LevelRow& row = levelRow(*checked);
    view_.closeDialog();
    LOG_INFO("{}", row.logText);
    LookState& look = lookState();
    // Stored before the history line and the labels, which read them back from look.
    look.Authority = QLatin1String(row.name);
    look.User_Name = id;
    view_.history("login " + look.Authority + " " + look.User_Name, time);
    view_.levelShown(look.Authority, look.User_Name);
    view_.teachingEntry(true);
    view_.settingEntry();
    view_.settingFrameHeight(row.frameHeight);
    look.login_check = 1;
    view_.loginEntry(true);
    view_.showMainPage();
}

void LoginLogic::Login_Cancel() {
    view_.closeDialog();
}

void LoginLogic::check_logout(std::optional<int> key) {
    const QString time = view_.clockTime();
    LookState& look = lookState();
    view_.teachingEntry(false);
    view_.levelShown(QStringLiteral("GUEST"), QStringLiteral("guest"));
    // Authority and User_Name still hold the level and ID that were logged in, so the entry names
    // them; only the labels change to guest.
    view_.history("logout " + look.Authority + " " + look.User_Name, time);
    view_.settingFrameHeight(std::nullopt);
    view_.loginEntry(false);
    look.login_check = 0;
    // With no key position, or one other than these two, the logout is complete but the page stays
    // as it is.
    if (key == kTeach) {
        view_.showLoginPage();
    } else if (key == kAuto) {
        view_.fireHome();
        view_.closeDialog();
    }
}

TeachRights teachRights(std::optional<Level> level) {
    if (!level)
        return {};
    // Every level opens programs and stores into them.
    switch (*level) {
        case Level::User:
        case Level::Engineer:
        case Level::Expert:
            return {true, true};
    }
    return {};
}

std::optional<Level> levelInForce() {
    const LookState& look = lookState();
    // Authority outlives a logout, so it counts only while login_check is set.
    if (look.login_check.load() == 0 || look.versionFailed.load())
        return std::nullopt;
    // The level is found by its stored name, so Authority has to hold a name from kLevels exactly;
    // other text gives none.
    for (Level l : {Level::User, Level::Engineer, Level::Expert})
        if (look.Authority == QLatin1String(levelRow(l).name))
            return l;
    return std::nullopt;
}

}  // namespace pendant
