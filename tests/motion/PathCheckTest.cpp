/*
 * Checks how a table of targets becomes motion, first as a plain conversion of one row to a
 * command, then as a run driven by a held Cycle or Step button. During a run the path-check
 * thread, the confirming thread and the test work side by side, so the tests wait for a number of
 * moves instead of looking at once. A row is sent, the fake's queue becomes non-empty, and the
 * test sets it to 0 to let the run go on. A release or a lost press aborts, and the next press
 * resumes at the row last sent unless it had been reached. A run that fails ends with the button
 * disarmed.
 */
#include <gtest/gtest.h>

#include "controller/ErrorTables.h"
#include "motion/Jog.h"
#include "tests/motion/TargetFixture.h"

namespace pendant {
namespace {

using namespace test;

// A valid row in table form, with each cell as text. The aux and rbcoord cells are left as a new
// row has them; tests that need them fill them in.
TargetRow positionRow(double x, const char* path = "Linear") {
    TargetRow r;
    r[RECORD_NAME_IDX] = "T";
    r[RECORD_TYPE_IDX] = "Position";
    r[RECORD_PATH_IDX] = path;
    const double v[6] = {x, 0, 300, 0, 0, 180};
    for (int i = 0; i < 6; ++i)
        r[RECORD_X_J1_IDX + i] = fmt3(v[i]);
    r[RECORD_POSTURE_IDX] = "5";
    r[RECORD_CC_IDX] = "0x000001";
    return r;
}

// The arguments stay in table units, mm and degrees, before any change to wire units. A joint row
// gives a joint move even though its path says Linear, and its first six cells are then sent as
// joint values.
TEST(PathCheckRows, CommandAndSpeedPerRowAndModelGroup) {
    TargetRow joint = positionRow(1);
    joint[RECORD_TYPE_IDX] = "Joint";
    joint[RECORD_AUX1_J7_IDX] = "7";
    joint[RECORD_AUX2_J8_IDX] = "8";
    TargetRow aux = positionRow(1, "PTP");
    for (int i = 0; i < 4; ++i)
        aux[RECORD_AUX1_J7_IDX + i] = std::to_string(i + 1);
    aux[RECORD_RBCOORD_IDX] = "2";
    TargetRow auxLinear = aux;
    auxLinear[RECORD_PATH_IDX] = "Linear";
    struct Case {
        const char* what;
        TargetRow row;
        const char* model;
        bool robotOnly;
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"linear KTE",
         positionRow(1),
         "KTE",
         false,
         "cpmove",
         {1, 0, 300, 0, 0, 180, 5, 1, 40, 0.4, 0.4}},
        {"ptp KTE",
         positionRow(1, "PTP"),
         "KTE",
         false,
         "ptpmove_mt",
         {1, 0, 300, 0, 0, 180, 5, 1, 1, 0x11000000, 2, 0.4, 0.4}},
        {"ptp RQMN",
         aux,
         "RQMN",
         false,
         "ptpmovex_mt",
         {1, 0, 300, 0, 0, 180, 5, 2, 1, 0x11000000, 1, 2, 3, 4, 40, 1.0, 1.0}},
        {"linear KTEW",
         auxLinear,
         "KTEW",
         false,
         "cpmovex",
         {1, 0, 300, 0, 0, 180, 5, 2, 1, 2, 3, 4, 40, 0.4, 0.4}},
        {"linear KTEW robot only",
         auxLinear,
         "KTEW",
         true,
         "cpmovex",
         {1, 0, 300, 0, 0, 180, 5, 2, 9.123, 0, 0, 0, 40, 0.4, 0.4}},
        {"joint row marked Linear",
         joint,
         "RQMYU",
         false,
         "jntmove",
         {1, 0, 300, 0, 0, 180, 2, 1.0, 1.0}},
        {"joint row aux",
         joint,
         "KTEW",
         false,
         "jntmovex",
         {1, 0, 300, 0, 0, 180, 7, 8, 2, 0.4, 0.4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The aux list is the current position and matters only to the robot-only case, where
        // 9.1234 is sent as 9.123. 40 and 2 are the two speeds: linear moves take 40 and joint
        // moves 2, while PTP takes 2 on KTE but 40 on RQMN.
        const auto m = PathCheck::rowMove(c.row, 0, c.model, auxModel(c.model), c.robotOnly,
                                          {9.1234, 0, 0, 0}, 40, 2, &error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->command.name, c.name);
        // Arguments may be whole or real numbers; reading them all as real allows one comparison.
        std::vector<double> got;
        for (const auto& n : m->command.args)
            got.push_back(n.real());
        EXPECT_EQ(got, c.args);
    }
}

// Rows are passed counting from 0 and named counting from 1, so index 2 is reported as "Row 3".
// The message also names the cell, so the operator can find it.
TEST(PathCheckRows, ARowThatDoesNotConvertIsNamed) {
    struct Case {
        int col;
        const char* text;
        const char* error;
    } cases[] = {
        {RECORD_X_J1_IDX, "abc", "Row 3, cell X: not a number"},
        {RECORD_RX_J6_IDX, "nan", "Row 3, cell Rx: not a number"},
        {RECORD_PATH_IDX, "Curve", "Row 3, cell Path: neither Linear nor PTP"},
        {RECORD_TYPE_IDX, "", "Row 3, cell Type: neither Position nor Joint"},
        {RECORD_POSTURE_IDX, "x", "Row 3, cell Posture: not a whole number"},
    };
    for (const auto& c : cases) {
        TargetRow r = positionRow(1);
        r[c.col] = c.text;
        std::string error;
        EXPECT_FALSE(PathCheck::rowMove(r, 2, "KTE", false, false, {}, 40, 2, &error));
        EXPECT_EQ(error, c.error);
    }
    // Uses a PTP row because its command carries the counter. "0x1" has one digit where a valid
    // cell has six, and only the start of the message is compared.
    TargetRow r = positionRow(1, "PTP");
    r[RECORD_CC_IDX] = "0x1";
    std::string error;
    EXPECT_FALSE(PathCheck::rowMove(r, 0, "KTE", false, false, {}, 40, 2, &error));
    EXPECT_EQ(error.rfind("Row 1, cell Crossover Counter", 0), 0u);
}

// The path-check thread runs; a confirmer plays the screen's timer while the button is held.
class PathCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setModel("KTE", false);
        rb = fake.connect();
        // After a move the fake's queue reports one entry, as if the robot were on its way, until
        // a test sets it to 0.
        fake.queueAfterMove = 1;
        JogOptions o;
        o.channel = [this] { return rb; };
        o.permissionPause = [] {};
        t = std::make_unique<jog>(o);
        t->attach(&view);
        view.fields = fieldsAt(200);
        // Started last because it uses the jog. Without a confirmation every few milliseconds, a
        // held press would be ended as ScreenSilent.
        confirmer = std::thread([this] {
            while (!stop) {
                t->confirmPress();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    void TearDown() override {
        // The confirmer uses the jog, so it must be stopped and joined before the jog is
        // destroyed.
        stop = true;
        confirmer.join();
        t.reset();
    }
    void rows(std::initializer_list<double> xs) {
        for (double x : xs)
            t->list.add(positionRow(x));
    }
    bool idle() const { return t->thread_flag.current() == Motion::None; }
    // Nothing more is asked of the controller once a press is over: a while passes quietly.
    static void quietWhile() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }
    PathCheck& p() { return t->path; }
    size_t moves() const { return fake.moves().size(); }
    // Converts the x of the i-th move back from metres to mm. There must be more than i moves, so
    // wait for the count first.
    double moveX(size_t i) const { return flatParams(fake.moves()[i])[0] * 1000; }
    // The tap that arms, then the press.
    void holdCycle() {
        // Arming takes a full tap, press and release. If the button is still armed from an earlier
        // run, the single press below resumes it.
        if (!t->buttons.isArmed(TwoStage::Cycle)) {
            p().Teach_run_target_Cycle_pressed();
            p().Teach_run_target_Cycle_released();
        }
        p().Teach_run_target_Cycle_pressed();
    }
    void holdStep() {
        if (!t->buttons.isArmed(TwoStage::Step)) {
            p().Teach_run_target_Step_pressed();
            p().Teach_run_target_Step_released();
        }
        p().Teach_run_target_Step_pressed();
    }
    static bool waitFor(const std::function<bool()>& f) { return FakeController::waitFor(f); }

    FakeController fake;
    RecordingMoveView view;
    std::shared_ptr<Robot> rb;
    std::unique_ptr<jog> t;
    std::atomic<bool> stop{false};
    std::thread confirmer;
};

TEST_F(PathCheckTest, CycleHeldToTheEnd) {
    rows({200, 300, 400});
    holdCycle();
    EXPECT_TRUE(view.has("ask:Path Check (Cycle)"));
    EXPECT_TRUE(view.has("pathPage"));
    EXPECT_EQ(t->thread_flag.current(), Motion::Cycle);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitFor([&] { return moves() == i + 1; })) << i;
        // The robot is on its way: nothing more is sent until the queue is seen empty.
        const int queries = fake.countOf(kSyssts);
        // Three more queue queries show that the thread kept running while the queue was not
        // empty, so the unchanged number of moves means it is waiting, not stuck.
        ASSERT_TRUE(waitFor([&] { return fake.countOf(kSyssts) >= queries + 3; }));
        EXPECT_EQ(moves(), i + 1);
        EXPECT_TRUE(view.has("row:" + std::to_string(i)));
        // Set before the queue is emptied, because an empty queue lets the thread go on at once.
        // The last value, 400, is the target the release compares with.
        fake.setPose({200.0 + 100 * i, 0, 300, 0, 0, 180});
        fake.queue = 0;
    }
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(moves(), 3u);
    EXPECT_EQ(view.last("row:"), "2") << "the highlight stays on the last target reached";
    EXPECT_EQ(moveX(0), 200);
    EXPECT_EQ(moveX(2), 400);
    EXPECT_TRUE(t->buttons.isArmed(TwoStage::Cycle));  // "Cycle\n(Hold)" stays
    // Back at the first row, so a later run starts from the top.
    EXPECT_EQ(p().path_index, 0);
    p().Teach_run_target_Cycle_released();
    EXPECT_TRUE(view.has("ok:Path Check (Cycle)/Target Arrived"));
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Cycle));
    EXPECT_EQ(view.last("status:"), "MOVE");
}

// The run is stopped while on its way to 300. The next press sends 300 again instead of skipping
// to 400.
TEST_F(PathCheckTest, CycleReleasedMidMoveStopsAndResumesAtTheSameRow) {
    rows({200, 300, 400});
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return moves() == 1; }));
    fake.queue = 0;
    ASSERT_TRUE(waitFor([&] { return moves() == 2; }));
    // Counted beforehand so that the check below sees only the abort sent by the release.
    const int aborts = fake.countOf(kAbortm);
    p().Teach_run_target_Cycle_released();
    EXPECT_GT(fake.countOf(kAbortm), aborts);  // at once, not at the thread's next pass
    EXPECT_FALSE(view.hasPrefix("ok:"));
    // Released: nothing is sent, whatever the queue says.
    fake.queue = 0;
    quietWhile();
    EXPECT_EQ(moves(), 2u);
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return moves() == 3; }));
    EXPECT_EQ(moveX(2), 300);
}

// A step moves one row per press, and arrival ends the press even if the button stays down. The
// button remains armed while rows are left and is disarmed after the last.
TEST_F(PathCheckTest, StepByStep) {
    rows({200, 300});
    holdStep();
    EXPECT_TRUE(view.has("ask:Path Check (Step)"));
    ASSERT_TRUE(waitFor([&] { return moves() == 1; }));
    EXPECT_EQ(moveX(0), 200);
    fake.setPose({200, 0, 300, 0, 0, 180});
    fake.queue = 0;
    // Arrived and still held: nothing moves, and the highlight stays on the target reached.
    ASSERT_TRUE(waitFor([&] { return !t->press.live(); }));
    EXPECT_EQ(t->press.endedBy(), PressEnd::Done);
    quietWhile();
    EXPECT_EQ(moves(), 1u);
    EXPECT_EQ(view.last("row:"), "0");
    p().Teach_run_target_Step_released();
    EXPECT_TRUE(view.has("ok:Path Check (Step)/Target Arrived"));
    EXPECT_TRUE(t->buttons.isArmed(TwoStage::Step));
    holdStep();
    ASSERT_TRUE(waitFor([&] { return moves() == 2; }));
    EXPECT_EQ(moveX(1), 300);
    fake.setPose({300, 0, 300, 0, 0, 180});
    fake.queue = 0;
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(view.last("row:"), "1");
    // Clears the first step's arrival message, so that the check below can only find the second
    // one.
    view.clear();
    p().Teach_run_target_Step_released();
    EXPECT_TRUE(view.has("ok:Path Check (Step)/Target Arrived"));
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Step));  // the last step: "Step" again
}

TEST_F(PathCheckTest, AStepReleasedOnItsWayIsSentAgainAndARowChosenGoesFirst) {
    rows({200, 300, 400});
    holdStep();
    ASSERT_TRUE(waitFor([&] { return moves() == 1; }));
    // The queue still holds the move, so the row does not count as reached and stays next in line.
    p().Teach_run_target_Step_released();  // on its way: the queue is not empty
    fake.queue = 0;                        // the abort emptied it
    holdStep();
    ASSERT_TRUE(waitFor([&] { return moves() == 2; }));
    EXPECT_EQ(moveX(1), 200) << "the same row again";
    p().Teach_run_target_Step_released();
    fake.queue = 0;
    // Counts from 0. A row picked in the table takes precedence over the one the run would resume
    // at.
    view.current = 2;  // the operator picks the third row
    holdStep();
    ASSERT_TRUE(waitFor([&] { return moves() == 3; }));
    EXPECT_EQ(moveX(2), 400);
    EXPECT_EQ(view.last("row:"), "2");
    p().Teach_run_target_Step_released();
}

TEST_F(PathCheckTest, RefusedRowIsResentWhileHeldAndTheReleaseDisarms) {
    rows({200, 300});
    // Large enough that every resend in this test is refused.
    fake.refuseMoves = 1000;
    holdCycle();
    // At least two, since the thread keeps resending for as long as the button is held.
    ASSERT_TRUE(waitFor([&] { return moves() >= 2; }));
    EXPECT_EQ(moveX(0), 200);
    EXPECT_EQ(moveX(1), 200);  // the same row again
    EXPECT_TRUE(view.has("alarm"));
    EXPECT_EQ(view.last("status:"), commandErrorText(3, 12));
    EXPECT_TRUE(p().errcheck);
    p().Teach_run_target_Cycle_released();
    // After a refusal the release disarms the button and clears the error mark, so a new run has
    // to be armed again.
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Cycle));
    EXPECT_TRUE(view.has("idle:2"));
    EXPECT_FALSE(p().errcheck);
    EXPECT_FALSE(view.hasPrefix("ok:"));
}

TEST_F(PathCheckTest, FailedQueueQueriesAreNeverAnEmptyQueue) {
    rows({200});
    // The length is 0 behind the failures, so a failed query must not be taken for this answer.
    // Two failures are tolerated and the row is then sent; failures that go on end the run.
    fake.queue = 0;
    fake.failQueries = 2;
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return moves() == 1; }));  // two failures, then it goes on
    EXPECT_FALSE(view.hasPrefix("status:Motion queue"));
    p().Teach_run_target_Cycle_released();

    fake.failQueries = 1000;
    holdCycle();
    // The run ends, then says why.
    ASSERT_TRUE(waitFor([&] {
        return idle() && view.last("status:") == "Motion queue query failed\n(path check stopped)";
    })) << view.last("status:");
    // No second move was sent while the queue's length was unknown.
    EXPECT_EQ(moves(), 1u);
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Cycle));
    // Both are needed for the new run: queries that succeed, and a queue emptied of the earlier
    // move.
    fake.failQueries = 0;
    fake.queue = 0;
    // The thread still runs: a new run works.
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return moves() == 2; }));
}

// Rows are converted when their turn comes, so the first one moves before the decimal comma in the
// second is noticed.
TEST_F(PathCheckTest, ARowThatDoesNotConvertStopsTheRun) {
    rows({200});
    TargetRow bad = positionRow(300);
    bad[RECORD_Y_J2_IDX] = "1,5";
    t->list.add(bad);
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return moves() == 1; }));
    // Lets the run go on to the second row, where it stops.
    fake.queue = 0;
    // The run ends, then says why.
    ASSERT_TRUE(waitFor([&] {
        return idle() && view.last("status:") == "Path check stopped\nRow 2, cell Y: not a number";
    })) << view.last("status:");
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Cycle));
    EXPECT_EQ(moves(), 1u);
}

TEST_F(PathCheckTest, ALostPressSendsNothingUntilPressedAgain) {
    rows({200, 300});
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return moves() == 1; }));
    const int aborts = fake.countOf(kAbortm);
    p().pressLost(PressEnd::TouchCancelled);
    // Checked without waiting, because the call itself sends the abort.
    EXPECT_GT(fake.countOf(kAbortm), aborts);
    fake.queue = 0;
    quietWhile();
    EXPECT_EQ(moves(), 1u);
    // Pressed without a new arming tap: losing the press leaves the button armed.
    p().Teach_run_target_Cycle_pressed();
    ASSERT_TRUE(waitFor([&] { return moves() == 2; }));
    EXPECT_EQ(moveX(1), 200);  // resumes at the row last sent
}

TEST_F(PathCheckTest, AnUnconfirmedPressStops) {
    rows({200, 300});
    // Stops the confirmations before the press, so that it is never confirmed.
    stop = true;
    confirmer.join();
    // TearDown joins this thread again, and joining one that has already been joined throws, so an
    // empty thread takes its place.
    confirmer = std::thread([] {});
    holdCycle();
    ASSERT_TRUE(waitFor([&] { return !p().path_flag; }));
    fake.queue = 0;
    const size_t sent = moves();
    // Either 0 or 1, depending on whether the first row went out before the press timed out.
    EXPECT_LE(sent, 1u);
    EXPECT_EQ(t->press.endedBy(), PressEnd::ScreenSilent);
    quietWhile();
    // The queue is empty and the button still down, yet no further row may follow.
    EXPECT_EQ(moves(), sent);
}

// With no rows, pressing either button reports that there is no target and leaves it disarmed, so
// nothing stays armed for a later press.
TEST_F(PathCheckTest, EmptyTableSaysNoTarget) {
    holdCycle();
    EXPECT_TRUE(view.has("ok:Path Check (Cycle)/No Target"));
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Cycle));
    holdStep();
    EXPECT_TRUE(view.has("ok:Path Check (Step)/No Target"));
    EXPECT_FALSE(t->buttons.isArmed(TwoStage::Step));
}

}  // namespace
}  // namespace pendant
