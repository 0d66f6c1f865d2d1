#pragma once

// Move-to and arrival supervision: move to the target fields, move back, home, the
// encoder-reset position and hand alignment, the two-stage buttons with their disarm clock,
// and the path check that replays the target list. Widget-free: the teaching screen
// (ui/TargetScreen) applies the MoveView calls and wires the buttons.
//
// Hold-to-run: a move goes on only while its press is confirmed at least every
// kHoldConfirmMs (confirmPress); the release, a lost press (pressLost) and a lapsed
// confirmation send abortm. The path check sends a row only while its button is held: the
// release clears path_flag and sends abortm under the lock under which the path-check thread
// tests path_flag and sends a row.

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

#include "motion/MoveView.h"
#include "motion/TargetList.h"
#include "motion/TargetRules.h"

namespace pendant {

class Robot;
class Results;

inline constexpr int kHoldConfirmMs = 100;
inline constexpr size_t kMoveBackDepth = 100000;
inline constexpr int kPathQueueFailures = 3;

// The jog controller's fields that these moves share with the jog (Part names). Standalone
// links own their fields; a link to the running jog points at its.
struct MoveLink {
    std::function<std::shared_ptr<Robot>()> channel;
    std::atomic<int>* thread_flag = nullptr;
    std::atomic<int>* wait_flag = nullptr;
    std::array<std::atomic<int>, 5>* button_cnt = nullptr;
    std::function<double()> move_cp_spd;
    std::function<double()> jnt_spd;
    std::function<int()> mode;
    std::function<int()> moveto_mode;
    std::function<bool()> linear_move_without_aux;
    // Sent after acq_permission before each move, when set (asynchronous motion while no
    // jog controller keeps the controller in it).
    std::function<void(Robot&)> beforeMove;

    // Fields of its own with the jog's initial values, on `channel`.
    static MoveLink standalone(std::function<std::shared_ptr<Robot>()> channel);
    std::shared_ptr<void> owned;
};

// Standalone links: their fields, for tests and for callers that set them.
struct LinkFields {
    std::atomic<int> thread_flag{-1};
    std::atomic<int> wait_flag{0};
    std::array<std::atomic<int>, 5> button_cnt{};
    std::atomic<double> move_cp_spd{40.0};
    std::atomic<double> jnt_spd{2.0};
    std::atomic<int> mode{1};
    std::atomic<int> moveto_mode{2};
    std::atomic<bool> linear_move_without_aux{false};
};
LinkFields& fieldsOf(MoveLink& link);  // only for standalone links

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
    TwoStageButtons(MoveView& view, MoveLink& link) : view_(view), link_(link) {}
    bool isArmed(TwoStage b) const { return armed_[idx(b)].load(); }
    void arm(TwoStage b);  // wait_flag, armed text, checked
    void disarm(TwoStage b);
    // The release of a held button: armed again, its clock restarted.
    void restart(TwoStage b);
    // The press that armed a button is not a hold: its release is ignored (true once).
    void armingPress(TwoStage b) { arming_[idx(b)] = true; }
    bool takeArmingRelease(TwoStage b) { return arming_[idx(b)].exchange(false); }
    // One tick of the button-reset thread.
    void tick();
    // Called for a disarmed Cycle or Step button (the path check's own reset).
    std::function<void(TwoStage)> onDisarm;

  private:
    static size_t idx(TwoStage b) { return static_cast<size_t>(b); }
    MoveView& view_;
    MoveLink& link_;
    std::array<std::atomic<bool>, 5> armed_{};
    std::array<std::atomic<bool>, 5> arming_{};
    int lastWait_ = 0;
};

class MoveTo {
  public:
    MoveTo(MoveView& view, MoveLink& link, TwoStageButtons& buttons);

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
    void pressLost(const std::string& why);
    void confirmPress();
    // The dead-man: stops a move whose press has not been confirmed in time (any thread).
    void watchPass();
    bool moveHeld() const { return held_.load(); }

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
    std::vector<double> encreset_position;  // 6 or 8 joints; empty: none for the model

  private:
    std::shared_ptr<Robot> channel() const { return link_.channel(); }
    bool aux() const;
    std::optional<Reading> reading();
    // Sends between acq_permission and rel_permission and reports; false when refused.
    enum class Report { Moved, Alarm, Refused };
    Report send(const MoveCommand& c, const std::string& text, bool setMoving, bool joint);
    void abortMove();
    void holdStarted();
    // The conversion of cal_target; false leaves the reply in r.
    bool convert(Robot& rb, bool cart, bool x, Results& r);
    bool matchPose(const Reading& r, const std::array<double, 6>& pose,
                   const std::array<double, 4>& aux, int posture, int flag, long long counter,
                   bool compareExtras);
    bool armedPress(TwoStage b, const char* title, const char* question, const char* arrivedTitle,
                    const char* arrivedText, bool checkArrived);

    MoveView& view_;
    MoveLink& link_;
    TwoStageButtons& buttons_;
    TargetFields fields_;  // as the last move-to press read them
    std::atomic<bool> held_{false};
    std::atomic<long long> confirmedAt_{0};
};

class PathCheck {
  public:
    PathCheck(MoveView& view, MoveLink& link, TwoStageButtons& buttons, TargetList& list);

    void Teach_run_target_Cycle_pressed();
    void Teach_run_target_Cycle_released();
    void Teach_run_target_Step_pressed();
    void Teach_run_target_Step_released();
    void pressLost(const std::string& why);
    void confirmPress();
    // One pass of the path-check thread.
    void pass();
    // One poll each; the result goes to ret_path_check.
    std::optional<bool> Teach_path_check_motion_cycle() { return poll(false); }
    std::optional<bool> Teach_path_check_motion_step() { return poll(true); }
    bool check_arrived_path(int kind);
    // Ends a waiting step poll (the thread is being stopped).
    void quit() { quit_ = true; }
    // Teach_remove_target / Teach_target_list_clear.
    void setIndexes(int index);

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
    std::optional<bool> poll(bool step);
    // syssts 5: the queue length, or none when the query failed.
    std::optional<long long> queue(Robot& rb);
    void abortQueued(Robot& rb);
    bool sendRow(Robot& rb, int r, bool step);
    void endRun(const std::string& status, const std::string& why);
    bool held() const;
    bool pressed(TwoStage b, const char* title, const char* question, const char* word);
    void released(TwoStage b, const char* word, int kind);

    MoveView& view_;
    MoveLink& link_;
    TwoStageButtons& buttons_;
    TargetList& list_;
    std::mutex send_;
    mutable std::mutex sentMutex_;
    std::vector<Sent> sent_;
    // Taken at the press on the main thread, read by the thread.
    std::mutex pressMutex_;
    bool robotOnly_ = false;
    std::array<double, 4> curAux_{};
    std::atomic<double> moveSpd_{40.0};
    std::atomic<double> jntSpd_{2.0};
    std::atomic<long long> confirmedAt_{0};
    std::atomic<bool> quit_{false};
    int queueFailures_ = 0;  // path-check thread only
};

// Owns the two-stage buttons, the moves, the path check and the target list, and runs the
// path-check thread (50 ms) and the button-reset thread (1 s, with the moves' dead-man
// every 20 ms). The threads are joined by the destructor.
class MotionTargets {
  public:
    MotionTargets(MoveView& view, MoveLink link, bool threads = true);
    ~MotionTargets();
    MotionTargets(const MotionTargets&) = delete;
    MotionTargets& operator=(const MotionTargets&) = delete;

    MoveLink link;
    TargetList list;
    TwoStageButtons buttons;
    MoveTo moves;
    PathCheck path;

  private:
    std::atomic<bool> quit_{false};
    std::vector<std::thread> threads_;
};

}  // namespace pendant
