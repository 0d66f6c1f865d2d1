#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "controller/ErrorTables.h"
#include "motion/Jog.h"
#include "tests/motion/JogFixture.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

using test::FakeController;
using test::RecordingView;
using namespace test;  // command ids

class JogEngineTest : public ::testing::Test {
  protected:
    void SetUp() override { setModel("KTE", false); }

    // A jog controller on the fake controller; `threads`: the real jog thread runs.
    std::unique_ptr<jog> make(bool threads = false) {
        rb = fake.connect(replyTimeout);
        JogOptions o;
        o.channel = [this] { return std::atomic_load(&rb); };
        o.threads = threads;
        o.permissionPause = [] {};
        auto j = std::make_unique<jog>(o);
        j->attach(&view);
        mark = fake.count();
        return j;
    }
    // What the motion thread would do now, by hand.
    void pass(jog& j, int times = 1) {
        for (int i = 0; i < times; ++i)
            j.motionPass();
    }
    std::vector<int> idsSinceMark() const { return fake.ids(mark); }
    void markNow() { mark = fake.count(); }
    // Keeps confirming the press from another thread, as the screen's timer does.
    struct Confirmer {
        explicit Confirmer(jog& j)
            : t([&j, this] {
                  while (!stop) {
                      j.confirmPress();
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
              }) {}
        ~Confirmer() {
            stop = true;
            t.join();
        }
        std::atomic<bool> stop{false};
        std::thread t;
    };

    FakeController fake;
    RecordingView view;
    std::shared_ptr<Robot> rb;
    double replyTimeout = 5.0;
    size_t mark = 0;
};

TEST_F(JogEngineTest, ConstructionRetriesThePermissionThenSetsUpTheController) {
    fake.refusePermission = 2;
    test::LogCapture log;
    auto j = make();
    const auto ids = fake.ids(1);  // after the version probe
    EXPECT_EQ(ids,
              (std::vector<int>{kAcq, kAcq, kAcq, kAsyncm, kPassm, kChangetool, kSlspeed, kRel}));
    // Index 7 counts the probe as 0, three kAcq as 1 to 3, then kAsyncm, kPassm and kChangetool as
    // 4 to 6. The value 16.0 equals 0.4 times 40, the KTE rule in the next test's table.
    EXPECT_EQ(fake.requests()[7]["params"], nlohmann::json::array({16.0}));
    EXPECT_EQ(log.lines().size() >= 3, true);
    EXPECT_NE(log.text().find("Fail to acquire permission!"), std::string::npos);
    EXPECT_NE(log.text().find("Success Acquire Permission"), std::string::npos);
}

// Idle means asleep: with nothing held or armed neither thread wakes, and once a press ends
// both go back to sleep.
TEST_F(JogEngineTest, IdleThreadsSleep) {
    auto j = make(true);
    auto passes = [&] { return j->motionPasses() + j->press.watchPasses(); };
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // its first look around
    const auto idle = passes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(passes(), idle) << "woke up with nothing held";
    {
        Confirmer confirmer(*j);
        j->jogPressed("linear", 1, "X", false);
        ASSERT_TRUE(FakeController::waitFor([&] { return fake.countOf(kCpmove, mark) >= 2; }));
        j->Teach_jog_released();
    }
    EXPECT_GT(passes(), idle);
    ASSERT_TRUE(FakeController::waitFor([&] { return j->permission_flag == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto after = passes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(passes(), after) << "woke up after the press";
}

TEST_F(JogEngineTest, SpeedFormulasAndLabels) {
    // For a percentage p the rows follow p/2, p/2000, p, 0.4p and p/20; the last column is 0.4p
    // for KTE and RQMNU but 0.1p for PNB and PWB. At 100, KTE sends 40 and PNB sends 10.
    struct Case {
        const char* model;
        int p;
        double cp, rot, move, pose, jnt, slspeed;
    } cases[] = {
        {"KTE", 29, 14.5, 0.0145, 29, 11.6, 1.45, 11.6}, {"KTE", 100, 50, 0.05, 100, 40, 5, 40},
        {"PNB", 100, 50, 0.05, 100, 40, 5, 10},          {"PWB", 40, 20, 0.02, 40, 16, 2, 4},
        {"RQMNU", 1, 0.5, 0.0005, 1, 0.4, 0.05, 0.4},
    };
    auto j = make();
    for (const auto& c : cases) {
        // The same jog object serves all rows, so Change_Jog_Speed has to look up the model on
        // each call rather than keep the one from construction.
        setModel(c.model, jogAuxModel(c.model));
        markNow();
        j->Change_Jog_Speed(c.p);
        EXPECT_DOUBLE_EQ(j->jog_cp_spd, c.cp) << c.model << c.p;
        EXPECT_DOUBLE_EQ(j->jog_cp_spd_rot, c.rot) << c.model << c.p;
        EXPECT_DOUBLE_EQ(j->move_cp_spd, c.move) << c.model << c.p;
        EXPECT_DOUBLE_EQ(j->move_pose_spd, c.pose) << c.model << c.p;
        EXPECT_DOUBLE_EQ(j->jnt_spd, c.jnt) << c.model << c.p;
        EXPECT_EQ(idsSinceMark(), (std::vector<int>{kAcq, kSlspeed, kRel}));
        EXPECT_NEAR(fake.requests()[mark + 1]["params"][0].get<double>(), c.slspeed, 1e-9);
        EXPECT_EQ(view.last("pch:"), std::to_string(c.p));
    }
}

TEST_F(JogEngineTest, StepRangesByTabAndTheModeSwitch) {
    auto j = make();
    j->Change_Jog_Speed(29);
    struct Case {
        JogTab tab;
        int value;
        const char* range;  // slider call when step mode is switched on
        const char* label;
        double JogEngineTest::*unused;
    };
    // Auxiliary tab: 1 to 4, pitch_aux; XY: 1 to 3, pitch_cp; joint: 1 to 4, pitch_jnt.
    j->setTab(JogTab::Aux);
    // The slider text reads low-high/page=value. Position 2 is chosen because the steps on this
    // tab are 0.01, 0.1, 1.0 and 10.0, and 0.1 is the second.
    j->Teach_spdradiobutton_clicked(true);
    EXPECT_EQ(view.last("slider:"), "1-4/1=2");  // pitch_aux 0.1 stays in force
    EXPECT_EQ(view.last("pch:"), "0.1");
    markNow();
    j->Change_Jog_Speed(3);
    EXPECT_DOUBLE_EQ(j->steps.pitch_aux, 1.0);
    EXPECT_EQ(view.last("pch:"), "1.0");
    EXPECT_TRUE(idsSinceMark().empty());  // no slspeed in step mode
    j->Change_Jog_Speed(1);
    EXPECT_EQ(view.last("pch:"), "0.01");
    j->Change_Jog_Speed(4);
    EXPECT_EQ(view.last("pch:"), "10.0");

    j->setTab(JogTab::XY);
    EXPECT_EQ(view.last("slider:"), "1-3/1=1");
    for (auto [v, label, step] : {std::tuple{1, "0.1", 0.1}, {2, "1.0", 1.0}, {3, "10.0", 10.0}}) {
        j->Change_Jog_Speed(v);
        EXPECT_EQ(view.last("pch:"), label);
        EXPECT_DOUBLE_EQ(j->steps.pitch_cp, step);
    }
    j->setTab(JogTab::Joint);
    EXPECT_EQ(j->mode, MODE_JNTMOVE);
    EXPECT_EQ(view.last("slider:"), "1-4/1=2");
    j->Change_Jog_Speed(4);
    EXPECT_DOUBLE_EQ(j->steps.pitch_jnt, 10.0);

    // The move-to tab forces speed mode with the percentage in effect; back on a jog tab the
    // step mode returns.
    j->setTab(JogTab::MoveTo);
    // The 29 was set before step mode; the slider values sent since then changed the steps and
    // left the percentage alone.
    EXPECT_FALSE(j->pitch_mode);
    EXPECT_EQ(view.last("slider:"), "1-100/10=29");
    EXPECT_EQ(view.last("pch:"), "29");
    j->setTab(JogTab::Joint);
    EXPECT_TRUE(j->pitch_mode);
    EXPECT_EQ(view.last("pch:"), "10.0");
    j->Teach_spdradiobutton_clicked(false);
    EXPECT_EQ(view.last("pch:"), "29");
    EXPECT_DOUBLE_EQ(j->jog_cp_spd, 14.5);
}

TEST_F(JogEngineTest, LinearChoiceOnAnAuxiliaryModel) {
    setModel("RQMN", true);
    auto j = make();
    j->setTab(JogTab::XY);  // Linear is allowed
    view.yes = false;
    j->Teach_dialradiobutton_clicked_check();
    EXPECT_TRUE(view.has("ask:Linear choice first"));
    EXPECT_TRUE(view.has("ok:Linear choice second"));
    EXPECT_EQ(view.last("aux:"), "Robot Only");
    EXPECT_TRUE(j->linear_move_without_aux);
    EXPECT_EQ(j->moveto_mode, MOVETO_LIN);
    j->Teach_dialradiobutton_clicked(false);
    EXPECT_EQ(view.last("aux:"), "");
    EXPECT_EQ(j->moveto_mode, MOVETO_PTP);
    view.clear();
    j->Teach_dialradiobutton_clicked(true);  // re-sync after a tab change: no question
    EXPECT_FALSE(view.has("ask:Linear choice first"));
    EXPECT_EQ(view.last("aux:"), "Robot Only");
    setModel("KTE", false);
    j->Teach_dialradiobutton_clicked_check();
    EXPECT_EQ(view.last("aux:"), "");
}

// Idle, starting, running, stopping, idle: what each pass of the motion thread sends.
TEST_F(JogEngineTest, ThreadStatesAndTheSegmentsOfAHeldX) {
    auto j = make();
    EXPECT_FALSE(j->motionPass()) << "idle: no pass is due";
    EXPECT_TRUE(idsSinceMark().empty()) << "idle";

    j->jogPressed("linear", 1, "X", false);
    EXPECT_EQ(idsSinceMark(), (std::vector<int>{kMarkMt, kJmark, kAcq, kSlspeed, kRel}));
    EXPECT_EQ(j->thread_flag.current(), Motion::Jog);
    EXPECT_TRUE(view.has("history:jog +X Button Pressed"));
    EXPECT_TRUE(j->jogRunning());
    markNow();
    EXPECT_EQ(j->motionPass(), std::chrono::milliseconds(kJogPassMs));
    EXPECT_EQ(idsSinceMark(), (std::vector<int>{kAcq, kAsyncm, kPassm, kSyssts, kCpmove}));
    EXPECT_EQ(j->permission_flag, 0);
    pass(*j, 2);
    const auto all = fake.requests();
    std::vector<double> xs;
    for (const auto& r : all)
        if (r["cmd"] == kCpmove) {
            xs.push_back(r["params"][0][0].get<double>());
            EXPECT_EQ(r["params"][0][6], 5);
            EXPECT_EQ(r["params"][0][7], 1);
            EXPECT_DOUBLE_EQ(r["params"][1].get<double>(), 0.02);  // 20 mm/s
            EXPECT_EQ(r["params"][2], 0.0);
        }
    ASSERT_EQ(xs.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(xs[k], 0.1 + 0.004 * (k + 1), 1e-12);
    EXPECT_EQ(view.last("status:"), "JOG MOVE");
    EXPECT_TRUE(motionState().ret_moving);

    fake.queue = 4;  // enough queued: only the query
    markNow();
    pass(*j);
    EXPECT_EQ(idsSinceMark(), (std::vector<int>{kSyssts}));

    markNow();
    j->Teach_jog_released();
    EXPECT_EQ(idsSinceMark().front(), kAbortm);
    EXPECT_TRUE(view.has("history:jog Button Released"));
    EXPECT_EQ(j->jog_cnt, 0);
    EXPECT_EQ(j->flag_jog, JOG_FIRST);
    markNow();
    pass(*j);
    EXPECT_EQ(idsSinceMark(), (std::vector<int>{kAbortm, kRel})) << "stopping";
    EXPECT_EQ(j->permission_flag, 1);
    EXPECT_EQ(j->thread_flag.current(), Motion::None);
    markNow();
    EXPECT_FALSE(j->motionPass()) << "idle again";
    EXPECT_TRUE(idsSinceMark().empty()) << "idle again";
}

TEST_F(JogEngineTest, RefusedSegmentAbortsAlarmsAndWaitsForTheNextPress) {
    auto j = make();
    j->jogPressed("linear", -1, "Z", true);
    fake.refuseSegments = 1;
    markNow();
    pass(*j);
    // The press's abort, then the stopping one with the permission given back.
    EXPECT_EQ(idsSinceMark(),
              (std::vector<int>{kAcq, kAsyncm, kPassm, kSyssts, kTrmove, kAbortm, kAbortm, kRel}));
    EXPECT_EQ(view.last("status:"), "Unreachable point error");
    EXPECT_TRUE(view.has("alarm"));
    EXPECT_FALSE(j->jogRunning());
    j->confirmPress();  // still held on the screen
    pass(*j, 3);
    EXPECT_EQ(fake.countOf(kTrmove, mark), 1) << "button still held, no further segment";
    j->Teach_jog_released();
    j->jogPressed("linear", -1, "Z", true);
    pass(*j, 2);
    EXPECT_EQ(fake.countOf(kTrmove, mark), 3) << "the next press feeds again";
}

TEST_F(JogEngineTest, FailedQueueQueriesSendNoSegmentAndThreeStopTheJog) {
    auto j = make();
    j->jogPressed("joint", 1, "J1", false);
    fake.failQueries = 2;
    pass(*j, 2);
    EXPECT_EQ(fake.countOf(kJntmove, mark), 0);
    EXPECT_TRUE(j->jogRunning()) << "two failures are forgiven";
    pass(*j);
    EXPECT_EQ(fake.countOf(kJntmove, mark), 1);
    fake.failQueries = 3;
    pass(*j, 3);
    EXPECT_FALSE(j->jogRunning());
    EXPECT_EQ(fake.countOf(kJntmove, mark), 1);
    EXPECT_EQ(view.last("status:").rfind("Motion queue query failed", 0), 0u);
    const auto ids = fake.ids();
    EXPECT_EQ(std::vector<int>(ids.end() - 3, ids.end()),
              (std::vector<int>{kAbortm, kAbortm, kRel}));
}

TEST_F(JogEngineTest, AFrozenScreenStopsTheJogWithinTheDeadManTime) {
    test::LogCapture log;
    auto j = make(true);
    j->jogPressed("linear", 1, "Y", false);
    // Nobody confirms the press. The motion thread may abort first (it sends nothing for a
    // press unconfirmed past the deadline), the watch then ends the press.
    ASSERT_TRUE(FakeController::waitFor(
        [&] { return fake.countOf(kAbortm, mark) >= 1 && j->press.endedBy().has_value(); }));
    EXPECT_FALSE(j->jogRunning());
    EXPECT_EQ(j->press.endedBy(), PressEnd::ScreenSilent);
    // A confirmation that comes late revives nothing.
    j->confirmPress();
    const size_t after = fake.count();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto late = fake.ids(after);
    EXPECT_EQ(std::count_if(late.begin(), late.end(), isSegment), 0);
    // Segments go out only within the deadline after the press: on a loaded machine there
    // may be none; any that went out precede the abort.
    const auto ids = fake.ids(mark);
    const auto lastSegment = std::find(ids.rbegin(), ids.rend(), kCpmove);
    if (lastSegment != ids.rend()) {
        EXPECT_NE(std::find(ids.rbegin(), lastSegment, kAbortm), lastSegment)
            << "abortm after the last segment";
    }
    EXPECT_NE(log.text().find("did not confirm the press within 100 ms"), std::string::npos);
    EXPECT_EQ(view.last("status:"), "JOG STOP");
}

// Between a release's abortm and the next press's position query, no segment arrives.
TEST_F(JogEngineTest, NoSegmentReachesTheControllerAfterTheReleaseAbort) {
    auto j = make(true);
    {
        // The confirming thread ends before the engine it confirms.
        Confirmer confirmer(*j);
        for (int i = 0; i < 25; ++i) {
            const size_t before = fake.count();
            j->jogPressed("linear", 1, "X", false);
            ASSERT_TRUE(
                FakeController::waitFor([&] { return fake.countOf(kCpmove, before) >= 1; }));
            // Release at varying points of the feeding.
            std::this_thread::sleep_for(std::chrono::microseconds(300 * (i % 7)));
            j->Teach_jog_released();
        }
    }
    j.reset();
    const auto ids = fake.ids(mark);
    bool afterAbort = false;
    int releases = 0;
    for (int id : ids) {
        if (id == kMarkMt)
            afterAbort = false;
        if (id == kAbortm && !afterAbort) {
            afterAbort = true;
            ++releases;
        }
        EXPECT_FALSE(afterAbort && isSegment(id)) << "a segment after the release's abortm";
    }
    EXPECT_EQ(releases, 25);
}

// A cut connection ends the press for good: the client's reconnect never takes the
// permission again for it, only the next press does.
TEST_F(JogEngineTest, AReconnectEndsThePressAndOnlyTheNextPressTakesThePermission) {
    auto j = make(true);
    Confirmer confirmer(*j);
    j->jogPressed("linear", 1, "X", false);
    ASSERT_TRUE(FakeController::waitFor([&] { return fake.countOf(kCpmove, mark) >= 2; }));
    fake.closeOnQuery = 1;
    ASSERT_TRUE(FakeController::waitFor([&] { return !j->jogRunning(); }));
    EXPECT_EQ(j->press.endedBy(), PressEnd::ConnectionCut);
    const size_t dropped = fake.count();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto after = fake.ids(dropped);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), isSegment), 0) << "a segment after the cut";
    EXPECT_EQ(std::count(after.begin(), after.end(), kAcq), 0) << "the permission taken again";
    EXPECT_EQ(view.last("status:"), "Command connection lost\n(jog stopped)");
    j->Teach_jog_released();
    // The next press takes the permission on the new connection before its first segment.
    const size_t next = fake.count();
    j->jogPressed("linear", 1, "X", false);
    ASSERT_TRUE(FakeController::waitFor([&] { return fake.countOf(kCpmove, next) >= 2; }));
    j->Teach_jog_released();
    const auto ids = fake.ids(next);
    const auto acq = std::find(ids.begin() + 3, ids.end(), kAcq);  // after the speed's bracket
    ASSERT_NE(acq, ids.end());
    EXPECT_EQ(std::find(ids.begin(), acq, kCpmove), acq) << "a segment before the permission";
    EXPECT_FALSE(view.has("alarm"));
}

// The controller that does not answer within the deadline ends the press: its late answer
// moves nothing, and the connection is cut so that the abort is not held up behind it.
TEST_F(JogEngineTest, AControllerThatStallsEndsThePress) {
    auto j = make(true);
    Confirmer confirmer(*j);
    j->jogPressed("linear", 1, "X", false);
    ASSERT_TRUE(FakeController::waitFor([&] { return fake.countOf(kCpmove, mark) >= 2; }));
    fake.delaySegmentMs = 600;
    const size_t stalled = fake.count();
    ASSERT_TRUE(FakeController::waitFor([&] { return !j->jogRunning(); }));
    EXPECT_EQ(j->press.endedBy(), PressEnd::ControllerStall);
    fake.delaySegmentMs = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const auto after = fake.ids(stalled);
    EXPECT_LE(std::count_if(after.begin(), after.end(), isSegment), 1) << "only the stalled one";
    const auto abort = std::find(after.begin(), after.end(), kAbortm);
    ASSERT_NE(abort, after.end());
    EXPECT_TRUE(std::none_of(abort, after.end(), isSegment)) << "a segment after the abort";
    EXPECT_GE(fake.connections(), 2) << "the stalled connection was cut";
    j->Teach_jog_released();
}

TEST_F(JogEngineTest, ASegmentTimeOutStopsTheJogAndTheNextPressWorks) {
    replyTimeout = 0.3;
    auto j = make(true);
    Confirmer confirmer(*j);
    fake.silentSegments = 1;
    j->jogPressed("joint", -1, "J3", false);
    // The press is over at once; its stop, which says why, follows on the ending thread.
    EXPECT_TRUE(FakeController::waitFor([&] {
        return view.last("status:") == "No reply from the controller\n(jog stopped)";
    })) << view.last("status:");
    EXPECT_FALSE(j->jogRunning());
    j->Teach_jog_released();
    const size_t before = fake.count();
    j->jogPressed("joint", -1, "J3", false);
    ASSERT_TRUE(FakeController::waitFor([&] { return fake.countOf(kJntmove, before) >= 3; }));
    EXPECT_TRUE(j->jogRunning());
    j->Teach_jog_released();
}

TEST_F(JogEngineTest, LinkLossEndsTheJogWithoutBlocking) {
    auto j = make(true);
    Confirmer confirmer(*j);
    j->jogPressed("linear", 1, "Rz", false);
    ASSERT_TRUE(FakeController::waitFor([&] { return fake.countOf(kCpmove, mark) >= 2; }));
    auto kept = std::atomic_exchange(&rb, std::shared_ptr<Robot>());  // the link watcher's retire
    EXPECT_TRUE(FakeController::waitFor([&] {
        return view.last("status:") == "No command channel";
    })) << view.last("status:");
    EXPECT_FALSE(j->jogRunning());
    const size_t after = fake.count();
    j->Teach_jog_released();  // sends nothing, blocks on nothing
    EXPECT_EQ(fake.countOf(kCpmove, after), 0);
}

}  // namespace
}  // namespace pendant
