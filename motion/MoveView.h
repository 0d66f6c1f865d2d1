#pragma once

// What the move-to, two-stage button and path-check logic shows. Calls marked "any thread"
// come from the path-check and button-reset threads too and must only post their change to
// the main thread; the others run on the main thread.

#include <array>
#include <string>

#include "motion/TargetList.h"

namespace pendant {

// The five two-stage buttons in the order of `wait_flag` 1..5 and `button_cnt`.
enum class TwoStage { Home = 0, EncReset = 1, Cycle = 2, Step = 3, HandAlign = 4 };

class MoveView {
  public:
    virtual ~MoveView() = default;

    // Any thread.
    virtual void status(const std::string& text) = 0;  // the main window's status label
    virtual void alarm() = 0;                          // buzzer and vibration
    virtual void history(const std::string& entry) = 0;
    // The button's armed text and checked, or its idle text and unchecked.
    virtual void armed(TwoStage button, bool armed) = 0;
    // Whole-row selection of the target table, row r current.
    virtual void selectRow(int r) = 0;
    // Message box "title" / "text" (an OK box) raised from a worker.
    virtual void notice(const std::string& title, const std::string& text) = 0;

    // Main thread.
    virtual TargetFields targetFields() = 0;
    virtual void errorBox(const std::string& text) = 0;  // OK box titled "ERR!"
    virtual void showOk(const std::string& title, const std::string& text) = 0;
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    // cal_target's results written back into the target fields.
    virtual void showJoints(const std::array<double, 8>& j, int count) = 0;
    virtual void showPose(const std::array<double, 6>& pose, int posture, int flag,
                          long long counter, const std::array<double, 4>& aux, bool aux8) = 0;
    // The rollback callback: the target fields from the working set.
    virtual void rollback() = 0;
    virtual void pathPage() = 0;  // tchPosBox to its page 3
    // The table's current row, or -1.
    virtual int currentRow() = 0;
};

}  // namespace pendant
