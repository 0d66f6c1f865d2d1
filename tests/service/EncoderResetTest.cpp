/*
 * Drives EncoderResetLogic through the servo-off check, the encoder reset, the watch for servo on
 * and the offset calculation, and compares the view's calls in order. open() builds a fresh
 * server, Robot, view and logic around one Script; the server's handler notes each request in sent
 * and takes its answer from the script. Waits only add up in a counter and the watch runs inline,
 * so start() returns after the watch has ended. The view merely records, so the tests themselves
 * call finish(), watchFailed() and adjust() where a pass goes on.
 */
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <vector>

#include "controller/Catalogue.h"
#include "controller/Robot.h"
#include "service/EncoderResetLogic.h"
#include "tests/controller/TestServer.h"

namespace pendant {
namespace {

using nlohmann::json;
using test::Answer;
using test::TestServer;

// The name must be in the catalogue: the result of the search is used without a check.
int idOf(const char* name) {
    return findOperation(name)->id;
}

class RecordingEncoderView : public EncoderView {
  public:
    void frameHeight(int h) override { add("frame:" + std::to_string(h)); }
    void label(const std::string& n, const std::string& t, bool ok) override {
        add(n + ":" + t + (ok ? "|ok" : "|fail"));
    }
    void targetOKEnabled(bool on) override { add(on ? "targetOK:on" : "targetOK:off"); }
    void targetsDisabled() override { add("targetsDisabled"); }
    void adjustDisabled() override { add("adjustDisabled"); }
    void popup(const std::string& t) override { add("popup:" + t); }
    void finishCheckSvon() override { add("finishCheckSvon"); }
    void watchFailed() override { add("watchFailed"); }
    void passOver(bool ok) override { add(ok ? "passOver:ok" : "passOver:fail"); }
    // Hands over the events so far, so each expectation covers just the calls since the last
    // take(). The move happens while the lock is still held.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> l(m);
        return std::move(events);
    }

  private:
    void add(std::string e) {
        std::lock_guard<std::mutex> l(m);
        events.push_back(std::move(e));
    }
    std::mutex m;
    std::vector<std::string> events;
};

// What the scripted controller answers.
struct Script {
    // A false here makes that one command answer [false, 3, 4].
    bool permission = true, svctrl = true, encrst = true, saveparams = true;
    // The complete answer to calcplsoffset, so that a test can choose the error code as well.
    json calc = json::array({true});
    std::deque<int> servo{
        0};  // ioctrl word 128 bit 0 (-1 refused), one per query; the last repeats
    // Refuses each servo query and leaves the servo list untouched.
    bool servoQueryFails = false;
};

class EncoderResetTest : public ::testing::Test {
  protected:
    // May be called several times in a test. It starts the waiting time anew but keeps the
    // requests in sent, so tests that count requests clear them.
    void open(Script s) {
        script = std::move(s);
        waited = 0;
        server = std::make_unique<TestServer>([this](const json& req, int n) {
            const int id = req.value("cmd", 0);
            auto yes = [&](bool ok) {
                return Answer::reply(id, ok ? json::array({true}) : json::array({false, 3, 4}));
            };
            // The script and the request list are shared with the test's body, which reads sent
            // through sentOf() and may change the servo list after open().
            std::lock_guard<std::mutex> l(m);
            sent.push_back(req);
            if (id == idOf("acq_permission"))
                return yes(script.permission);
            if (id == idOf("svctrl"))
                return yes(script.svctrl);
            if (id == idOf("encrst"))
                return yes(script.encrst);
            if (id == idOf("saveparams"))
                return yes(script.saveparams);
            if (id == idOf("calcplsoffset"))
                return Answer::reply(id, script.calc);
            if (id == idOf("ioctrl")) {
                if (script.servoQueryFails)
                    return Answer::reply(id, json::array({false, 3, 2}));
                const int on = script.servo.front();
                // The last value stays in the list: {1, 0} answers on once and then off for good.
                // The list must therefore start with at least one value.
                if (script.servo.size() > 1)
                    script.servo.pop_front();
                if (on < 0)
                    return Answer::reply(id, json::array({false, 3, 2}));
                return Answer::reply(id, json::array({true, on, 0}));
            }
            return TestServer::standard(req, n);
        });
        rb = std::make_shared<Robot>("127.0.0.1", server->port());
        ASSERT_TRUE(rb->open());
        view = std::make_shared<RecordingEncoderView>();
        EncoderIo io;
        // Adds up the seconds asked for, so a test can check the length of a wait without spending
        // it.
        io.wait = [this](double seconds) { waited += seconds; };
        io.sleep = [](double) {};
        // As the body runs within the call, the watch's events are recorded before those start()
        // adds after it, such as "targetsDisabled".
        io.startThread = [](std::function<void()> body) { body(); };  // the watch, inline
        logic = std::make_shared<EncoderResetLogic>(rb, view, io);
    }
    // Returns copies made under the lock, in the order of arrival.
    std::vector<json> sentOf(const char* name) {
        std::lock_guard<std::mutex> l(m);
        std::vector<json> r;
        for (const json& j : sent)
            if (j.value("cmd", 0) == idOf(name))
                r.push_back(j);
        return r;
    }

    // Guards script and sent. Both are declared before the server and so are destroyed after it,
    // which its handler relies on; the logic and the Robot go before the server.
    std::mutex m;
    Script script;
    std::vector<json> sent;
    std::unique_ptr<TestServer> server;
    std::shared_ptr<Robot> rb;
    std::shared_ptr<RecordingEncoderView> view;
    std::shared_ptr<EncoderResetLogic> logic;
    double waited = 0;
};

using Events = std::vector<std::string>;

// Joint n is bit n-1 of the mask, and toggleJoint() returns the new mask: joints 1 and 3 give 1 +
// 4 = 5. The OK button follows whether the mask is non-zero, so choosing joint 2 twice turns it on
// and off again.
TEST_F(EncoderResetTest, JointChoiceFollowsTheMask) {
    open({});
    logic->toggleJoint(2);
    EXPECT_EQ(logic->toggleJoint(2), 0);
    EXPECT_EQ(view->take(), (Events{"targetOK:on", "targetOK:off"}));
    logic->toggleJoint(1);
    EXPECT_EQ(logic->toggleJoint(3), 5);
}

// Only the robot's joints are offered: a 6-axis robot has no J7 or J8 to reset.
TEST_F(EncoderResetTest, JointsOfferedFollowTheAxes) {
    open({});
    EXPECT_EQ(logic->toggleJoint(7), 64);
    // Offering six joints drops the bits above them, here joint 7's 64.
    EXPECT_EQ(logic->offerJoints(6), 6);
    EXPECT_EQ(logic->mask(), 0) << "a joint no longer offered is not reset";
    // A joint that is not offered is ignored, and the unchanged mask comes back.
    EXPECT_EQ(logic->toggleJoint(7), 0);
    EXPECT_EQ(logic->toggleJoint(8), 0);
    EXPECT_EQ(logic->toggleJoint(6), 32);
    // A count outside the known range offers all 8 joints; joint 6, chosen above, stays in the
    // mask.
    for (int unknown : {0, -1, 9})
        EXPECT_EQ(logic->offerJoints(unknown), 8);
    // With four joints, joint 6's 32 is dropped, so choosing joint 2 leaves just 2.
    EXPECT_EQ(logic->offerJoints(4), 4);
    logic->toggleJoint(2);
    EXPECT_EQ(logic->mask(), 2);
}

TEST_F(EncoderResetTest, ASuccessfulPass) {
    Script s;
    s.servo = {1, 0, 0, 0, 1, 1, 0};  // on, off (check); off, on (watch); on, off (confirm)
    open(s);
    logic->toggleJoint(1);
    logic->toggleJoint(3);
    // Throws away the "targetOK:on" events of the joint choice.
    view->take();
    logic->start();
    EXPECT_EQ(view->take(), (Events{"frame:221", "svoffLbl:Servo Off : OK!|ok", "frame:371",
                                    "finishCheckSvon", "targetsDisabled"}));
    ASSERT_EQ(sentOf("encrst").size(), 1u);
    // Joints 1 and 3 go out as one mask, 1 + 4 = 5, in a single request.
    EXPECT_EQ(sentOf("encrst")[0]["params"], json::array({5}));
    EXPECT_EQ(sentOf("svctrl")[0]["params"], json::array({2}));
    EXPECT_EQ(sentOf("ioctrl")[0]["params"], json::array({128, 0, 0xFFFFFFFFLL, 0, 0xFFFFFFFFLL}));

    // "finishCheckSvon" was only recorded, so the test takes the next step itself.
    logic->finish();
    EXPECT_EQ(view->take(), (Events{"svonLbl:Servo On : OK!|ok", "frame:411",
                                    "svoffLbl2:Servo Off : OK!|ok", "frame:571"}));
    EXPECT_EQ(logic->adjust(), 0);
    EXPECT_EQ(view->take(), (Events{"resultLbl:Encoder Reset Finished!|ok", "adjustDisabled",
                                    "frame:681", "passOver:ok"}));
    // The second parameter is the mask again: the joints chosen before start() still hold after
    // finish().
    EXPECT_EQ(sentOf("calcplsoffset")[0]["params"], json::array({3, 5}));
    EXPECT_EQ(sentOf("saveparams").size(), 1u);
}

// Each case spoils one answer and shows where start() stops. A refused permission or svctrl ends
// it before "frame:221"; a servo that stays on, or cannot be queried, ends it after that; a
// refused encrst comes after the good servo label but before "frame:371" and the watch. All of
// them end with "targetsDisabled" and "passOver:fail".
TEST_F(EncoderResetTest, StartFailures) {
    struct Case {
        const char* name;
        Script script;
        Events expected;
    };
    Script servoStaysOn;
    // The single value repeats, so the servo never reads as off.
    servoStaysOn.servo = {1};
    Script noPermission;
    noPermission.permission = false;
    Script noSvctrl;
    noSvctrl.svctrl = false;
    Script encrstRefused;
    encrstRefused.encrst = false;
    Script queryFails;
    queryFails.servoQueryFails = true;
    const std::vector<Case> cases = {
        {"servo stays on",
         servoStaysOn,
         {"frame:221", "svoffLbl:Servo Off : Failed|fail", "targetsDisabled", "passOver:fail"}},
        {"no permission",
         noPermission,
         {"popup:Unable to get permission.", "svoffLbl:Servo Off : Failed|fail", "targetsDisabled",
          "passOver:fail"}},
        {"svctrl refused",
         noSvctrl,
         {"popup:Unable to turn servo off.", "svoffLbl:Servo Off : Failed|fail", "targetsDisabled",
          "passOver:fail"}},
        {"encrst refused",
         encrstRefused,
         {"frame:221", "svoffLbl:Servo Off : OK!|ok", "popup:Unable to reset encoder.",
          "targetsDisabled", "passOver:fail"}},
        {"servo query fails",
         queryFails,
         {"frame:221", "svoffLbl:Servo Off : Failed|fail", "targetsDisabled", "passOver:fail"}},
    };
    for (const Case& c : cases) {
        open(c.script);
        // Requests of the earlier cases and of opening the connection would otherwise count here.
        sent.clear();
        logic->toggleJoint(2);
        view->take();
        logic->start();
        EXPECT_EQ(view->take(), c.expected) << c.name;
        // Only this case gets as far as sending encrst; in the others the encoders must not be
        // touched while the servo is not known to be off.
        if (std::string(c.name) != "encrst refused") {
            EXPECT_TRUE(sentOf("encrst").empty()) << c.name;
        }
    }
    // Servo on through all the queries: 11 queries, about 5 s of waiting.
    open(servoStaysOn);
    sent.clear();
    logic->toggleJoint(1);
    logic->start();
    EXPECT_EQ(sentOf("ioctrl").size(), 11u);
    // Eleven half-second waits, 5.5 s in all; open() has set the counter back to 0.
    EXPECT_DOUBLE_EQ(waited, 0.5 + 10 * 0.5);
}

// The first half fails during the watch, the second in the servo-off confirmation of finish(). A
// failed watch reports "watchFailed" only; "passOver:fail" follows when watchFailed() is called.
TEST_F(EncoderResetTest, WatchAndConfirmFailures) {
    Script s;
    s.servo = {0, 0, 0, -1};  // the watch: off, then the query fails
    open(s);
    logic->toggleJoint(1);
    view->take();
    logic->start();
    EXPECT_EQ(view->take(),
              (Events{"frame:221", "svoffLbl:Servo Off : OK!|ok", "frame:371",
                      "popup:Unable to check svon.", "watchFailed", "targetsDisabled"}));
    logic->watchFailed();  // as the trigger runs it on the main thread
    EXPECT_EQ(view->take(), (Events{"passOver:fail"}));
    EXPECT_TRUE(logic->over());
    s = {};
    s.servo = {0, 0, 0, 0};
    s.servoQueryFails = false;
    open(s);
    {
        // Changed under the handler's lock, as the server is already running. With the servo on
        // throughout, the confirmation can never succeed.
        std::lock_guard<std::mutex> l(m);
        script.servo = {1, 1, 1, 1};  // the watch never sees it; only the confirm below
    }
    // Called without start(): the servo-on label is shown first, and then the confirmation fails,
    // so "frame:571" does not come.
    logic->finish();
    EXPECT_EQ(view->take(), (Events{"svonLbl:Servo On : OK!|ok", "frame:411",
                                    "svoffLbl2:Servo Off : Failed|fail", "passOver:fail"}));
}

// The outcome is 0 for success, 3 when calcplsoffset is refused with code 22, 1 when it is refused
// with another code such as 1, and 2 when the offsets were calculated but saveparams is refused.
TEST_F(EncoderResetTest, OffsetOutcomes) {
    struct Case {
        json calc;
        bool saveparams;
        int outcome;
        const char* text;
    };
    const std::vector<Case> cases = {
        {json::array({true}), true, 0, "Encoder Reset Finished!"},
        {json::array({false, 3, 22}), true, 3, "Encoder Reset Failed (Invalid HWDEF parameter)"},
        {json::array({false, 3, 1}), true, 1,
         "Encoder Reset Failed (Unable to call calcplsoffset)"},
        {json::array({true}), false, 2, "Encoder Reset Failed (Unable to call saveparams)"},
    };
    for (const Case& c : cases) {
        Script s;
        s.calc = c.calc;
        s.saveparams = c.saveparams;
        open(s);
        logic->toggleJoint(4);
        view->take();
        // adjust() needs only a chosen joint here, not a start() and finish() before it.
        EXPECT_EQ(logic->adjust(), c.outcome);
        Events expected{std::string("resultLbl:") + c.text + (c.outcome == 0 ? "|ok" : "|fail")};
        // Each failure adds a second line with the advice to reboot, before the button is
        // disabled.
        if (c.outcome != 0)
            expected.push_back(
                "resultLbl2:Please reboot and retry after checking Controller HW setting|fail");
        expected.push_back("adjustDisabled");
        expected.push_back("frame:681");
        expected.push_back(c.outcome == 0 ? "passOver:ok" : "passOver:fail");
        EXPECT_EQ(view->take(), expected) << c.text;
        // saveparams is sent only after calcplsoffset has succeeded, so outcome 2 has a request
        // although it failed, while 1 and 3 have none.
        EXPECT_EQ(sentOf("saveparams").empty(), c.outcome == 1 || c.outcome == 3);
        // The list outlives the next open(), and the check above needs to see this case's requests
        // alone.
        sent.clear();
    }
}

}  // namespace
}  // namespace pendant
