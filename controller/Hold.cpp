/*
 * Guards a press and runs its stop action when it ends, at most once per press however many
 * threads try to end it. begin starts a numbered press, confirm must keep renewing it within
 * kHoldDeadline, and end or the watch thread closes it. Each end goes through claim, which settles
 * under m_ who came first, and then runStop, which calls the action without that lock. The watch
 * also checks the link, the pinned session and the age of an unanswered request. A process-wide
 * registry lets endAllHolds reach every object.
 */
#include "controller/Hold.h"

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "controller/Robot.h"

namespace pendant {

namespace {

// The pointers are not owned: the constructor of Hold adds its object and the destructor takes it
// out.
struct Registry {
    std::mutex m;
    std::vector<Hold*> holds;
};

Registry& registry() {
    // Never destroyed: holds of objects that outlive main() may still unregister.
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

const char* pressEndText(PressEnd why) {
    switch (why) {
        case PressEnd::Released:
            return "released";
        case PressEnd::NotDown:
            return "the control let go without a release";
        case PressEnd::Disabled:
            return "the control was disabled";
        case PressEnd::Hidden:
            return "the control, its page or its tab was hidden";
        case PressEnd::BoxOrDialog:
            return "a box or dialog opened";
        case PressEnd::Focus:
            return "the focus moved elsewhere";
        case PressEnd::WindowDeactivated:
            return "the window was deactivated";
        case PressEnd::ApplicationInactive:
            return "the application is no longer active";
        case PressEnd::TouchCancelled:
            return "the touch was cancelled";
        case PressEnd::WindowClosed:
            return "the window closed";
        case PressEnd::AnotherPress:
            return "another control was pressed";
        case PressEnd::ScreenSilent:
            return "the screen did not confirm the press within 100 ms";
        case PressEnd::ConnectionCut:
            return "the command connection was cut";
        case PressEnd::LinkLost:
            return "the link to the controller was lost";
        case PressEnd::ControllerStall:
            return "the controller did not answer within 100 ms";
        case PressEnd::Refused:
            return "the controller refused a command";
        case PressEnd::Failed:
            return "a command failed";
        case PressEnd::Done:
            return "the motion is complete";
    }
    return "?";
}

// Separates ends that come from the control, window or user from those found by the watch, the
// connection or the motion. A new PressEnd value counts as the former unless it is listed here.
bool screenEnd(PressEnd why) {
    switch (why) {
        case PressEnd::ScreenSilent:
        case PressEnd::ConnectionCut:
        case PressEnd::LinkLost:
        case PressEnd::ControllerStall:
        case PressEnd::Refused:
        case PressEnd::Failed:
        case PressEnd::Done:
            return false;
        default:
            return true;
    }
}

Hold::Hold(std::function<void(PressEnd, unsigned long long)> stop, Channel channel, bool thread)
    : stop_(std::move(stop)), channel_(std::move(channel)) {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> g(r.m);
        r.holds.push_back(this);
    }
    if (thread)
        thread_ = OwnedWorker("hold watch", [this] { run(); });
}

Hold::~Hold() {
    {
        // Unregistering comes first and waits for a running endAllHolds, so that it cannot call
        // into an object half destroyed.
        Registry& r = registry();
        std::lock_guard<std::mutex> g(r.m);
        r.holds.erase(std::remove(r.holds.begin(), r.holds.end(), this), r.holds.end());
    }
    {
        std::lock_guard<std::mutex> g(m_);
        quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

// The press counts as confirmed from its start, so the first confirm has a full kHoldDeadline. The
// notify wakes the watch thread, which sleeps while no press is live.
unsigned long long Hold::begin() {
    unsigned long long n = 0;
    {
        std::lock_guard<std::mutex> g(m_);
        live_ = true;
        n = ++number_;
        confirmedAt_ = Clock::now();
        session_.reset();
        endedBy_.reset();
    }
    cv_.notify_all();
    return n;
}

void Hold::pin(unsigned session) {
    std::lock_guard<std::mutex> g(m_);
    // A pin that arrives after the end is dropped.
    if (live_)
        session_ = session;
}

std::optional<unsigned> Hold::session() const {
    std::lock_guard<std::mutex> g(m_);
    return session_;
}

bool Hold::confirm() {
    {
        std::lock_guard<std::mutex> g(m_);
        if (!live_)
            return false;
        const Clock::time_point now = Clock::now();
        // A confirmation exactly at the deadline still counts. A later one cannot revive the press
        // but ends it, even if the watch has not noticed the silence yet.
        if (now - confirmedAt_ <= kHoldDeadline) {
            confirmedAt_ = now;
            return true;
        }
    }
    // Called after the lock is released, because claim takes m_ again and the mutex is not
    // recursive.
    end(PressEnd::ScreenSilent);
    return false;
}

// True only for the caller whose reason was taken; later callers get false and run no stop.
bool Hold::end(PressEnd why) {
    const auto n = claim(why);
    if (!n)
        return false;
    runStop(why, *n);
    return true;
}

std::optional<unsigned long long> Hold::claim(PressEnd why) {
    unsigned long long n = 0;
    {
        std::lock_guard<std::mutex> g(m_);
        if (!live_)
            return std::nullopt;
        live_ = false;
        endedBy_ = why;
        n = number_;
        // Raised under the same lock that clears live_, so settle cannot see an ended press whose
        // stop has not been counted yet.
        ++stopping_;
    }
    cv_.notify_all();
    return n;
}

// Runs without m_, so the stop action may query this object. It gets the press number because a
// new press can begin meanwhile. Done needs no stop, as the motion is already complete.
void Hold::runStop(PressEnd why, unsigned long long n) {
    if (why != PressEnd::Released && why != PressEnd::Done)
        LOG_WARNING("press ended: {}", pressEndText(why));
    if (why != PressEnd::Done && stop_)
        stop_(why, n);
    {
        std::lock_guard<std::mutex> g(m_);
        --stopping_;
    }
    cv_.notify_all();
}

// Waits until every claimed stop has finished, so that an old stop does not hit the next press.
// Called from inside a stop action, it would wait for itself until the time-out.
void Hold::settle() {
    std::unique_lock<std::mutex> g(m_);
    // Bounded: a stop is a few requests with bounded answers; never wait on one for good.
    if (!cv_.wait_for(g, std::chrono::seconds(2), [this] { return stopping_ == 0; }))
        LOG_WARNING("press: the last stop is still running; the next press goes on");
}

bool Hold::live() const {
    std::lock_guard<std::mutex> g(m_);
    return live_;
}

// The number ties a motion to its own press: work started for press 4 gets false once press 5 has
// begun, although a press is live.
bool Hold::liveAs(unsigned long long number) const {
    std::lock_guard<std::mutex> g(m_);
    // A press whose confirmation is older than the deadline is over even before the watch
    // has ended it: after the whole process was frozen, the motion thread may wake first.
    return live_ && number_ == number && Clock::now() - confirmedAt_ <= kHoldDeadline;
}

unsigned long long Hold::number() const {
    std::lock_guard<std::mutex> g(m_);
    return number_;
}

std::optional<PressEnd> Hold::endedBy() const {
    std::lock_guard<std::mutex> g(m_);
    return endedBy_;
}

// Copies the state under m_ and then checks without it, since the channel and the stop action may
// take long. Silence is checked first because it needs no connection.
void Hold::watchPass() {
    ++passes_;
    std::optional<unsigned> pinned;
    bool silent = false;
    {
        std::lock_guard<std::mutex> g(m_);
        if (!live_)
            return;
        silent = Clock::now() - confirmedAt_ > kHoldDeadline;
        pinned = session_;
    }
    if (silent) {
        end(PressEnd::ScreenSilent);
        return;
    }
    if (!channel_)
        return;
    const std::shared_ptr<Robot> rb = channel_();
    if (!rb) {
        end(PressEnd::LinkLost);
        return;
    }
    // A different session means the connection was replaced since the pin: pinned to 3 and now 4,
    // the press must not carry on over the new one.
    if (pinned && rb->session() != *pinned) {
        end(PressEnd::ConnectionCut);
        return;
    }
    if (rb->waitingFor() > kHoldDeadline) {
        // The press ends as stalled before anything else can end it: the cut below makes
        // the waiting request fail as a closed connection. The stop action needs the channel
        // the unanswered request holds: cut it before the stop, so that the request ends now
        // and its late answer is never read.
        const auto n = claim(PressEnd::ControllerStall);
        // Another end came first and its stop may be using the channel, so the channel is not cut
        // here.
        if (!n)
            return;
        rb->abandon();
        runStop(PressEnd::ControllerStall, *n);
    }
}

// Holds m_ except during watchPass, which locks it itself. State may change in that gap, hence the
// second look at live_ and quit_ before sleeping.
void Hold::run() {
    std::unique_lock<std::mutex> g(m_);
    while (!quit_) {
        cv_.wait(g, [this] { return quit_ || live_; });
        if (quit_)
            break;
        g.unlock();
        watchPass();
        g.lock();
        if (!live_ || quit_)
            continue;
        // Wakes at the poll interval or just after the confirmation expires, whichever is sooner.
        // The extra millisecond matters because watchPass tests for strictly more than
        // kHoldDeadline; waking exactly on it would find the press still valid.
        const Clock::time_point next =
            std::min(confirmedAt_ + kHoldDeadline + std::chrono::milliseconds(1),
                     Clock::now() + kHoldPollMs);
        // confirm does not notify, so a renewed press only means that this wake-up finds nothing
        // to end.
        cv_.wait_until(g, next, [this] { return quit_ || !live_; });
    }
}

// The registry stays locked while the stops run one after another, so a stop action must not
// create or destroy a Hold: that would lock the same mutex again.
void endAllHolds(PressEnd why) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.m);
    for (Hold* h : r.holds)
        h->end(why);
}

}  // namespace pendant
