#pragma once

// The jog controller `jog`: speeds, step sizes, the Linear/PTP choice, the position reading
// and the continuous jog engine with its three threads (jog, path check, button reset). It
// knows no widget: the teaching page's screen (ui/JogScreen) wires the buttons to it and
// applies its JogPanel calls.
//
// Hold-to-run: a running jog feeds segments only while the press is confirmed at least every
// kDeadManMs (confirmPress); the release, a lost press (releaseLost) and every stop of the
// engine itself set STOP and send abortm under the same lock under which the jog thread
// checks STOP and sends a segment, so no segment follows the abort that ended its jog.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "motion/JogPanel.h"
#include "motion/JogSegments.h"
#include "motion/MotionState.h"

namespace pendant {

class Robot;
class Results;

// The teaching page's tabs as the jog controller tells them apart.
enum class JogTab { XY, Joint, Aux, MoveTo, PathCheck };

struct JogOptions {
    // The command channel (the motion state's `rb` by default).
    std::function<std::shared_ptr<Robot>()> channel;
    // Starts the three threads; tests may drive rbmotion() by hand instead.
    bool threads = true;
    // Between refused permission requests at construction.
    std::function<void()> permissionPause;
};

inline constexpr int kDeadManMs = 100;
inline constexpr int kQueueFailuresToStop = 3;
inline constexpr int kJogQueueLimit = 4;

class jog {
  public:
    // Takes the permission (retried once a second), sets asynchronous and pass motion, tool
    // 0 and the speed setting, gives the permission back and starts the threads.
    jog(JogPanel& view, JogOptions options = {});
    // Stops and joins the threads and closes the channel.
    ~jog();
    jog(const jog&) = delete;
    jog& operator=(const jog&) = delete;

    // --- speeds, steps and modes (main thread) ---
    // Slider value p: speeds and slspeed in speed mode, the step size in step mode.
    void Change_Jog_Speed(int p);
    void Change_Jog_Speed() { Change_Jog_Speed(slider_); }
    // The mode switch: stepChecked is tchPchBtn's state.
    void Teach_spdradiobutton_clicked(bool stepChecked);
    void setTab(JogTab t);
    JogTab tab() const { return tab_.load(); }
    bool jogTabShown() const;
    int sliderValue() const { return slider_; }
    int speedPercent() const { return percent_; }

    // Linear/PTP: a click on tchLnrBtn (pair 1) or tchLnrBtn_2 (pair 2).
    void Teach_dialradiobutton_clicked_check();
    void Teach_dialradiobutton_clicked_2_check() { Teach_dialradiobutton_clicked_check(); }
    // A click on a PTP button or the silent re-sync; linear: what the clicked pair shows.
    void Teach_dialradiobutton_clicked(bool linear);
    void Teach_dialradiobutton_clicked_2(bool linear) { Teach_dialradiobutton_clicked(linear); }
    void activateAsyncm();

    // --- position and history ---
    // Reads the pose and the joints; false when a reading failed (nothing is kept then).
    bool get_position();
    void set_jog_History(const std::string& a, const std::string& b, const std::string& c);

    // --- the engine (main thread) ---
    // One of the 40 handlers: kind "linear" or "joint", sign, axis ("X".."Aux4", "J1".."J8");
    // `tool`: Tch_Select_Tool shows something other than "No Tool".
    void jogPressed(const std::string& kind, int sign, const std::string& axis, bool tool);
    void Teach_jog_ready(const std::vector<double>& d, int motionMode, bool tool);
    void Teach_jog_released();
    // The press ended without a release (button disabled or hidden, a box opened, focus or
    // page lost, touch cancelled, window closed): stops as the release does and logs why.
    void releaseLost(const std::string& why);
    // The screen still sees the button held (the dead-man's confirmation).
    void confirmPress();
    bool jogRunning() const { return !STOP.load(); }

    // --- the jog thread ---
    // One pass of the jog thread: the covers, then rbmotion.
    void jogPass();
    void rbmotion();

    // --- fields (Part names); the atomics are shared with the threads ---
    std::atomic<double> move_cp_spd{40.0};  // read by the path-check thread
    double move_pose_spd = 16.0;
    std::atomic<double> jnt_spd{2.0};
    std::atomic<double> jog_cp_spd{20.0};
    std::atomic<double> jog_cp_spd_rot{0.02};
    std::atomic<bool> pitch_mode{false};
    bool last_pitch_mode = false;
    StepSizes steps;

    std::atomic<int> jog_mode{MODE_IDLE};
    std::atomic<int> mode{MODE_CPMOVE};
    std::atomic<int> last_mode{MODE_CPMOVE};
    std::atomic<bool> STOP{true};
    std::atomic<int> flag_jog{JOG_FIRST};
    std::atomic<int> jog_cnt{0};
    std::atomic<int> permission_flag{1};
    std::atomic<int> thread_flag{-1};
    std::vector<double> jogpos = std::vector<double>(6, 0.0);
    std::vector<double> jogposx = std::vector<double>(10, 0.0);
    std::vector<double> jogjnt = std::vector<double>(6, 0.0);
    std::vector<double> jogjntx = std::vector<double>(8, 0.0);
    JogStart start;  // curpos/curposx and curjnt/curjntx as the engine uses them

    std::atomic<int> moveto_mode{MOVETO_HND};
    std::atomic<bool> linear_move_without_aux{false};
    std::array<std::array<double, 6>, 9> tool_offset{};
    std::atomic<int> wait_flag{0};
    std::array<std::atomic<int>, 5> button_cnt{};

  private:
    struct Press {
        JogCase c;
        std::vector<double> d;
        JogStart s;
        long long id = 0;
    };

    std::shared_ptr<Robot> channel() const;
    // STOP, then abortm under the send lock; `why` goes to the log when not empty.
    void abortJog(const std::string& why);
    void stopFromThread(const std::string& status, const std::string& why);
    void stepMove(const std::vector<double>& d, const JogCase& c);
    void sendSegment(Robot& rb);
    void pathCheckPass();    // body with the path check
    void buttonResetPass();  // body with the two-stage buttons
    void loop(int periodMs, void (jog::*pass)());
    static long long nowMs();

    JogPanel& view_;
    JogOptions options_;
    std::atomic<JogTab> tab_{JogTab::XY};
    int slider_ = 40;
    int percent_ = 40;

    // Held to check STOP and send a segment, and to set STOP and send the abort.
    std::mutex send_;
    Press press_;  // written by the press under send_
    std::atomic<long long> pressId_{0};
    std::atomic<long long> confirmedAt_{0};
    std::atomic<unsigned> permissionSession_{0};
    int queueFailures_ = 0;  // jog thread only

    void startThread(const char* name, int periodMs, void (jog::*pass)());
    std::atomic<bool> quit_{false};
    std::mutex threadsMutex_;
    std::condition_variable threadsDone_;
    int threads_ = 0;
};

}  // namespace pendant
