#pragma once

// Move-to and arrival supervision: move to the target fields, move back, home, the
// encoder-reset position and hand alignment, the two-stage buttons with their disarm clock,
// and the path check that replays the target list. Widget-free: the teaching screen
// (ui/TargetScreen) applies the MoveView calls and wires the buttons. All of it belongs to
// the jog controller (motion/Jog.h), which owns the state they share and runs their presses
// as its one hold-to-run press: a move's command goes out only for a live press, on the
// connection its permission was taken on, and whatever ends the press sends abortm.

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "controller/Hold.h"
#include "motion/Interlock.h"
#include "motion/MoveView.h"
#include "motion/TargetList.h"
#include "motion/TargetRules.h"

namespace pendant {

class Robot;
class Results;

inline constexpr size_t kMoveBackDepth = 100000;
inline constexpr int kPathQueueFailures = 3;

class jog;

// A pose entry of the move-back history.
struct PoseEntry {
    std::array<double, 6> pose{};
    int posture = 0;
    int flag = 1;
    long long counter = 0;
    std::array<double, 4> aux{};
};

// The five two-stage buttons: which one is armed, and the disarm clock.
class TwoStageButtons {
  public:
    TwoStageButtons(jog& core, MoveView& view) : core_(core), view_(view) {}
    bool isArmed(TwoStage b) const { return armed_[idx(b)].load(); }
    void arm(TwoStage b);  // wait_flag, armed text, checked
    void disarm(TwoStage b);
    // The release of a held button: armed again, its clock restarted.
    void restart(TwoStage b);
    // The press that armed a button is not a hold: its release is ignored (true once).
    void armingPress(TwoStage b) { arming_[idx(b)] = true; }
    bool takeArmingRelease(TwoStage b) { return arming_[idx(b)].exchange(false); }
    // One tick of the disarm clock (once a second while a button is armed).
    void tick();
    // Whether the clock needs to tick: a button armed or a counter running.
    bool ticking() const;
    // Called for a disarmed Cycle or Step button (the path check's own reset).
    std::function<void(TwoStage)> onDisarm;

    // Which button is armed and waiting for its hold: 0 none, 1..5 in TwoStage order.
    std::atomic<int> wait_flag{0};
    // Seconds since each armed button was armed or last released.
    std::array<std::atomic<int>, 5> button_cnt{};

  private:
    static size_t idx(TwoStage b) { return static_cast<size_t>(b); }
    jog& core_;
    MoveView& view_;
    std::array<std::atomic<bool>, 5> armed_{};
    std::array<std::atomic<bool>, 5> arming_{};
    int lastWait_ = 0;
};

class MoveTo {
  public:
    MoveTo(jog& core, MoveView& view, TwoStageButtons& buttons);

    void Teach_movetobutton_pressed();
    void Teach_movetobutton_released();
    void Teach_movebacktobutton_pressed();
    void Teach_movebacktobutton_released();
    void Teach_MoveToHome_pressed();
    void Teach_MoveToHome_released();
    void Teach_MoveToEncReset_pressed();
    void Teach_MoveToEncReset_released();
    void Teach_MoveToHandAlign_pressed();
    void Teach_MoveToHandAlign_released();
    // The press of a held move button ended without its release: abortm, no arrival box.
    void pressLost(PressEnd why);
    // Whether a move's press is live.
    bool moveHeld() const;
    // The stop action of a move's press (any thread).
    void stop(PressEnd why);

    bool format_check(const TargetFields& f);
    bool format_target(const TargetFields& f);
    bool cal_target();
    bool record();
    bool check_arrived_target();
    bool check_arrived_back();
    bool check_arrived_home();
    bool check_arrived_encreset();
    bool check_arrived_handalign();
    void hand_align();

    // Fields (Part names).
    std::vector<double> target_pos = std::vector<double>(8, 0.0);
    std::vector<double> target_posx = std::vector<double>(13, 0.0);
    std::vector<double> target_jnt = std::vector<double>(6, 0.0);
    std::vector<double> target_jntx = std::vector<double>(8, 0.0);
    std::deque<PoseEntry> before_pos;
    std::deque<std::array<double, 8>> before_jnt;
    size_t cnt_before_pos() const { return before_pos.size(); }
    size_t cnt_before_jnt() const { return before_jnt.size(); }
    std::optional<bool> ret_moveto;
    // 6 or 8 joints; empty: none for the model. Written by model identification.
    void setEncresetPosition(const std::vector<double>& joints);
    std::vector<double> encreset_position() const;

  private:
    std::shared_ptr<Robot> channel() const;
    bool aux() const;
    std::optional<Reading> reading();
    // Sends between acq_permission and rel_permission and reports; false when refused.
    enum class Report { Moved, Alarm, Refused };
    Report send(const MoveCommand& c, const std::string& text, bool setMoving, bool joint);
    // The move's one command, between taking and giving back the permission, for a press
    // that begins here.
    Results sendHeld(Robot& rb, const MoveCommand& c);
    void afterMoveRelease();
    // The conversion of cal_target; false leaves the reply in r.
    bool convert(Robot& rb, bool cart, bool x, Results& r);
    bool matchPose(const Reading& r, const std::array<double, 6>& pose,
                   const std::array<double, 4>& aux, int posture, int flag, long long counter,
                   bool compareExtras);
    bool armedPress(TwoStage b, const char* title, const char* question, const char* arrivedTitle,
                    const char* arrivedText, bool checkArrived);
    bool armedRelease(TwoStage b);

    jog& core_;
    MoveView& view_;
    TwoStageButtons& buttons_;
    TargetFields fields_;  // as the last move-to press read them
    mutable std::mutex encMutex_;
    std::vector<double> encreset_;
    std::atomic<unsigned long long> pressNumber_{0};
    std::optional<TwoStage> held_;  // the two-stage button held, main thread only
    // The last press handler began a press (sent its move), main thread only.
    std::atomic<bool> began_{false};
};

class PathCheck {
  public:
    PathCheck(jog& core, MoveView& view, TwoStageButtons& buttons, TargetList& list);

    void Teach_run_target_Cycle_pressed();
    void Teach_run_target_Cycle_released();
    void Teach_run_target_Step_pressed();
    void Teach_run_target_Step_released();
    void pressLost(PressEnd why);
    // The stop action of a path check's press (any thread).
    void stop(PressEnd why);
    // One pass of the motion thread while a path check is held.
    void pass();
    // One poll each; the result goes to ret_path_check.
    std::optional<bool> Teach_path_check_motion_cycle();
    std::optional<bool> Teach_path_check_motion_step();
    bool check_arrived_path(int kind);
    void setIndexes(int index);
    // Teach_remove_target / Teach_target_list_clear: the indexes, and no row highlighted by
    // the check any more.
    void listChanged(int index);

    std::atomic<int> path_index{0};
    std::atomic<int> last_path_index{0};
    std::atomic<bool> path_flag{false};
    std::atomic<bool> step_flag{false};
    std::atomic<bool> errcheck{false};
    std::atomic<int> start_cnt{-1};
    std::atomic<int> ret_path_check{-1};  // -1 none, 0 false, 1 true

    // Sent targets by table row; grows with the table.
    struct Sent {
        bool joint = false;
        std::array<double, 6> pose{};
        std::array<double, 4> aux{};
        std::array<double, 8> joints{};
    };
    Sent sentTarget(size_t row) const;

    // A row's target and command: none with the row and cell named in `error`.
    struct RowMove {
        Sent target;
        MoveCommand command;
    };
    static std::optional<RowMove> rowMove(const TargetRow& row, int r, const std::string& model,
                                          bool aux, bool robotOnly,
                                          const std::array<double, 4>& curAux, double move_cp_spd,
                                          double jnt_spd, std::string* error);

  private:
    std::optional<bool> poll(const Interlock::Ticket& ticket);
    // syssts 5 on the press's connection: the queue length, or none when the query failed.
    std::optional<long long> queue(Robot& rb);
    bool sendRow(Robot& rb, int r);
    void endRun(const std::string& status, PressEnd why);
    bool held() const;
    bool pressed(TwoStage b, const char* title, const char* question, const char* word);
    void released(TwoStage b, const char* word, int kind);

    jog& core_;
    MoveView& view_;
    TwoStageButtons& buttons_;
    TargetList& list_;
    // Held to check the press and send a row, and by the stop action's abort.
    std::mutex send_;
    mutable std::mutex sentMutex_;
    std::vector<Sent> sent_;
    // Taken at the press on the main thread, read by the thread.
    std::mutex pressMutex_;
    bool robotOnly_ = false;
    std::array<double, 4> curAux_{};
    std::atomic<double> moveSpd_{40.0};
    std::atomic<double> jntSpd_{2.0};
    std::atomic<unsigned long long> pressNumber_{0};
    // The row the check highlighted last (the target moved to), or -1.
    std::atomic<int> highlighted_{-1};
    // The row a step press sends when the highlight is the check's own, or -1.
    std::atomic<int> nextRow_{-1};
    std::optional<unsigned> session_;  // the permission of the press, motion thread only
    int queueFailures_ = 0;            // motion thread only
    std::optional<TwoStage> held_;     // the button held, main thread only
};

}  // namespace pendant
