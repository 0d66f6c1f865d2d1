/*
 * Presses and releases the buttons that move the robot to a target, back, home, to the encoder
 * reset position and to hand alignment, then checks the requests sent and the messages shown. The
 * jog runs without its own threads, so the effects of a press can be checked as soon as the call
 * returns. A typical test marks the journal, presses, reads the requests since the mark, changes
 * the position the fake controller reports, and releases. The release aborts the move and judges
 * arrival from the reported position, so that position must be set before it. Armed buttons, move
 * history and the motion state last from one press to the next within a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controller/ErrorTables.h"
#include "motion/Jog.h"
#include "tests/motion/TargetFixture.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

using namespace test;

// The jog holds a pointer to the view and a callback that reads rb. It is declared after both and
// after the controller, so it is destroyed before them.
class MoveToTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setModel("KTE", false);
        rb = fake.connect();
        JogOptions o;
        o.channel = [this] { return rb; };
        // With no watch thread, an unconfirmed press is not ended by itself; the test about that
        // calls watchPass by hand.
        o.threads = false;
        // An empty pause keeps the permission step from adding waiting time to the tests.
        o.permissionPause = [] {};
        t = std::make_unique<jog>(o);
        t->attach(&view);
        view.fields = fieldsAt(200);
        // Taken after connecting, so that requests sent while opening the client are not counted
        // as the test's own.
        markNow();
    }
    jog& f() { return *t; }
    MoveTo& m() { return t->moves; }
    void markNow() { mark = fake.count(); }
    std::vector<nlohmann::json> movesSinceMark() const { return fake.moves(mark); }

    FakeController fake;
    RecordingMoveView view;
    std::shared_ptr<Robot> rb;
    std::unique_ptr<jog> t;
    size_t mark = 0;
};

// Each case lists only the parameters that matter to it, by position in the flattened request; the
// others go unchecked. Values are in wire units: x 200 mm is sent as 0.2 and 40 mm/s as 0.04. Aux
// values push the speed back: for a linear move it stands at index 8 without them and at index 12
// after four.
TEST_F(MoveToTest, CommandAndSpeedPerMoveAndModelGroup) {
    struct Case {
        const char* name;
        const char* model;
        int how, mode;
        bool useCC, robotOnly;
        int cmd;
        std::vector<std::pair<size_t, double>> params;  // flat index, value on the wire
        const char* text;
    } cases[] = {
        {"linear",
         "KTE",
         MOVETO_LIN,
         MODE_CPMOVE,
         false,
         false,
         kCpmove,
         {{0, 0.2}, {6, 5}, {7, 1}, {8, 0.04}, {9, 0.4}, {10, 0.4}},
         "MOVE"},
        {"linear with aux",
         "KTEW",
         MOVETO_LIN,
         MODE_CPMOVE,
         false,
         false,
         kCpmove,
         {{7, 2}, {8, 1}, {11, 4}, {12, 0.04}, {13, 0.4}},
         "MOVE"},
        {"linear robot only",
         "RQMN",
         MOVETO_LIN,
         MODE_CPMOVE,
         false,
         true,
         kCpmove,
         {{8, 5}, {9, 6}, {10, 7}, {11, 8}, {12, 0.04}},
         "MOVE Only Robot Arm"},
        {"ptp counter used",
         "KTE",
         MOVETO_PTP,
         MODE_CPMOVE,
         true,
         false,
         kPtpmoveMt,
         {{7, 1}, {8, 0x10F001}, {9, 0x11111111}, {10, 2.0}, {11, 0.4}},
         "MOVE"},
        {"ptp counter not used",
         "KTE",
         MOVETO_PTP,
         MODE_CPMOVE,
         false,
         false,
         kPtpmoveMt,
         {{9, 0x11000000}, {10, 2.0}},
         "MOVE"},
        {"ptp with aux",
         "KTEW",
         MOVETO_PTP,
         MODE_CPMOVE,
         false,
         false,
         kPtpmoveMt,
         {{7, 2}, {8, 0x10F001}, {9, 0x11000000}, {10, 1}, {14, 2.0}, {15, 0.4}},
         "MOVE"},
        {"ptp joint",
         "KTE",
         MOVETO_PTP,
         MODE_JNTMOVE,
         false,
         false,
         kJntmove,
         {{0, 10}, {5, 60}, {6, 2.0}, {7, 0.4}, {8, 0.4}},
         "MOVE"},
        {"ptp joint aux",
         "KTEW",
         MOVETO_PTP,
         MODE_JNTMOVE,
         false,
         false,
         kJntmove,
         {{7, 80}, {8, 2.0}},
         "MOVE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool aux = auxModel(c.model);
        setModel(c.model, aux);
        // The fake's replies must have the length the model group expects, so this changes
        // together with the model.
        fake.auxReplies = aux;
        f().moveto_mode = c.how;
        f().mode = c.mode;
        f().linear_move_without_aux = c.robotOnly;
        view.fields = fieldsAt(200);
        view.fields.counter = "0x10F001";
        // Set to 2 for every case, yet the KTE moves to a pose send 1 at index 7; the KTEW ones
        // send the 2.
        view.fields.rbcoord = "2";
        // Selects the value at index 9 of a PTP move to a pose: 0x11111111 when the counter is
        // used, 0x11000000 when not. The aux case shows that the counter itself is still sent at
        // index 8 when unused.
        view.fields.useCC = c.useCC;
        view.fields.linear = c.how == MOVETO_LIN;
        // Chosen to differ from the target's own aux values 1 to 4. A linear move with aux has 1
        // at index 8, while the robot-only move has 5, the current position, so the aux axes are
        // told to stay where they are.
        view.fields.curAux = {"5", "6", "7", "8"};
        markNow();
        view.clear();
        m().Teach_movetobutton_pressed();
        const auto moves = movesSinceMark();
        // An assertion rather than an expectation, because moves[0] is read below.
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0]["cmd"], c.cmd);
        const auto p = flatParams(moves[0]);
        for (const auto& [i, v] : c.params) {
            ASSERT_LT(i, p.size());
            EXPECT_NEAR(p[i], v, 1e-9) << "param " << i;
        }
        // The conversion comes first, the move between the permission's take and release,
        // asynchronous so that its press can end before it arrives.
        const auto ids = fake.ids(mark);
        // A pose target is converted to joints and a joint target to a pose, so the first request
        // depends on the mode.
        EXPECT_EQ(ids.front(), c.mode == MODE_CPMOVE ? kR2jMt : kJ2rMt);
        const auto at = std::find(ids.begin(), ids.end(), c.cmd) - ids.begin();
        EXPECT_EQ(ids[at - 2], kAcq);
        EXPECT_EQ(ids[at - 1], kAsyncm);
        EXPECT_EQ(ids[at + 1], kRel);
        EXPECT_EQ(view.last("status:"), c.text);
        EXPECT_EQ(m().ret_moveto, true);
        EXPECT_TRUE(motionState().ret_moving);
        EXPECT_EQ(motionState().ret_jnt_moving.load(), c.mode == MODE_JNTMOVE);
        EXPECT_EQ(f().thread_flag.current(), Motion::Move);
        EXPECT_TRUE(m().moveHeld());
        // Ends the held move, so the next case starts with no motion under way.
        m().Teach_movetobutton_released();
        EXPECT_EQ(f().thread_flag.current(), Motion::None);
    }
}

// Each case spoils one field of a valid target. Among them are text that reads as a number but is
// not finite, 1e400, which exceeds the range of a double, a decimal comma, and a counter with
// three digits instead of six.
TEST_F(MoveToTest, BadFieldsShowThePartsMessagesAndDoNotMove) {
    struct Case {
        const char* what;
        std::function<void(TargetFields&)> spoil;
        const char* message;
    } cases[] = {
        {"no point", [](TargetFields& x) { x.posName = "Position Data Name*"; },
         "Target does not exist."},
        {"empty", [](TargetFields& x) { x.pose[0] = ""; }, "Target Position Error"},
        {"nan", [](TargetFields& x) { x.pose[3] = "nan"; }, "Target Position Error"},
        {"inf", [](TargetFields& x) { x.joints[2] = "inf"; }, "Target Position Error"},
        {"1e400", [](TargetFields& x) { x.pose[1] = "1e400"; }, "Target Position Error"},
        {"comma", [](TargetFields& x) { x.pose[2] = "300,5"; }, "Target Position Error"},
        {"short counter", [](TargetFields& x) { x.counter = "0x10F"; }, "Target Position Error"},
        {"posture", [](TargetFields& x) { x.posture = "5.5"; }, "Target Position Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.fields = fieldsAt(200);
        c.spoil(view.fields);
        view.clear();
        markNow();
        m().Teach_movetobutton_pressed();
        EXPECT_EQ(view.last("ERR!:"), c.message);
        EXPECT_EQ(m().ret_moveto, false);
        // The fields are rejected before the controller is asked to convert anything.
        EXPECT_EQ(fake.countOf(kR2jMt, mark), 0);
        EXPECT_TRUE(movesSinceMark().empty());
        m().Teach_movetobutton_released();
        // The release sends its abort even though no move was started, and it reports no arrival.
        EXPECT_EQ(fake.countOf(kAbortm, mark), 1);
        EXPECT_FALSE(view.hasPrefix("ok:"));
    }
}

// The brackets in a message hold the result as the conversion returned it. For the reply [true, 1,
// 2] a model without aux gives [], while one with aux gives [1, 2]. A refusal on an aux model
// shows the controller's error text instead, and a list of the right length that contains a string
// is still rejected.
TEST_F(MoveToTest, FailedConversionsShowTheirBoxAndRollBack) {
    struct Case {
        const char* what;
        const char* model;
        int mode;
        nlohmann::json reply;
        std::string message;
    } cases[] = {
        // The short conversions return no result for a failure reply (their length rule).
        {"unreachable", "KTE", MODE_CPMOVE, {false, 3, 12}, "Target Position Error1 : []"},
        {"wrong length", "KTE", MODE_CPMOVE, {true, 1, 2}, "Target Position Error1 : []"},
        {"aux wrong length", "KTEW", MODE_CPMOVE, {true, 1, 2}, "Target Position Error1 : [1, 2]"},
        {"aux refused", "KTEW", MODE_CPMOVE, {false, 3, 12}, commandErrorText(3, 12)},
        {"not numbers",
         "KTEW",
         MODE_CPMOVE,
         {true, "a", 2, 3, 4, 5, 6, 0, 0, 7, 8},
         "Target Position Error1 : [\"a\", 2, 3, 4, 5, 6, 0, 0, 7, 8]"},
        {"joint to pose", "KTE", MODE_JNTMOVE, {false, 3, 12}, "Target Position Error : []"},
        {"joint to pose aux", "KTEW", MODE_JNTMOVE, {false, 3, 12}, commandErrorText(3, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool aux = auxModel(c.model);
        setModel(c.model, aux);
        fake.auxReplies = aux;
        f().mode = c.mode;
        // Replaces the fake's normal conversion result for this case, so the fields are valid and
        // only the reply is at fault.
        fake.conversionReply = c.reply;
        view.clear();
        markNow();
        m().Teach_movetobutton_pressed();
        EXPECT_EQ(view.last("ERR!:"), c.message);
        // The view is told to roll back as well as to show the error.
        EXPECT_TRUE(view.has("rollback"));
        EXPECT_EQ(m().ret_moveto, false);
        EXPECT_TRUE(movesSinceMark().empty());
        m().Teach_movetobutton_released();
        EXPECT_EQ(fake.countOf(kAbortm, mark), 1);
        EXPECT_FALSE(view.hasPrefix("ok:"));
    }
}

TEST_F(MoveToTest, ArrivalOfTheTarget) {
    test::LogCapture log;
    f().moveto_mode = MOVETO_LIN;
    m().Teach_movetobutton_pressed();
    // Still an arrival: x is off by 0.04 mm and two angles by 0.02 degrees. The last angle,
    // -179.99 against 180, differs by 359.99 as plain numbers but by only 0.01 around the circle.
    fake.setPose({200.04, 0, 300, 0.02, -0.02, -179.99});
    m().Teach_movetobutton_released();
    EXPECT_TRUE(view.has("ok:MoveTo/Target Arrived"));

    view.clear();
    m().Teach_movetobutton_pressed();
    // One angle off by 0.03 degrees is enough to miss, so the limit for angles lies between 0.02
    // and 0.03.
    fake.setPose({200, 0, 300, 0.03, 0, 180});
    m().Teach_movetobutton_released();
    EXPECT_FALSE(view.hasPrefix("ok:"));

    fake.setPose({200, 0, 300, 0, 0, 180});
    // The pose matches exactly, but the target's posture is 5. That alone prevents arrival, and
    // the reason goes to the log, not to a box.
    fake.posture = 4;
    m().Teach_movetobutton_pressed();
    m().Teach_movetobutton_released();
    EXPECT_FALSE(view.hasPrefix("ok:"));
    EXPECT_NE(log.text().find("Posture or Multiturn Value is wrong."), std::string::npos);
}

// A move-to press stores where the robot stood, not where it is going. Moving from 100 to 200 to
// 300 therefore leaves 100 and 200, and moving back visits 200 first, then 100.
TEST_F(MoveToTest, MoveBackHistory) {
    f().moveto_mode = MOVETO_LIN;
    m().Teach_movebacktobutton_pressed();
    EXPECT_EQ(view.last("ERR!:"), "Previous target does not exist.");

    // Two move-tos from 100 to 200 to 300, then two move backs that arrive.
    for (double x : {200.0, 300.0}) {
        view.fields = fieldsAt(x);
        m().Teach_movetobutton_pressed();
        // The next press stores this position, so it has to be updated before the loop goes round.
        fake.setPose({x, 0, 300, 0, 0, 180});
        m().Teach_movetobutton_released();
    }
    EXPECT_EQ(m().cnt_before_pos(), 2u);
    for (double x : {200.0, 100.0}) {
        markNow();
        view.clear();
        m().Teach_movebacktobutton_pressed();
        const auto moves = movesSinceMark();
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_NEAR(flatParams(moves[0])[0], x / 1000, 1e-9);
        m().Teach_movebacktobutton_released();
        EXPECT_FALSE(view.hasPrefix("ok:"));  // not there yet: the entry stays
        // An entry is removed on arrival, not on the press. A move back that is released early can
        // be repeated to the same place.
        EXPECT_EQ(m().cnt_before_pos(), x == 200.0 ? 2u : 1u);
        // With the robot now at the target, the second press and release count as an arrival and
        // remove the entry.
        fake.setPose({x, 0, 300, 0, 0, 180});
        m().Teach_movebacktobutton_pressed();
        m().Teach_movebacktobutton_released();
        EXPECT_TRUE(view.has("ok:MoveTo/Target Arrived\n(BackTo Last Position)"));
    }
    EXPECT_EQ(m().cnt_before_pos(), 0u);
    EXPECT_EQ(m().cnt_before_jnt(), 0u);
    view.clear();
    m().Teach_movebacktobutton_pressed();
    EXPECT_EQ(view.last("ERR!:"), "Previous target does not exist.");

    // Full: the oldest entry goes.
    PoseEntry e;
    // The history is empty here, so this fills it with x from 0 up to depth minus 1. Both lists
    // are filled to keep the pose and joint entries paired.
    for (size_t i = 0; i < kMoveBackDepth; ++i) {
        e.pose[0] = static_cast<double>(i);
        m().before_pos.push_back(e);
        m().before_jnt.push_back({});
    }
    ASSERT_TRUE(m().record());
    EXPECT_EQ(m().cnt_before_pos(), kMoveBackDepth);
    // The entry with x 0 was dropped, so 1 is now the oldest. The newest is 100, where the last
    // move back left the robot.
    EXPECT_EQ(m().before_pos.front().pose[0], 1.0);
    EXPECT_NEAR(m().before_pos.back().pose[0], 100.0, 1e-9);
}

TEST_F(MoveToTest, HomeOnAModelAlreadyHomeNeitherAsksNorMoves) {
    // Each joint is at most 0.01 from zero, which counts as home. The first pass runs unarmed and
    // the second with the button armed.
    fake.setJoints({0.01, -0.01, 0.01, 0.01, -0.01, 0.01, 0, 0});
    for (int i = 0; i < 2; ++i) {
        m().Teach_MoveToHome_pressed();
        m().Teach_MoveToHome_released();
        if (i == 0)
            t->buttons.arm(TwoStage::Home);  // and armed: the same
    }
    EXPECT_EQ(view.calls().front(), "ok:Home Position/Arrived Home Position.");
    EXPECT_FALSE(view.hasPrefix("ask:"));
    EXPECT_TRUE(movesSinceMark().empty());
}

// Home takes two presses. The first asks and arms, and its release does nothing; the second moves,
// and its release aborts, judges arrival and disarms. wait_flag is 1 after arming, 0 during the
// move and 1 again after arrival.
TEST_F(MoveToTest, HomeArmsMovesAndDisarmsOnArrival) {
    setModel("RQMYU", false);
    m().Teach_MoveToHome_pressed();
    EXPECT_TRUE(view.has("ask:Home Position"));
    EXPECT_TRUE(t->buttons.isArmed(TwoStage::Home));
    EXPECT_EQ(t->buttons.wait_flag, 1);
    m().Teach_MoveToHome_released();  // the arming tap's release: nothing
    EXPECT_EQ(fake.countOf(kAbortm, mark), 0);
    EXPECT_TRUE(movesSinceMark().empty());

    m().Teach_MoveToHome_pressed();
    EXPECT_EQ(t->buttons.wait_flag, 0);
    auto moves = movesSinceMark();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(flatParams(moves[0]), (std::vector<double>{0, 0, 30, 0, 0, 0, 2.0, 0.4, 0.4}));
    EXPECT_EQ(view.last("status:"), "Home Position..");
    // Unlike a move-to, a home move leaves this flag false.
    EXPECT_FALSE(motionState().ret_moving);
    // J5 and J6 stand at 50 and 60 although 0 was commanded, and arrival is still reported.
    fake.setJoints({0, 0, 30, 0, 50, 60, 0, 0});  // J1, J2 and J4 at 0 are home here
    m().Teach_MoveToHome_released();
    EXPECT_EQ(fake.countOf(kAbortm, mark), 1);
    EXPECT_TRUE(view.has("ok:Home Position/Arrived Home Position"));
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Home));
    EXPECT_EQ(t->buttons.wait_flag, 1);
}

TEST_F(MoveToTest, EncoderResetAndHandAlignment) {
    // No encoder-reset position for the model: nothing at all.
    m().Teach_MoveToEncReset_pressed();
    m().Teach_MoveToEncReset_released();
    EXPECT_TRUE(view.calls().empty());

    // Once a position is set, this button works in two stages as well: the first press asks, the
    // second moves.
    m().setEncresetPosition({0, 0, 30, 0, 50, 0});
    m().Teach_MoveToEncReset_pressed();
    EXPECT_TRUE(view.has("ask:Encoder Reset Position"));
    m().Teach_MoveToEncReset_pressed();
    auto moves = movesSinceMark();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(flatParams(moves[0]), (std::vector<double>{0, 0, 30, 0, 50, 0, 2.0, 0.4, 0.4}));
    // J1 is 0.02 away from its target and still counts as arrived.
    fake.setJoints({0.02, 0, 30, 0, 50, 0, 0, 0});
    m().Teach_MoveToEncReset_released();
    EXPECT_TRUE(view.has("ok:MoveTo Encoder Reset Position/Arrived Encoder Reset Position"));

    setModel("RQMN", true);
    fake.auxReplies = true;
    // The expected angles are those of rounding to the nearest multiple of 90. 44.9 is just under
    // halfway and goes to 0; -136 is 44 from -180 but 46 from -90, so it goes to -180.
    fake.setPose({100, 0, 300, 10, 44.9, -136});
    view.clear();
    markNow();
    m().Teach_MoveToHandAlign_pressed();
    m().Teach_MoveToHandAlign_pressed();
    moves = movesSinceMark();
    ASSERT_EQ(moves.size(), 1u);
    const auto p = flatParams(moves[0]);
    EXPECT_NEAR(p[4], 0.0, 1e-9);               // ry 44.9 -> 0
    EXPECT_NEAR(p[5], -180 * kPi / 180, 1e-9);  // rx -136 -> -180
    // The speed of the other moves to a target (40 mm/s), not its hundred thousandth.
    EXPECT_NEAR(p[12], 40.0 / 1000, 1e-12);
    // RQMN gets 1.0 here, where the KTE and KTEW moves send 0.4.
    EXPECT_EQ(p[13], 1.0);
    EXPECT_EQ(view.last("status:"), "HAND ALIGN");
    // The tolerance is wider than for a move-to: 0.04 degrees passes here, while 0.03 fails there.
    fake.setPose({100, 0, 300, 10, 0.04, -180});
    m().Teach_MoveToHandAlign_released();
    EXPECT_TRUE(view.has("ok:MoveTo Hand Alignment Position/Arrived Hand Alignment Position"));
}

// A press can end without a release, either reported as lost or because the screen stops
// confirming it. In both cases the move is aborted once and no arrival is shown.
TEST_F(MoveToTest, ALostOrUnconfirmedPressStopsTheMove) {
    m().Teach_movetobutton_pressed();
    ASSERT_TRUE(m().moveHeld());
    m().pressLost(PressEnd::BoxOrDialog);
    EXPECT_EQ(fake.countOf(kAbortm, mark), 1);
    EXPECT_FALSE(view.hasPrefix("ok:"));
    EXPECT_FALSE(m().moveHeld());
    // The release of a press already over sends it no second abort.
    markNow();
    // A late confirmation must not bring the ended press back to life, or the release below would
    // act on it.
    t->press.confirm();
    m().Teach_movetobutton_released();
    EXPECT_EQ(fake.countOf(kAbortm, mark), 0);

    markNow();
    m().Teach_movetobutton_pressed();
    // Nobody confirms this press. Each poll runs one watch pass, standing in for the thread that
    // is switched off, until the press times out and the abort is sent.
    ASSERT_TRUE(FakeController::waitFor([&] {
        t->watchPass();
        return fake.countOf(kAbortm, mark) == 1;
    }));
    EXPECT_FALSE(m().moveHeld());
    EXPECT_EQ(t->press.endedBy(), PressEnd::ScreenSilent);
}

}  // namespace
}  // namespace pendant
