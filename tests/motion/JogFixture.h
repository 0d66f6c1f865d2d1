/*
 * Lets a test run jog code against a loopback server and judge it by two ordered logs: the strings
 * recorded for the view's calls and the JSON requests the server received. A request passes
 * through one answer function, which first spends the scripted faults set for its command and
 * otherwise replies with success. The fault counters are atomic, so a test can change them during
 * a run; the readings are plain fields and have no such protection. The shared motion state has to
 * be put into a known condition before a press, because the view and the server do not touch it.
 */
#pragma once

// A recording jog view and a scripted controller (a TestServer) for the jog tests: the
// server answers position queries with a fixed reading, the queue query with a settable
// length, and keeps every request as the journal the tests read.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "controller/Robot.h"
#include "motion/JogPanel.h"
#include "motion/MotionState.h"
#include "tests/controller/TestServer.h"

namespace pendant::test {

// Each call is flattened to "prefix:text", so a test can match it whole with has or by its start
// with last. The lock allows recording on one thread while another reads.
class RecordingView : public JogPanel {
  public:
    void status(const std::string& t) override { add("status:" + t); }
    void covers(bool shown) override { add(shown ? "covers:on" : "covers:off"); }
    void alarm() override { add("alarm"); }
    void history(const std::string& e) override { add("history:" + e); }
    void errorBox(const std::string& t) override { add("ERR!:" + t); }
    // For example, slider(0, 100, 10, 50) is stored as "slider:0-100/10=50".
    void slider(int lo, int hi, int page, int value) override {
        add("slider:" + std::to_string(lo) + "-" + std::to_string(hi) + "/" + std::to_string(page) +
            "=" + std::to_string(value));
    }
    void pchValue(const std::string& t) override { add("pch:" + t); }
    void stepLook(bool step) override { add(step ? "look:step" : "look:speed"); }
    void stepButtonEnabled(bool on) override { add(on ? "stepButton:on" : "stepButton:off"); }
    void linearChecked(bool linear) override { add(linear ? "linear" : "ptp"); }
    void linearEnabled(bool on) override { add(on ? "linearButtons:on" : "linearButtons:off"); }
    void auxMoveState(const std::string& t) override { add("aux:" + t); }
    // Only the title is recorded; the question's text is dropped. The reply comes from `yes`.
    bool askYesNo(const std::string& title, const std::string&) override {
        add("ask:" + title);
        return yes;
    }
    void showOk(const std::string& title, const std::string&) override { add("ok:" + title); }

    // Returns a copy taken under the lock, so has and last can loop over it while further calls
    // are recorded.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> l(m_);
        return calls_;
    }
    bool has(const std::string& c) const {
        for (const auto& s : calls())
            if (s == c)
                return true;
        return false;
    }
    // Returns what follows the prefix in the latest matching call: after "status:A" and
    // "status:B", last("status:") gives "B". No match and an empty text both give "", so use has
    // to tell them apart.
    std::string last(const std::string& prefix) const {
        std::string r;
        for (const auto& s : calls())
            if (s.rfind(prefix, 0) == 0)
                r = s.substr(prefix.size());
        return r;
    }
    void clear() {
        std::lock_guard<std::mutex> l(m_);
        calls_.clear();
    }
    // Not covered by the lock: set it before running code that may ask.
    bool yes = true;

  private:
    void add(std::string s) {
        std::lock_guard<std::mutex> l(m_);
        calls_.push_back(std::move(s));
    }
    mutable std::mutex m_;
    std::vector<std::string> calls_;
};

// Command ids the jog sends.
enum Cmd {
    kJntmove = 5,
    kCpmove = 7,
    kChangetool = 9,
    kAsyncm = 10,
    kPassm = 11,
    kMark = 13,
    kJmark = 14,
    kSyssts = 19,
    kTrmove = 20,
    kAbortm = 21,
    kSlspeed = 23,
    kAcq = 24,
    kRel = 25,
    kMarkMt = 44,
};

inline bool isSegment(int id) {
    return id == kJntmove || id == kCpmove || id == kTrmove;
}

class FakeController {
  public:
    // The callback uses this object's fields. server_ is declared last, so the fields exist before
    // it starts and outlive it on destruction.
    FakeController() : server_([this](const nlohmann::json& r, int n) { return answer(r, n); }) {}

    // Each call opens a new client. A test that scripts silence can pass a shorter replyTimeout to
    // shorten its wait.
    std::shared_ptr<Robot> connect(double replyTimeout = 5.0) {
        Timeouts t;
        t.connect = 2.0;
        t.reply = replyTimeout;
        auto rb = std::make_shared<Robot>("127.0.0.1", server_.port(), t);
        rb->setConsole([](const std::string&) {});
        rb->open();
        return rb;
    }

    // The journal: every request, parsed.
    std::vector<nlohmann::json> requests() const {
        std::vector<nlohmann::json> r;
        for (const auto& t : server_.requests())
            r.push_back(nlohmann::json::parse(t));
        return r;
    }
    // `from` indexes the whole journal and is usually an earlier count(); past the end, the result
    // is empty. A request without "cmd" counts as 0.
    std::vector<int> ids(size_t from = 0) const {
        std::vector<int> r;
        const auto all = requests();
        for (size_t i = from; i < all.size(); ++i)
            r.push_back(all[i].value("cmd", 0));
        return r;
    }
    size_t count() const { return server_.requests().size(); }
    int countOf(int id, size_t from = 0) const {
        int n = 0;
        for (int i : ids(from))
            n += i == id;
        return n;
    }
    int connections() const { return server_.connections(); }

    // Polls until `done` or about 3 s have passed.
    static bool waitFor(const std::function<bool()>& done, int ms = 3000) {
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with ms at 0. It runs on the caller's thread.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Pose reading in wire units (m, rad).
    std::vector<double> pose{0.1, 0.0, 0.3, 0.0, 0.0, 3.141592653589793};
    int posture = 5;
    int flag = 1;
    // Replies use the first six, or all eight with longReplies, so keep eight entries here.
    std::vector<double> joints{10, 20, 30, 40, 50, 60, 70, 80};
    bool longReplies = false;
    std::atomic<int> queue{0};
    std::atomic<int> failQueries{0};     // the next N queue queries are refused
    std::atomic<int> silentQueries{0};   // the next N get no reply
    std::atomic<int> refuseSegments{0};  // the next N segments get [false, 3, 12]
    std::atomic<int> silentSegments{0};  // the next N segments get no reply
    std::atomic<int> closeOnQuery{0};    // the N-th queue query from now closes the connection
    std::atomic<int> refusePermission{0};
    std::atomic<int> delaySegmentMs{0};  // the answer of every segment waits this long

  private:
    Answer answer(const nlohmann::json& r, int) {
        const int id = r.value("cmd", 0);
        using J = nlohmann::json;
        switch (id) {
            case 30:
                return Answer::reply(30, {true, 0, 8});
            case kAcq:
                // With refusePermission at 2, two requests are refused and the third is granted.
                if (refusePermission > 0) {
                    --refusePermission;
                    return Answer::reply(id, {false, 3, 18});
                }
                return Answer::reply(id, {true});
            case kSyssts:
                // Counted before the other faults, so silent and refused queries count too. At 3,
                // two queries pass on to the checks below and the third closes the connection.
                if (closeOnQuery > 0 && --closeOnQuery == 0)
                    return Answer::close();
                // Silence is spent before refusal: with both counters at 1, the first query gets
                // no reply, the second is refused and the third gets the length.
                if (silentQueries > 0) {
                    --silentQueries;
                    return Answer::silence();
                }
                if (failQueries > 0) {
                    --failQueries;
                    return Answer::reply(id, {false, 3, 1});
                }
                return Answer::reply(id, {true, queue.load()});
            case kMarkMt:
            case 13: {
                // The array holds the success flag, six pose values, posture and flag, 9 in all.
                // kMarkMt adds three zeros, making 12, and longReplies adds four more to either
                // form.
                J out = J::array({true});
                for (double v : pose)
                    out.push_back(v);
                out.push_back(posture);
                out.push_back(flag);
                if (id == kMarkMt)
                    for (int v : {0, 0, 0})
                        out.push_back(v);
                if (longReplies)
                    for (double v : {1.0, 2.0, 3.0, 4.0})
                        out.push_back(v);
                return Answer::reply(id, out);
            }
            case kJmark: {
                J out = J::array({true});
                for (size_t i = 0; i < (longReplies ? 8u : 6u); ++i)
                    out.push_back(joints[i]);
                return Answer::reply(id, out);
            }
            default:
                break;
        }
        if (isSegment(id)) {
            // A delay takes precedence: while it is set, the silence and refusal counters are
            // neither consulted nor spent.
            if (delaySegmentMs > 0)
                return Answer::reply(id, {true}, delaySegmentMs.load());
            if (silentSegments > 0) {
                --silentSegments;
                return Answer::silence();
            }
            if (refuseSegments > 0) {
                --refuseSegments;
                return Answer::reply(id, {false, 3, 12});
            }
        }
        // Every command without a case of its own is accepted, as is a segment with no fault
        // pending.
        return Answer::reply(id, {true});
    }

    TestServer server_;
};

// The motion state as a model's poller would leave it.
inline void setModel(const std::string& code, bool aux) {
    // This state is not owned by the test, so values left by an earlier one would carry over if
    // they were not set again here.
    MotionState& ms = motionState();
    ms.setModelname(code);
    ms.use_aux = aux;
    ms.tp_jog_setting = false;
    ms.xyz_val = 2.0;
    ms.rot_val = 0.5;
    ms.jnt_val = 0.2;
    ms.ret_singular = true;
    ms.near_singular = true;
    ms.ret_spdlimit = true;
    ms.ret_anglimit = true;
    ms.ret_moving = false;
    ms.ret_jnt_moving = false;
    ms.pitch_disabled = false;
}

}  // namespace pendant::test
