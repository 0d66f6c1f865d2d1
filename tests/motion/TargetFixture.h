/*
 * Lets a motion test run a real Robot against a local server and inspect both ends: the requests
 * on the wire and the calls on the view. A test sets the reading and the scripted replies, calls
 * connect(), drives the motion code, then reads the two journals. Requests are never cleared, so a
 * test takes count() as a mark and passes it as `from` to see only later traffic. The view and the
 * controller each guard their journal or reading with their own mutex, because calls and queries
 * may arrive on other threads than the test's.
 */
#pragma once

// A recording move view and a scripted controller for the move-to and path-check tests: the
// server answers position queries with a settable reading (pendant units, converted to the
// wire's), conversions with settable replies, the queue query with a settable length, and
// keeps every request as the journal the tests read.

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "motion/MoveView.h"
#include "tests/controller/TestServer.h"

namespace pendant::test {

// Each call becomes one string of the form prefix:text, so a test can check both that a call came
// and where it stood in the order. What showJoints and showPose display is written back into
// `fields`, so the next targetFields() returns it.
class RecordingMoveView : public MoveView {
  public:
    void status(const std::string& t) override { add("status:" + t); }
    void alarm() override { add("alarm"); }
    void history(const std::string& e) override { add("history:" + e); }
    // The button is recorded by its enumerator value, so arming the button with value 0 gives
    // "armed:0" and disarming it gives "idle:0".
    void armed(TwoStage b, bool on) override {
        add(std::string(on ? "armed:" : "idle:") + std::to_string(static_cast<int>(b)));
    }
    void selectRow(int r) override {
        current = r;
        add("row:" + std::to_string(r));
    }
    // Records the same "ok:" form as showOk, so a test cannot tell the two apart in the journal.
    void notice(const std::string& t, const std::string& x) override { add("ok:" + t + "/" + x); }
    TargetFields targetFields() override {
        std::lock_guard<std::mutex> l(m_);
        return fields;
    }
    void errorBox(const std::string& t) override { add("ERR!:" + t); }
    void showOk(const std::string& t, const std::string& x) override { add("ok:" + t + "/" + x); }
    // Only the title is kept, the question text is dropped. The answer is whatever `yes` holds at
    // that moment.
    bool askYesNo(const std::string& title, const std::string&) override {
        add("ask:" + title);
        return yes;
    }
    // Fields from n upwards keep their old text, and n must not exceed 8. std::to_string writes
    // six decimals, so 10 becomes "10.000000".
    void showJoints(const std::array<double, 8>& j, int n) override {
        std::lock_guard<std::mutex> l(m_);
        for (int i = 0; i < n; ++i)
            fields.joints[i] = std::to_string(j[i]);
        // Pushed directly because add() would lock m_ a second time, and std::mutex is not
        // recursive.
        calls_.push_back("joints");
    }
    void showPose(const std::array<double, 6>& p, int posture, int flag, long long counter,
                  const std::array<double, 4>& a, bool aux8) override {
        std::lock_guard<std::mutex> l(m_);
        for (int i = 0; i < 6; ++i)
            fields.pose[i] = std::to_string(p[i]);
        fields.posture = std::to_string(posture);
        char buf[32];
        // Zero-padded to six upper-case digits: 1 gives "0x000001". Even sixteen digits with the
        // prefix fit in the buffer.
        std::snprintf(buf, sizeof buf, "0x%06llX", counter);
        fields.counter = buf;
        // Without the auxiliary axes, rbcoord and the aux texts stay as the test or an earlier
        // call left them.
        if (aux8) {
            fields.rbcoord = std::to_string(flag);
            for (int i = 0; i < 4; ++i)
                fields.aux[i] = std::to_string(a[i]);
        }
        calls_.push_back("pose");
    }
    void rollback() override { add("rollback"); }
    void pathPage() override { add("pathPage"); }
    int currentRow() override { return current; }

    // Returns a copy, so has(), hasPrefix() and last() can walk it without holding the lock while
    // other threads append.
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
    bool hasPrefix(const std::string& p) const {
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test.
        for (const auto& s : calls())
            if (s.rfind(p, 0) == 0)
                return true;
        return false;
    }
    // Gives the text after the prefix in the newest matching call. An empty result means either no
    // match or an empty text; hasPrefix() tells them apart.
    std::string last(const std::string& prefix) const {
        std::string r;
        for (const auto& s : calls())
            if (s.rfind(prefix, 0) == 0)
                r = s.substr(prefix.size());
        return r;
    }
    // Empties the journal only; `fields`, `yes` and `current` keep their values.
    void clear() {
        std::lock_guard<std::mutex> l(m_);
        calls_.clear();
    }

    TargetFields fields;
    bool yes = true;
    std::atomic<int> current{-1};

  private:
    // Takes the lock itself, so it must not be called with m_ already held.
    void add(std::string s) {
        std::lock_guard<std::mutex> l(m_);
        calls_.push_back(std::move(s));
    }
    mutable std::mutex m_;
    std::vector<std::string> calls_;
};

// The values of "cmd" in a request. answer() switches on them, so they must equal the numbers
// Robot sends.
enum Cmd {
    kJntmove = 5,
    kCpmove = 7,
    kAsyncm = 10,
    kMark = 13,
    kJmark = 14,
    kSyssts = 19,
    kAbortm = 21,
    kAcq = 24,
    kRel = 25,
    kPtpmoveMt = 43,
    kMarkMt = 44,
    kJ2rMt = 45,
    kR2jMt = 46,
};

inline bool isMove(int id) {
    return id == kJntmove || id == kCpmove || id == kPtpmoveMt;
}

constexpr double kPi = 3.14159265358979323846;

// The params of a request, nested brackets flattened.
inline std::vector<double> flatParams(const nlohmann::json& request) {
    std::vector<double> out;
    // A std::function rather than auto, because the lambda calls itself. Depth-first order keeps
    // the sequence: [[1,2],[3]],4 gives 1,2,3,4. Strings and booleans are skipped.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_array())
            for (const auto& e : j)
                walk(e);
        else if (j.is_number())
            out.push_back(j.get<double>());
    };
    walk(request.value("params", nlohmann::json::array()));
    return out;
}

class FakeController {
  public:
    FakeController() : server_([this](const nlohmann::json& r, int n) { return answer(r, n); }) {}

    // Each call opens a new Robot on the same server, with its console output swallowed to keep
    // the test log quiet.
    std::shared_ptr<Robot> connect() {
        Timeouts t;
        t.connect = 2.0;
        t.reply = 5.0;
        auto rb = std::make_shared<Robot>("127.0.0.1", server_.port(), t);
        rb->setConsole([](const std::string&) {});
        rb->open();
        return rb;
    }

    std::vector<nlohmann::json> requests() const {
        std::vector<nlohmann::json> r;
        for (const auto& t : server_.requests())
            r.push_back(nlohmann::json::parse(t));
        return r;
    }
    // The command numbers in order of arrival, 0 for a request without one. A `from` at or past
    // the end gives an empty list.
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
    // The move requests since `from`.
    std::vector<nlohmann::json> moves(size_t from = 0) const {
        std::vector<nlohmann::json> out;
        const auto all = requests();
        for (size_t i = from; i < all.size(); ++i)
            if (isMove(all[i].value("cmd", 0)))
                out.push_back(all[i]);
        return out;
    }

    // Polls every millisecond and tests the condition before the deadline, so a condition that
    // already holds succeeds even with ms = 0. A timeout returns false, so the caller has to
    // assert the result.
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The reading in pendant units (mm, degrees).
    void setPose(std::array<double, 6> p) {
        std::lock_guard<std::mutex> l(m_);
        pose_ = p;
    }
    void setJoints(std::array<double, 8> j) {
        std::lock_guard<std::mutex> l(m_);
        joints_ = j;
    }
    void setAux(std::array<double, 4> a) {
        std::lock_guard<std::mutex> l(m_);
        aux_ = a;
    }
    // Atomic because a test may change them while the server is answering.
    std::atomic<int> posture{5};
    std::atomic<int> flag{1};
    std::atomic<long long> counter{0};
    std::atomic<bool> auxReplies{false};
    std::atomic<int> queue{0};
    // Counts down: the next that many queue queries are refused, then the normal replies return.
    std::atomic<int> failQueries{0};
    std::atomic<int> refuseMoves{0};  // [false, 3, 12]
    // Replaces the reply of the next conversion (r2j_mt / j2r_mt and x forms).
    std::optional<nlohmann::json> conversionReply;
    // After each accepted move the queue holds this many motions.
    std::atomic<int> queueAfterMove{0};

  private:
    // Holds m_ for the whole reply, so a setPose() in the middle cannot mix two poses in one
    // answer.
    Answer answer(const nlohmann::json& r, int) {
        const int id = r.value("cmd", 0);
        using J = nlohmann::json;
        std::lock_guard<std::mutex> l(m_);
        switch (id) {
            case 30:
                return Answer::reply(30, {true, 0, 8});
            case kSyssts:
                if (failQueries > 0) {
                    --failQueries;
                    return Answer::reply(id, {false, 3, 1});
                }
                return Answer::reply(id, {true, queue.load()});
            case kMarkMt:
            case kJ2rMt:
            case kMark: {
                // Only the conversion takes the scripted reply, and only once; the two position
                // queries pass it by. Otherwise the conversion returns the pose set by the test,
                // whatever joints were sent.
                if (id == kJ2rMt && conversionReply) {
                    J c = *conversionReply;
                    conversionReply.reset();
                    return Answer::reply(id, c);
                }
                J out = J::array({true});
                // Millimetres become metres and degrees become radians: the default reading 100,
                // 0, 300, 0, 0, 180 is sent as 0.1, 0, 0.3, 0, 0, pi.
                for (int i = 0; i < 3; ++i)
                    out.push_back(pose_[i] / 1000.0);
                for (int i = 3; i < 6; ++i)
                    out.push_back(pose_[i] * kPi / 180.0);
                out.push_back(posture.load());
                out.push_back(flag.load());
                // kMark has no counter and no two zeros after it, so the aux values start at
                // element 9 there and at element 12 in the other two, counting the leading true as
                // 0.
                if (id != kMark) {
                    out.push_back(counter.load());
                    out.push_back(0);
                    out.push_back(0);
                }
                if (auxReplies)
                    for (double v : aux_)
                        out.push_back(v);
                return Answer::reply(id, out);
            }
            case kJmark: {
                J out = J::array({true});
                // Joints go out in degrees without conversion, unlike the pose.
                for (int i = 0; i < (auxReplies ? 8 : 6); ++i)
                    out.push_back(joints_[i]);
                return Answer::reply(id, out);
            }
            case kR2jMt: {
                if (conversionReply) {
                    J c = *conversionReply;
                    conversionReply.reset();
                    return Answer::reply(id, c);
                }
                J out = J::array({true});
                for (int i = 0; i < 6; ++i)
                    out.push_back(joints_[i]);
                // These two zeros stand between joint 6 and joint 7, so the auxiliary joints are
                // elements 9 and 10 of the reply.
                out.push_back(0);
                out.push_back(0);
                if (auxReplies) {
                    out.push_back(joints_[6]);
                    out.push_back(joints_[7]);
                }
                return Answer::reply(id, out);
            }
            default:
                break;
        }
        if (isMove(id)) {
            // A refused move leaves the queue length as it was; an accepted one sets it to
            // queueAfterMove, which by default reads as finished at the next query.
            if (refuseMoves > 0) {
                --refuseMoves;
                return Answer::reply(id, {false, 3, 12});
            }
            queue = queueAfterMove.load();
        }
        return Answer::reply(id, {true});
    }

    mutable std::mutex m_;
    std::array<double, 6> pose_{100, 0, 300, 0, 0, 180};
    std::array<double, 8> joints_{10, 20, 30, 40, 50, 60, 70, 80};
    std::array<double, 4> aux_{};
    // Declared last, so it is built after and destroyed before the mutex and the values its
    // handler uses.
    TestServer server_;
};

// Sets every flag it touches to a fixed value, so one test's leftovers do not reach the next.
inline void setModel(const std::string& code, bool aux) {
    MotionState& ms = motionState();
    ms.setModelname(code);
    ms.use_aux = aux;
    ms.ret_singular = true;
    ms.near_singular = true;
    ms.ret_spdlimit = true;
    ms.ret_anglimit = true;
    ms.ret_moving = false;
    ms.ret_jnt_moving = false;
}

// Target fields of a position at (x, 0, 300, 0, 0, 180), posture 5, joints 10..80.
inline TargetFields fieldsAt(double x) {
    // fieldsAt(100) names the pose, posture, flag, counter and joints a new FakeController
    // reports. The aux target 1 to 4 differs from its aux reading of zeros.
    TargetFields f;
    f.posName = "P1";
    f.pose = {std::to_string(x), "0", "300", "0", "0", "180"};
    f.posture = "5";
    f.counter = "0x000000";
    f.rbcoord = "1";
    f.aux = {"1", "2", "3", "4"};
    f.curAux = {"0", "0", "0", "0"};
    f.joints = {"10", "20", "30", "40", "50", "60", "70", "80"};
    return f;
}

}  // namespace pendant::test
