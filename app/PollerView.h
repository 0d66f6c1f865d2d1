#pragma once

// What the state poller and the watchers change on the screen. They call these on their
// own threads; the window's implementation posts every change to the main thread.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "teach/transfer/ProgramList.h"

namespace pendant {

using LabelTexts = std::vector<std::pair<std::string, std::string>>;  // object name, text

// What the first status line tells about the connected robot and controller.
struct Identification {
    std::string serial;       // first line of field 21
    std::string model;        // field 20, whole
    int hardwareVersion = 0;  // 0 to 15
    std::string versionText;  // compact MCS version, "v150"
    std::string build;        // field 23
};

class PollerView {
  public:
    virtual ~PollerView() = default;
    // Position labels and the pendant figure labels, by object name.
    virtual void labels(const LabelTexts& texts) = 0;
    // The main window's status label; empty clears it.
    virtual void statusMessage(const std::string& text) = 0;
    virtual void controllerStatus(const std::string& text, bool resetEnabled) = 0;
    // The program list and the teach data entry.
    virtual void programs(const ProgramItems& items) = 0;
    virtual void teachDataEntry() = 0;
    // First cycle only, run on the main thread in this order: serial number, model
    // identification, hardware version, software version, version check.
    virtual void identify(const Identification& id) = 0;
    // Servo power as the status line reports it, on each change of the lamp.
    virtual void setServo(bool on) = 0;
    // After the identification: the servo-button watcher may start enabling.
    virtual void releaseServoWatcher() = 0;
    virtual void useAux(bool on) = 0;
    // The finished position record for the teach data working set (replaced whole), which
    // with its codec re-checks the auxiliary-axes flag.
    virtual void position(const std::array<double, 21>& record) = 0;
    virtual void keyMode(int mode) = 0;  // I_CPU_MODE21
    // The pendant clock's text for the settings page's display, every cycle.
    virtual void dateTime(const std::string& clockText) = 0;
    virtual void actionHome() = 0;
    virtual void actionLogin() = 0;
    // Rest of the critical-error sequence, after actionHome and the pause: close the login
    // dialog and the message box, show the error page, disable the menu, hide the home bar.
    virtual void criticalError() = 0;
    virtual void encoderReset() = 0;
    // The key switch turned to AUTO: the "Key Switch" pop-up and the log-out check.
    virtual void keyToAuto() = 0;
    // Turned to TEACH (or found in TEACH with status 4): controller error reset, message box
    // closed (`closeBox`), login.
    virtual void keyToTeach(bool closeBox) = 0;
    // Found in AUTO with status 2 on the first cycle: the log-out check.
    virtual void checkLogout(int mode) = 0;
    // False when a cycle failed: the position, servo and status values on screen are the
    // last ones read and must not pass for live; true again after the next good cycle.
    virtual void dataCurrent(bool current) { (void)current; }
};

}  // namespace pendant
