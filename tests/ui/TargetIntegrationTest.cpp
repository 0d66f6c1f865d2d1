/*
 * Drives the teaching page's buttons with mouse events and checks what a virtual controller made
 * of them. Each test gets a new controller, a robot connection placed in the shared motion state,
 * and a main window that uses it. A press leads to commands sent over that connection, and the
 * tests read the pose, the queue and the command journal back from the controller. Waiting is done
 * by pump, which keeps Qt's events running meanwhile, and message boxes are answered and logged so
 * that none blocks a test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QtTest/QTest>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "controller/Robot.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "tests/ui/GuiTest.h"
#include "ui/motion/TargetScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

// Returns true as soon as the condition holds and false once the time is up. The condition is
// checked before the clock, so it is evaluated at least once. Events are processed between checks,
// because timers and queued calls of the window run on this thread and would stand still in a
// plain sleep.
bool pump(const std::function<bool()>& done, int ms = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using Boxes = test::AnswerEveryBox;

// Moves to targets on the virtual robot through the teaching page's buttons.
class TargetsOnTheVirtualController : public ::testing::Test {
  protected:
    // Runs once for the suite. The application object has to exist before any widget is created.
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
    }

    void SetUp() override {
        vc = std::make_unique<test::VirtualController>(
            test::VirtualControllerConfig{{"robot", {{"model", "KTE0650P01"}}}});
        // The joints are set before the window is built and before start is read at the end of
        // SetUp, so the targets are offsets from this posture.
        vc->set({{"joints", QJsonArray{10, 80, 5, 0, 15, 0, 0, 0}}});
        MotionState& ms = motionState();
        ms.setModelname("KTE");
        ms.use_aux = false;
        auto rb = std::make_shared<Robot>("127.0.0.1", vc->commandPort(), vc->settings().timeouts);
        rb->setConsole([](const std::string&) {});
        ASSERT_TRUE(rb->open());
        // The robot is placed in the shared state before the main window is constructed, so the
        // window finds an open connection from the beginning.
        ms.setRb(rb);
        ms.rb_opened = true;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
        w->show();
        w->ui.pageList->setCurrentWidget(w->ui.teachingPage);
        boxes = std::make_unique<Boxes>();
        start = pose();
    }

    void TearDown() override {
        // The window goes first, while the box log and the robot still exist. The controller is
        // destroyed with the fixture, after the shared state has let go of its robot.
        w.reset();
        boxes.reset();
        motionState().setRb(nullptr);
    }

    std::array<double, 6> pose() const {
        const QJsonArray p = vc->state()["pose"].toArray();
        std::array<double, 6> out{};
        for (int i = 0; i < 6; ++i)
            out[i] = p[i].toDouble();
        return out;
    }
    // Compares x, y and z and leaves out the three angles, so the tolerance is a distance in
    // millimetres along each axis.
    bool near(const std::array<double, 6>& a, const std::array<double, 6>& b, double tol) const {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(a[i] - b[i]) > tol)
                return false;
        return true;
    }
    // An empty queue means no move is pending on the controller. That is also true before the
    // first command arrives, so the tests that wait for an arrival combine it with the pose or
    // with idle().
    bool standing() const { return vc->state()["queue"].toInt() == 0; }
    template <class T>
    T* find(const char* name) const {
        auto* x = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    // Fills the fields as a user would type them. Three decimals change a coordinate by at most
    // 0.0005 mm, which stays within the 0.001 mm allowed when the moves are compared. The posture
    // is taken from the controller's present one.
    void setFields(const std::array<double, 6>& p) {
        const char* names[] = {"Tch_Target_X",  "Tch_Target_Y",  "Tch_Target_Z",
                               "Tch_Target_Rz", "Tch_Target_Ry", "Tch_Target_Rx"};
        for (int i = 0; i < 6; ++i)
            find<QLineEdit>(names[i])->setText(QString::number(p[i], 'f', 3));
        find<QLineEdit>("Tch_Target_Posture_1")
            ->setText(QString::number(vc->state()["posture"].toInt()));
        find<QLineEdit>("Tch_Target_Mt_1")->setText(QStringLiteral("0x000000"));
        for (int i = 1; i <= 8; ++i)
            find<QLineEdit>(QString("Tch_Target_J%1").arg(i).toLatin1())->setText("0");
    }
    std::array<double, 6> offset(double dx, double dy) const {
        auto p = start;
        p[0] += dx;
        p[1] += dy;
        return p;
    }
    // Press and release are separate because the move buttons work while held: a test looks at the
    // robot between the two.
    void press(const char* name) { QTest::mousePress(find<QAbstractButton>(name), Qt::LeftButton); }
    void release(const char* name) {
        QTest::mouseRelease(find<QAbstractButton>(name), Qt::LeftButton);
    }
    // The confirmed tap that arms a two-stage button.
    void arm(const char* name) {
        // Counting the boxes before the tap lets the check see just the ones this tap raised,
        // which must be exactly one.
        const size_t n = boxes->seen.size();
        press(name);
        release(name);
        EXPECT_EQ(boxes->since(n).size(), 1u);
    }
    // 10 mm/s, so that a move is still on its way when the test looks.
    void slow() {
        find<QSlider>("tchPosSpd")->setValue(10);
        // Confirms that the slider's value reached the speed used for linear moves, since the
        // timing of the tests that call this depends on it.
        ASSERT_EQ(w->targets->targets().move_cp_spd, 10.0);
    }
    void showTab(const char* name) { w->ui.tchTabWidget->setCurrentWidget(find<QWidget>(name)); }
    // x of the linear moves (cpmove, id 7) since `seq`, in mm.
    std::vector<double> linearMovesX(qint64 seq = 0) const {
        std::vector<double> out;
        for (const auto& e : vc->journal(QStringLiteral("command"), seq)) {
            const QJsonObject o = e.toObject();
            if (o["cmd"].toInt() == 7) {
                // The coordinates may sit inside nested arrays, so the loop steps into the first
                // element until that is a number. The controller takes metres: 0.45 becomes 450
                // mm.
                QJsonArray p = o["params"].toArray();
                while (!p.isEmpty() && p[0].isArray())
                    p = p[0].toArray();
                out.push_back(p[0].toDouble() * 1000.0);
            }
        }
        return out;
    }
    // Used as a mark: a test takes it before an action and then reads the journal from there. An
    // empty journal gives 0.
    qint64 lastSeq() const {
        const QJsonArray j = vc->journal(QStringLiteral("command"));
        return j.isEmpty() ? 0 : static_cast<qint64>(j.last().toObject()["seq"].toDouble());
    }
    // Three targets taught from the target fields, Linear.
    void teachThree() {
        find<QStackedWidget>("tchPosBox")->setCurrentWidget(find<QWidget>("tchReplacePage"));
        find<QLineEdit>("tchFilePosName")->setText(QStringLiteral("Position Data Name*"));
        find<QRadioButton>("tchLnrBtn_2")->setChecked(true);
        for (const auto& p : targets) {
            setFields(p);
            press("tchAddTarget");
            release("tchAddTarget");
        }
        auto* table = find<QTableWidget>("tchRecordTable");
        // An ASSERT, because the lines below read cells of the second and third rows, which would
        // be null in a shorter table.
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Target3"));
        EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("Linear"));
        // Every cell shows its whole text ("Position", "Joint", the coordinates).
        const QFontMetrics fm(table->font());
        // An item view draws a cell's text inside the focus frame's margin on both sides.
        const int margin =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        // A cell passes when its text plus the margin is no wider than its column, so a longer
        // label or a larger font shows up here as a failure.
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                EXPECT_LE(fm.horizontalAdvance(table->item(r, c)->text()) + margin,
                          table->columnWidth(c))
                    << table->item(r, c)->text().toStdString();
    }
    // Tells that the pendant has no motion in progress, while standing() tells that the
    // controller's queue is empty. A cycle is over when both hold, because the pendant still has
    // targets to send in between.
    bool idle() { return w->targets->targets().thread_flag.current() == Motion::None; }

    std::unique_ptr<test::VirtualController> vc;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<Boxes> boxes;
    std::array<double, 6> start{};
    std::vector<std::array<double, 6>> targets;
};

TEST_F(TargetsOnTheVirtualController, CycleHeldToTheEndVisitsTheTargetsInOrder) {
    targets = {offset(20, 0), offset(20, 20), offset(0, 20)};
    teachThree();
    showTab("tchPathCheckTab");
    // The first tap just arms the button and changes its text to the hold form. The press further
    // down starts the cycle.
    arm("tchRunTarget_Cycle");
    auto* cycle = find<QAbstractButton>("tchRunTarget_Cycle");
    EXPECT_EQ(cycle->text(), QStringLiteral("Cycle\n(Hold)"));
    // Marked after teaching and arming, so that the count below covers the cycle's own moves.
    const qint64 seq = lastSeq();
    press("tchRunTarget_Cycle");
    ASSERT_TRUE(pump([&] { return idle() && standing(); }));
    // The button is still held: the cycle ended by itself at the last target, and exactly three
    // moves show that it did not start over.
    EXPECT_TRUE(cycle->isDown());
    const auto x = linearMovesX(seq);
    ASSERT_EQ(x.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], targets[i][0], 1e-3) << i;
    EXPECT_TRUE(near(pose(), targets[2], 0.05));
    EXPECT_EQ(cycle->text(), QStringLiteral("Cycle\n(Hold)"));
    const size_t n = boxes->seen.size();
    // The arrival message belongs to the release and not to the arrival, so the boxes are counted
    // just before letting go. Releasing also disarms the button, which gets its plain text back.
    release("tchRunTarget_Cycle");
    EXPECT_EQ(boxes->since(n), std::vector<QString>{"Path Check (Cycle)/Target Arrived"});
    EXPECT_EQ(cycle->text(), QStringLiteral("Cycle"));
    EXPECT_FALSE(cycle->isChecked());
}

// The highlighted row is the target the robot is moving to, all through the cycle.
TEST_F(TargetsOnTheVirtualController, TheHighlightFollowsTheTargetBeingMovedTo) {
    targets = {offset(20, 0), offset(20, 20), offset(0, 20)};
    // At 10 mm/s each leg of 20 mm takes about two seconds, which leaves time to read the
    // highlight while the robot is under way.
    slow();
    teachThree();
    showTab("tchPathCheckTab");
    arm("tchRunTarget_Cycle");
    auto* table = find<QTableWidget>("tchRecordTable");
    const qint64 seq = lastSeq();
    press("tchRunTarget_Cycle");
    for (size_t i = 0; i < 3; ++i) {
        // The journal holding i + 1 moves means that the one to target i has been sent and the
        // next has not.
        ASSERT_TRUE(pump([&] { return linearMovesX(seq).size() == i + 1; })) << i;
        // On the way to target i, and once there, before the next one is sent.
        EXPECT_TRUE(pump([&] { return table->currentRow() == static_cast<int>(i); }, 2000))
            << "moving to " << i << ", row " << table->currentRow() << " highlighted";
        // Ends on arrival or when the next move has been sent, whichever is seen first. In the
        // second case the highlight may already have moved on, so the row is checked just when
        // target i is still the latest.
        ASSERT_TRUE(pump(
            [&] { return near(pose(), targets[i], 0.05) || linearMovesX(seq).size() > i + 1; }));
        if (linearMovesX(seq).size() == i + 1) {
            EXPECT_EQ(table->currentRow(), static_cast<int>(i)) << "arrived at " << i;
        }
    }
    ASSERT_TRUE(pump([&] { return idle() && standing(); }));
    // The condition is never true, so this is a plain wait of 100 ms with events running. A late
    // change of the highlight would show up before the last check.
    pump([] { return false; }, 100);
    EXPECT_EQ(table->currentRow(), 2) << "the cycle is over: the robot is at the last target";
    release("tchRunTarget_Cycle");
}

TEST_F(TargetsOnTheVirtualController, ReleasedMidCycleTheRobotStops) {
    // The second leg runs from 10 to 60 mm, about five seconds at this speed. The release comes
    // once x has passed 20 mm, well inside that leg, so stopping short of 59 mm shows that the
    // move was cut off.
    targets = {offset(10, 0), offset(60, 0), offset(60, 60)};
    slow();
    teachThree();
    showTab("tchPathCheckTab");
    arm("tchRunTarget_Cycle");
    const qint64 seq = lastSeq();
    press("tchRunTarget_Cycle");
    ASSERT_TRUE(pump([&] { return linearMovesX(seq).size() == 2 && pose()[0] > start[0] + 20; }));
    // Taken before the release, so that the abort, command 21, and any further linear move are
    // looked for after this point.
    const qint64 atRelease = lastSeq();
    release("tchRunTarget_Cycle");
    ASSERT_TRUE(pump([&] { return standing(); }));
    const auto stopped = pose();
    EXPECT_LT(stopped[0], start[0] + 59);  // short of the second target
    bool aborted = false;
    for (const auto& e : vc->journal(QStringLiteral("command"), atRelease))
        aborted = aborted || e.toObject()["cmd"].toInt() == 21;
    EXPECT_TRUE(aborted);
    // Nothing more is sent while released.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    // Time passes here with events running, so that a cycle still alive would have the chance to
    // send its next target.
    pump([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_TRUE(linearMovesX(atRelease).empty());
    EXPECT_TRUE(near(pose(), stopped, 1e-6));
}

TEST_F(TargetsOnTheVirtualController, MoveToAndMoveBackArrive) {
    showTab("tchMoveToTab");
    find<QRadioButton>("tchLnrBtn")->setChecked(true);
    find<QLineEdit>("tchFilePosName")->setText(QStringLiteral("P1"));
    const auto target = offset(15, -10);
    setFields(target);
    press("tchMoveToBtn");
    // The pose is part of the condition because the queue is also empty before the move has
    // reached the controller.
    ASSERT_TRUE(pump([&] { return near(pose(), target, 0.01) && standing(); }));
    size_t n = boxes->seen.size();
    release("tchMoveToBtn");
    EXPECT_EQ(boxes->since(n), std::vector<QString>{"MoveTo/Target Arrived"});
    // Goes back to where the robot stood before the move, and uses up the stored position: the
    // count at the end is 0.
    press("tchMoveBackToBtn");
    ASSERT_TRUE(pump([&] { return near(pose(), start, 0.01) && standing(); }));
    n = boxes->seen.size();
    release("tchMoveBackToBtn");
    EXPECT_EQ(boxes->since(n),
              std::vector<QString>{"MoveTo/Target Arrived\n(BackTo Last Position)"});
    EXPECT_EQ(w->targets->targets().moves.cnt_before_pos(), 0u);
}

TEST_F(TargetsOnTheVirtualController, HomeOnAModelAlreadyHome) {
    vc->set({{"joints", QJsonArray{0, 0, 0, 0, 0, 0, 0, 0}}});
    const qint64 seq = lastSeq();
    showTab("tchMoveToTab");
    press("tchMoveToHome");
    release("tchMoveToHome");
    // The whole log is compared, so this box must be the only one since SetUp. The joints already
    // stand at zero, and the loop below checks that command 5 is not sent.
    EXPECT_EQ(boxes->seen, std::vector<QString>{"Home Position/Arrived Home Position."});
    for (const auto& e : vc->journal(QStringLiteral("command"), seq))
        EXPECT_NE(e.toObject()["cmd"].toInt(), 5);
    EXPECT_EQ(find<QAbstractButton>("tchMoveToHome")->text(),
              QStringLiteral("\n\n\nHome\nPosition"));
}

TEST_F(TargetsOnTheVirtualController, AHeldMoveStopsWhenItsButtonIsDisabled) {
    showTab("tchMoveToTab");
    find<QRadioButton>("tchLnrBtn")->setChecked(true);
    find<QLineEdit>("tchFilePosName")->setText(QStringLiteral("P1"));
    // The target is 80 mm away, about eight seconds at 10 mm/s, so the robot is still moving when
    // the button is disabled.
    setFields(offset(80, 0));
    slow();
    press("tchMoveToBtn");
    ASSERT_TRUE(pump([&] { return pose()[0] > start[0] + 5; }));
    const qint64 seq = lastSeq();
    // The mouse is not released in this test, and a disabled widget ignores mouse events in any
    // case, so the stop has to come from the disabling itself.
    find<QAbstractButton>("tchMoveToBtn")->setEnabled(false);
    ASSERT_TRUE(pump([&] { return standing(); }));
    EXPECT_LT(pose()[0], start[0] + 79);
    bool aborted = false;
    for (const auto& e : vc->journal(QStringLiteral("command"), seq))
        aborted = aborted || e.toObject()["cmd"].toInt() == 21;
    EXPECT_TRUE(aborted);
    // The button must no longer count as held, although it saw no release.
    EXPECT_EQ(w->targets->heldButton(), nullptr);
}

}  // namespace
}  // namespace pendant
