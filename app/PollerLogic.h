#pragma once

// What the state poller decides in one cycle, kept apart from SSH and widgets so each rule
// can be checked on its own. One instance per poller, used by its thread only.

#include <optional>
#include <string>

namespace pendant {

inline constexpr int KEY_AUTO = 0;
inline constexpr int KEY_TEACH = 3;

// How the controller status is shown (system status and error code).
struct StatusShow {
    enum class Action { None, CriticalError, EncoderReset };
    std::string text;
    bool resetEnabled = false;
    Action action = Action::None;
};
// `statusText` is the controller tables' text for the pair (status string, code, message);
// status 2 shows "AUTO" instead.
StatusShow statusShow(int systemStatus, const std::string& statusText);

// The log line of a status shown: "controller system status 10 (E01: <message>)".
std::string statusLogText(int systemStatus, const std::string& statusText);

// What changed in the controller status since the last cycle: the status itself, or, in the
// statuses that show an error code (10 to 13), only the code.
enum class StatusChange { None, Status, Code };

enum class KeyTransition { None, ToAuto, ToTeach };
// What the emergency stop asks of the status label this cycle.
enum class EstopShow {
    None,      // not engaged, or engaged since start and never announced
    Announce,  // rising edge: show it and pause
    Hold,      // still engaged: keep it shown, nothing replaces it, it does not expire
    Release    // released after an announcement: clear it
};
enum class FirstCycleMode { None, CheckLogout, ErrorResetAndLogin };

class PollerLogic {
  public:
    // Servo lamp: returns the lamp to switch to, or nothing when it already shows it.
    std::optional<bool> servoLamp(bool servoOn);
    // A rising edge announces the emergency stop (the last value starts at 1, so a stop
    // already active at start is not announced); an announced stop holds the label until it
    // is released.
    EstopShow emergencyStop(int stop);
    // Counts cycles without a status message; true when the label is to be cleared.
    bool statusMessageExpired(bool flagStsmsg);
    // First cycle only: what the key-switch mode asks for with the system status.
    static FirstCycleMode firstCycleMode(int mode, int systemStatus);
    // Compares with the last cycle's status and error code; the first call only remembers
    // them (the first cycle shows the status anyway).
    StatusChange statusChanged(int systemStatus, int errorCode);
    KeyTransition keySwitch(int mode);
    // Counts cycles; true on every 11th, when the pendant figures are shown.
    bool figuresDue();
    static bool temperatureWarning(double degrees);

    bool firstCycle() const { return first_; }
    void endCycle() { first_ = false; }
    int lampState() const { return lamp_; }

  private:
    bool first_ = true;
    int lamp_ = 0;  // 0 not yet set, 1 shown off, 2 shown on
    int lastStop_ = 1;
    bool estopShown_ = false;
    int expiry_ = 0;
    std::optional<int> lastStatus_;
    int lastCode_ = 0;
    std::optional<int> lastMode_;
    int figures_ = 0;
};

}  // namespace pendant
