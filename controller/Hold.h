#pragma once

// One press of a hold-to-run control as its engine sees it: begun by the press, confirmed by
// the screen while the control is held, ended once and for good. Whatever ends it (the
// release, a lost press the screen reports, the screen silent past the deadline, the
// connection the press runs on replaced, the controller not answering within the deadline,
// the link lost) runs the engine's stop action exactly once, on the thread that ended it.
// A confirmation that comes late, a reconnected channel or an answer after a stall never
// revives a press: only begin() starts the next one.
//
// Each Hold has a watch thread of its own that sleeps while no press is live and, while one
// is, checks the deadlines every kHoldPollMs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "base/Worker.h"

namespace pendant {

class Robot;

// Every way a press ends.
enum class PressEnd {
    Released,             // the control's own release
    NotDown,              // the control let go without a release signal
    Disabled,             // the control or a parent disabled
    Hidden,               // the control, its page or its tab hidden
    BoxOrDialog,          // another window (box, dialog, pop-up) shown
    Focus,                // the keyboard focus moved elsewhere
    WindowDeactivated,    // the control's window no longer active
    ApplicationInactive,  // the application no longer active
    TouchCancelled,       // the system cancelled the touch
    WindowClosed,         // the control's window closed, or the screen went away
    AnotherPress,         // another hold-to-run control pressed
    ScreenSilent,         // no confirmation within the deadline
    ConnectionCut,        // the connection the press runs on closed or replaced
    LinkLost,             // the link watcher found the controller gone
    ControllerStall,      // the controller did not answer within the deadline
    Refused,              // the controller refused a command of the press
    Failed,               // a command of the press failed otherwise
    Done,                 // the motion is complete (a step); nothing to stop
};
const char* pressEndText(PressEnd why);
// Ends of the press that the screen reports (the control side), as opposed to the engine's.
bool screenEnd(PressEnd why);

inline constexpr std::chrono::milliseconds kHoldDeadline{100};
inline constexpr std::chrono::milliseconds kHoldPollMs{20};

class Hold {
  public:
    using Clock = std::chrono::steady_clock;
    using Channel = std::function<std::shared_ptr<Robot>()>;

    // `stop` runs once per ended press (not for a press ended by Done, which has nothing to
    // stop) with the press's number, on the ending thread and outside every lock of the Hold.
    // `channel`, when set, is watched: its absence, a replaced connection and an unanswered request
    // end the press. `thread`: false leaves the checks to watchPass() (tests).
    Hold(std::function<void(PressEnd, unsigned long long)> stop, Channel channel = {},
         bool thread = true);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // A new press, confirmed now; its number. The previous press must have ended.
    unsigned long long begin();
    // Waits until the stop of an ended press, running on another thread, is done: the next
    // press begins only after the last one's abort.
    void settle();
    // The press's commands go out on this connection (Robot::session()) only.
    void pin(unsigned session);
    std::optional<unsigned> session() const;

    // The screen still holds the control. A confirmation later than the deadline ends the
    // press (ScreenSilent) instead; false when the press is not (or no longer) live.
    bool confirm();
    // Ends the live press for good; false when none was live.
    bool end(PressEnd why);

    bool live() const;
    // Whether press `number` (of begin()) is the live one and confirmed within the deadline:
    // what a motion command is sent under.
    bool liveAs(unsigned long long number) const;
    unsigned long long number() const;
    std::optional<PressEnd> endedBy() const;

    // One check of the deadlines and the channel; the thread runs it.
    void watchPass();
    // Checks made so far (the watch sleeps while no press is live).
    unsigned long long watchPasses() const { return passes_.load(); }

  private:
    void run();
    // end() in two halves: the press marked ended (its number, or none when none was live),
    // then its stop.
    std::optional<unsigned long long> claim(PressEnd why);
    void runStop(PressEnd why, unsigned long long number);

    std::function<void(PressEnd, unsigned long long)> stop_;
    Channel channel_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool live_ = false;
    bool quit_ = false;
    int stopping_ = 0;  // stops running now
    unsigned long long number_ = 0;
    Clock::time_point confirmedAt_{};
    std::optional<unsigned> session_;
    std::optional<PressEnd> endedBy_;
    std::atomic<unsigned long long> passes_{0};
    OwnedWorker thread_;
};

// Ends every live press of the process, their stop actions running on the caller: the link
// watcher does this before it retires the command channel.
void endAllHolds(PressEnd why);

}  // namespace pendant
