#pragma once

// The jog controller `jog`: the single owner of the motion state. It holds the speeds, the
// step sizes, the speed/step mode, the motion mode, the Linear/PTP choice with its memory,
// the interlock of the jog, the moves and the path check, the two-stage buttons, the target
// list and the controller's motion permission, and runs every hold-to-run press on the
// robot: the continuous jog and the step of the jog buttons here, the moves to targets and
// the path check in motion/MoveTo.h. It knows no widget: the teaching page's screens
// (ui/JogScreen, ui/TargetScreen) attach their views and wire the buttons, through the one
// held-press helper (ui/HoldToRun), to press, release, confirm and lost.
//
// One press at a time: every hold-to-run press is the one Hold `press` (controller/Hold.h),
// so a press that ends is over for good, whatever ends it; the next press begins anew. Two
// threads, both asleep while nothing is held or armed: the motion thread (the continuous
// jog's segments, the step's end, the path check, the disarm clock) and the hold's watch.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Worker.h"
#include "controller/Hold.h"
#include "motion/Interlock.h"
#include "motion/JogPanel.h"
#include "motion/JogSegments.h"
#include "motion/MotionState.h"
#include "motion/MoveTo.h"
#include "motion/MoveView.h"
#include "motion/TargetList.h"

namespace pendant {

class Robot;
class Results;

struct JogOptions {
    // The command channel (the motion state's `rb` by default).
    std::function<std::shared_ptr<Robot>()> channel;
    // Starts the motion thread and the hold's watch; tests may run passes by hand instead.
    bool threads = true;
    // Between refused permission requests at construction.
    std::function<void()> permissionPause;
};

inline constexpr double kDefaultPoseSpeed = 16.0;

// What the jog needs of the controller before its first motion, on `rb`'s connection:
// asynchronous motion, pass mode, tool 0 and the speed; the permission is taken for it (with
// `permissionPause` between refusals, 1 s when unset) and given back. Done when the jog is
// built unless start-up did it on the same connection.
void jogSetUp(Robot& rb, double speed, const std::function<void()>& permissionPause = {});

inline constexpr int kQueueFailuresToStop = 3;
inline constexpr int kJogQueueLimit = 4;
inline constexpr int kJogPassMs = 3;

// The controller's motion permission belongs to the command connection, so one caller's
// rel_permission would take it from another that still moves. Every motion caller of the
// pendant takes it here: acq_permission goes out for the first holder (or when the
// connection changed since), rel_permission when the last gives it back.
class Permission {
  public:
    // The connection it is held on, or none (refused, or the call failed). With `only`, it
    // is taken on that connection or not at all: a press keeps to the connection it began on.
    std::optional<unsigned> take(Robot& rb, std::optional<unsigned> only = std::nullopt);
    // Gives back what take() returned.
    void give(Robot& rb, unsigned session);
    int holders() const;

  private:
    mutable std::mutex m_;
    int holders_ = 0;
    std::optional<unsigned> session_;
};

class jog {
    // The attached view, or a no-op; worker calls take the port's lock so the screen can
    // detach while a worker calls.
    class JogPort : public JogPanel {
      public:
        void set(JogPanel* p);
        void status(const std::string& text) override;
        void covers(bool shown) override;
        void alarm() override;
        void history(const std::string& entry) override;
        void errorBox(const std::string& text) override;
        void slider(int minimum, int maximum, int pageStep, int value) override;
        void pchValue(const std::string& text) override;
        void stepLook(bool step) override;
        void stepButtonEnabled(bool enabled) override;
        void linearChecked(bool linear) override;
        void linearEnabled(bool enabled) override;
        void auxMoveState(const std::string& text) override;
        bool askYesNo(const std::string& title, const std::string& text) override;
        void showOk(const std::string& title, const std::string& text) override;

      private:
        std::mutex m_;
        std::atomic<JogPanel*> p_{nullptr};
    };
    class MovePort : public MoveView {
      public:
        void set(MoveView* v);
        void status(const std::string& text) override;
        void alarm() override;
        void history(const std::string& entry) override;
        void armed(TwoStage button, bool armed) override;
        void selectRow(int r) override;
        void notice(const std::string& title, const std::string& text) override;
        TargetFields targetFields() override;
        void errorBox(const std::string& text) override;
        void showOk(const std::string& title, const std::string& text) override;
        bool askYesNo(const std::string& title, const std::string& text) override;
        void showJoints(const std::array<double, 8>& j, int count) override;
        void showPose(const std::array<double, 6>& pose, int posture, int flag, long long counter,
                      const std::array<double, 4>& aux, bool aux8) override;
        void rollback() override;
        void pathPage() override;
        int currentRow() override;

      private:
        std::mutex m_;
        std::atomic<MoveView*> v_{nullptr};
    };

    JogOptions options_;
    JogPort jogPort_;
    MovePort movePort_;

  public:
    // Takes the permission (retried once a second), sets asynchronous and pass motion, tool
    // 0 and the speed setting, gives the permission back and starts the threads.
    explicit jog(JogOptions options = {});
    // Ends a live press, stops and joins the threads and closes the channel.
    ~jog();
    jog(const jog&) = delete;
    jog& operator=(const jog&) = delete;

    // The screens' views; null detaches. A view must be detached before it is destroyed.
    void attach(JogPanel* panel);
    void attach(MoveView* view);

    // --- speeds, steps and modes (main thread) ---
    // Slider value p: speeds and slspeed in speed mode, the step size in step mode.
    void Change_Jog_Speed(int p);
    void Change_Jog_Speed() { Change_Jog_Speed(slider_); }
    // The mode switch: stepChecked is tchPchBtn's state.
    void Teach_spdradiobutton_clicked(bool stepChecked);
    JogTab tab() const { return tab_.load(); }
    // A tab change as the teaching screen reports it (Teach_coordinate_changed, mode 1).
    void setTab(JogTab t);
    bool jogTabShown() const;
    int sliderValue() const { return slider_; }
    int speedPercent() const { return percent_; }

    // The jog's part of Teach_coordinate_changed (pair 1, `tab` the tab shown, `mode` 0 from
    // a coordinate radio, 1 from a tab change) and of Teach_coordinate_changed_2 (pair 2).
    void Teach_coordinate_changed(int mode, CoordKind kind, JogTab tab);
    void Teach_coordinate_changed_2(CoordKind kind);

    // Linear/PTP: a click on tchLnrBtn (pair 1) or tchLnrBtn_2 (pair 2).
    void Teach_dialradiobutton_clicked_check();
    void Teach_dialradiobutton_clicked_2_check() { Teach_dialradiobutton_clicked_check(); }
    // A click on a PTP button or the silent re-sync; linear: what the clicked pair shows.
    void Teach_dialradiobutton_clicked(bool linear);
    void Teach_dialradiobutton_clicked_2(bool linear) { Teach_dialradiobutton_clicked(linear); }
    // Teach_Activate_Moveto_RadioBtn and Teach_Deactivate_RadioBtn(_2); pairLinear is what
    // the pair that forbids shows.
    void Teach_Activate_Moveto_RadioBtn();
    void Teach_Deactivate_RadioBtn(bool pairLinear);
    bool linearAllowed() const { return linearAllowed_; }
    void activateAsyncm();

    // --- position and history ---
    // Reads the pose and the joints; false when a reading failed (nothing is kept then).
    bool get_position();
    void set_jog_History(const std::string& a, const std::string& b, const std::string& c);

    // --- the jog buttons' presses (main thread) ---
    // One of the 40 handlers: kind "linear" or "joint", sign, axis ("X".."Aux4", "J1".."J8");
    // `tool`: Tch_Select_Tool shows something other than "No Tool".
    void jogPressed(const std::string& kind, int sign, const std::string& axis, bool tool);
    void Teach_jog_ready(const std::vector<double>& d, int motionMode, bool tool);
    void Teach_jog_released();
    // The press ended without its release: stops as the release does, without its history.
    void releaseLost(PressEnd why);
    // The screen still holds the press (every hold-to-run control's confirmation).
    void confirmPress();
    bool jogRunning() const;

    // --- the threads' passes (tests without threads run them by hand) ---
    // One pass of the motion thread: the live press's work and the disarm clock. The time
    // until the next pass is needed, or none when nothing is held or armed.
    std::optional<std::chrono::milliseconds> motionPass();
    void watchPass() { press.watchPass(); }
    // Passes the motion thread made so far (it sleeps while nothing is held or armed).
    unsigned long long motionPasses() const { return passes_.load(); }
    // One pass of the continuous jog: the permission at its start, then the queue's length
    // and the next segment.
    void rbmotion();

    // --- the owned state (Part names) ---
    std::atomic<double> move_cp_spd{40.0};
    std::atomic<double> move_pose_spd{kDefaultPoseSpeed};
    std::atomic<double> jnt_spd{2.0};
    std::atomic<double> jog_cp_spd{20.0};
    std::atomic<double> jog_cp_spd_rot{0.02};
    std::atomic<bool> pitch_mode{false};
    bool last_pitch_mode = false;
    StepSizes steps;

    std::atomic<int> jog_mode{MODE_IDLE};
    std::atomic<int> mode{MODE_CPMOVE};
    std::atomic<int> last_mode{MODE_CPMOVE};
    std::atomic<int> flag_jog{JOG_FIRST};
    std::atomic<int> jog_cnt{0};
    // 1: the jog does not hold the controller's permission; 0: it holds it.
    std::atomic<int> permission_flag{1};
    Interlock thread_flag;
    std::vector<double> jogpos = std::vector<double>(6, 0.0);
    std::vector<double> jogposx = std::vector<double>(10, 0.0);
    std::vector<double> jogjnt = std::vector<double>(6, 0.0);
    std::vector<double> jogjntx = std::vector<double>(8, 0.0);
    JogStart start;  // curpos/curposx and curjnt/curjntx as the engine uses them

    std::atomic<int> moveto_mode{MOVETO_HND};
    int last_radiobtn = 1;  // 0 Linear, 1 PTP
    std::atomic<bool> linear_move_without_aux{false};
    std::array<std::array<double, 6>, 9> tool_offset{};

    Permission permission;
    TargetList list;
    TwoStageButtons buttons;
    MoveTo moves;
    PathCheck path;

    // --- used by the moves and the path check ---
    std::shared_ptr<Robot> channel() const;
    // Begins a press of kind `m` (ending the one live, as another press would); its number,
    // also written to `number` before the motion thread is woken.
    unsigned long long beginPress(Motion m, std::atomic<unsigned long long>* number = nullptr);
    // The press of `t` has begun and is over (a pass may run between the state's change and
    // the press's begin()).
    bool pressOver(const Interlock::Ticket& t) const;
    // Wakes the motion thread (a press began, a button was armed).
    void wake();
    // Posts status and history of a motion thread (any thread).
    MoveView& moveView() { return movePort_; }
    JogPanel& panel() { return jogPort_; }
    // abortm with the permission, for a move that never began its press; any thread.
    void abortWithPermission(const char* what);
    // The stop action of a move's or a path check's press: abortm, with the permission while
    // the press's connection stands (a connection that went took the motion with it, and a
    // new one gets no permission for that press); any thread.
    void abortForPress(const char* what);

  private:
    struct JogPress {
        JogCase c;
        std::vector<double> d;
        JogStart s;
        unsigned long long number = 0;
        bool step = false;
        // The motion thread's progress: the permission taken (on `session`), stopped.
        bool started = false;
        bool stopped = true;
        unsigned session = 0;
    };

    void stopPress(PressEnd why, unsigned long long number);
    void setKind(unsigned long long number, Motion m);
    Motion kindOf(unsigned long long number) const;
    void stepMove(const std::vector<double>& d, const JogCase& c);
    // The jog's stop once its press ended: abortm, the permission back (motion thread).
    void finishJog();
    void sendSegment(Robot& rb, const JogPress& p);
    void stopFromThread(const std::string& status, PressEnd why);
    void stepPass();
    void run();
    static long long nowMs();

    std::atomic<JogTab> tab_{JogTab::XY};
    int slider_ = 40;
    int percent_ = 40;
    bool linearAllowed_ = false;

    // Held to check the press and send a segment, and to end the press with the abort: no
    // segment follows the abort that ended its jog.
    std::mutex send_;
    JogPress jog_;  // under send_
    std::mutex finish_;
    int queueFailures_ = 0;   // motion thread only
    long long nextTick_ = 0;  // the disarm clock's next tick, motion thread only
    // The kind of the last presses, by number: a stop that runs late acts on its own press.
    std::array<std::atomic<Motion>, 4> kinds_{};

    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
    bool woken_ = false;
    std::atomic<bool> quit_{false};
    std::atomic<unsigned long long> passes_{0};
    OwnedWorker thread_;

  public:
    // The one press of every hold-to-run motion control. Last: its watch thread ends first.
    Hold press;
};

}  // namespace pendant
