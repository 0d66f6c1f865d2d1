/*
 * Turns raw controller readings into decisions for one poller cycle, mostly by comparing them with
 * what the previous call left behind. The stateful methods update their memory as they answer, so
 * a second call in the same cycle would miss a change or advance a counter twice. The free
 * functions and static methods keep nothing.
 */
#include "app/PollerLogic.h"

#include <string>

namespace pendant {

StatusShow statusShow(int systemStatus, const std::string& statusText) {
    StatusShow s;
    s.text = statusText;
    switch (systemStatus) {
        case 10:
            s.resetEnabled = true;
            break;
        case 11:
            s.action = StatusShow::Action::CriticalError;
            break;
        case 3:
            s.text = "INC";
            s.action = StatusShow::Action::EncoderReset;
            break;
        case 2:
            s.text = "AUTO";
            break;
        default:
            break;
    }
    return s;
}

std::optional<bool> PollerLogic::servoLamp(bool servoOn) {
    // State 0 matches both branches, so the first call returns a lamp value whatever the servo
    // state.
    if (servoOn && (lamp_ == 0 || lamp_ == 1)) {
        lamp_ = 2;
        return true;
    }
    if (!servoOn && (lamp_ == 0 || lamp_ == 2)) {
        lamp_ = 1;
        return false;
    }
    return std::nullopt;
}

EstopShow PollerLogic::emergencyStop(int stop) {
    // Readings 0, 1, 1, 0, 0 give None, Announce, Hold, Release, None.
    const bool edge = lastStop_ == 0 && stop == 1;
    lastStop_ = stop;
    if (edge) {
        estopShown_ = true;
        return EstopShow::Announce;
    }
    if (!estopShown_)
        return EstopShow::None;
    if (stop == 1)
        return EstopShow::Hold;
    estopShown_ = false;
    return EstopShow::Release;
}

bool PollerLogic::statusMessageExpired(bool flagStsmsg) {
    if (flagStsmsg)
        return false;
    bool expired = false;
    // The increment below also runs after the reset, so the first true comes on the sixth counted
    // call and later ones on every fifth. Calls with the flag set leave the count unchanged.
    if (expiry_ > 4) {
        expired = true;
        expiry_ = 0;
    }
    ++expiry_;
    return expired;
}

FirstCycleMode PollerLogic::firstCycleMode(int mode, int systemStatus) {
    if (mode == KEY_AUTO && systemStatus == 2)
        return FirstCycleMode::CheckLogout;
    if (mode == KEY_TEACH && systemStatus == 4)
        return FirstCycleMode::ErrorResetAndLogin;
    return FirstCycleMode::None;
}

std::string statusLogText(int systemStatus, const std::string& statusText) {
    std::string text = statusText;
    // Keeps the log entry on one line: "E01\nDoor" becomes "E01: Door".
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, ": ");
    return "controller system status " + std::to_string(systemStatus) + " (" +
           (text.empty() ? std::string("no text") : text) + ")";
}

StatusChange PollerLogic::statusChanged(int systemStatus, int errorCode) {
    StatusChange c = StatusChange::None;
    // A new status outranks a new code: (10, 1) to (11, 2) gives Status, (10, 1) to (10, 2) gives
    // Code.
    if (lastStatus_ && *lastStatus_ != systemStatus)
        c = StatusChange::Status;
    else if (lastStatus_ && systemStatus >= 10 && systemStatus <= 13 && errorCode != lastCode_)
        c = StatusChange::Code;
    lastStatus_ = systemStatus;
    lastCode_ = errorCode;
    return c;
}

KeyTransition PollerLogic::keySwitch(int mode) {
    KeyTransition t = KeyTransition::None;
    // Only direct turns count; another mode value in between yields None.
    if (lastMode_ == KEY_TEACH && mode == KEY_AUTO)
        t = KeyTransition::ToAuto;
    if (lastMode_ == KEY_AUTO && mode == KEY_TEACH)
        t = KeyTransition::ToTeach;
    lastMode_ = mode;
    return t;
}

bool PollerLogic::figuresDue() {
    if (++figures_ > 10) {
        figures_ = 0;
        return true;
    }
    return false;
}

bool PollerLogic::temperatureWarning(double degrees) {
    return degrees >= 73.0;
}

}  // namespace pendant
