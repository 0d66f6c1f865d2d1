#pragma once

#include <string>

namespace pendant {

// The teaching page's tabs as the jog controller tells them apart.
enum class JogTab { XY, Joint, Aux, MoveTo, PathCheck };

// The kind the coordinate switch (Teach_coordinate_changed) found: from a coordinate radio
// or from the tab shown.
enum class CoordKind { XY, Joint, Aux, MoveOrPath, Other };

// What the jog controller shows. Calls marked "any thread" come from the motion threads as
// well and must only post their change to the main thread; the others run on the main
// thread.
class JogPanel {
  public:
    virtual ~JogPanel() = default;

    // Any thread.
    virtual void status(const std::string& text) = 0;  // the main window's status label
    virtual void covers(bool shown) = 0;               // disable_pitch / enable_pitch
    virtual void alarm() = 0;                          // buzzer and vibration
    virtual void history(const std::string& entry) = 0;

    // Main thread.
    virtual void errorBox(const std::string& text) = 0;  // OK box titled "ERR!"
    // The slider's range, steps and value, set without running its value-changed handler.
    virtual void slider(int minimum, int maximum, int pageStep, int value) = 0;
    virtual void pchValue(const std::string& text) = 0;  // tchPchValue
    // Teach_Activate_Pch_RadioBtn (step) or Teach_Activate_Spd_RadioBtn.
    virtual void stepLook(bool step) = 0;
    // tchPchBtn enabled (the jog tabs) or not (the move-to and path-check tabs).
    virtual void stepButtonEnabled(bool enabled) = 0;
    // Both Linear/PTP pairs show this choice.
    virtual void linearChecked(bool linear) = 0;
    // Both Linear buttons checkable and enabled, or neither.
    virtual void linearEnabled(bool enabled) = 0;
    virtual void auxMoveState(const std::string& text) = 0;  // AuxMoveStateLbl and ...Lbl2
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    virtual void showOk(const std::string& title, const std::string& text) = 0;
};

}  // namespace pendant
