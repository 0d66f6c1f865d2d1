// Faults found on a controller host with real servers, each played on the virtual controller
// through the real window, with the controller's journal as the witness.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest/QTest>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "controller/Hold.h"
#include "io/IoState.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "tests/app/PendantRig.h"
#include "tests/ui/GuiTest.h"
#include "ui/io/IoScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using namespace test;

constexpr int kCpmove = 7;
constexpr int kJntmove = 5;

class MotionFaults : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        app();
        ASSERT_TRUE(enterWorkFolder());
    }
    void SetUp() override {
        MotionState& ms = motionState();
        ms.setModelname("KTE");
        ms.use_aux = false;
        ms.tp_jog_setting = false;
    }
    void TearDown() override {
        motionState().setRb(nullptr);
        ioState().reset();
    }
    static void showTab(Rig& r, const char* tab) {
        r.w->ui.tchTabWidget->setCurrentWidget(r.find<QWidget>(tab));
    }
    static int count(const std::vector<QJsonObject>& j, int cmd) {
        int n = 0;
        for (const auto& x : j)
            n += x["cmd"].toInt() == cmd;
        return n;
    }
    AnswerEveryBox boxes;
};

// Seen: 2 of 41 presses after an ordinary release sent their first segment without the
// permission and were refused [false, 3, 1].
TEST_F(MotionFaults, EveryPressTakesThePermissionBeforeItsFirstSegment) {
    Rig r("KTE0650P01");
    r.w->ui.pageList->setCurrentWidget(r.w->ui.teachingPage);
    showTab(r, "tchXYTab");
    auto* plus = r.find<QAbstractButton>("tchXHighBtn");
    auto* minus = r.find<QAbstractButton>("tchXLowBtn");
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> holdMs(20, 150);
    const qint64 start = r.lastSeq();
    for (int i = 0; i < 41; ++i) {
        QAbstractButton* b = i % 2 ? minus : plus;
        const qint64 before = r.lastSeq();
        QTest::mousePress(b, Qt::LeftButton);
        ASSERT_TRUE(pump([&] { return count(r.since(before), kCpmove) >= 1; })) << i;
        pumpFor(holdMs(rng));
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    pump([&] { return !r.w->motion->jogRunning() && r.w->motion->permission_flag == 1; });
    // Every segment goes out while the permission is held (taken, not given back since), and
    // none is refused.
    bool held = false;
    int segments = 0;
    for (const auto& x : r.since(start)) {
        const int cmd = x["cmd"].toInt();
        if (cmd == kAcq)
            held = true;
        if (cmd == 25)  // rel_permission
            held = false;
        if (cmd == kCpmove) {
            const QJsonArray res = x["results"].toArray();
            EXPECT_TRUE(held) << "a segment without the permission";
            EXPECT_TRUE(res.isEmpty() || res[0].toBool())
                << "refused: " << res[1].toInt() << "/" << res[2].toInt();
            ++segments;
        }
    }
    EXPECT_GE(segments, 41);
}

// Seen: 4 queued segments 17 ms after a 3 s stall, and the jog went on by itself.
TEST_F(MotionFaults, AThreeSecondStallEndsTheJogForGood) {
    Rig r("KTE0650P01");
    r.w->ui.pageList->setCurrentWidget(r.w->ui.teachingPage);
    showTab(r, "tchXYTab");
    auto* plus = r.find<QAbstractButton>("tchXHighBtn");
    const qint64 before = r.lastSeq();
    QTest::mousePress(plus, Qt::LeftButton);
    ASSERT_TRUE(pump([&] { return count(r.since(before), kCpmove) >= 2; }));
    const qint64 stalled = r.lastSeq();
    r.vc->injectFault(QStringLiteral("stall"), {{"seconds", 3.0}});
    // The button stays held through the stall and after it.
    ASSERT_TRUE(pump(
        [&] {
            for (const auto& x : r.since(stalled))
                if (x["event"].toString() == QLatin1String("stall_end"))
                    return true;
            return false;
        },
        6000));
    pumpFor(300);
    EXPECT_EQ(r.w->motion->press.endedBy(), PressEnd::ControllerStall);
    // From the stall on: at most the segment under way when it began, then the abort, and
    // no segment after it.
    int segments = 0;
    bool stall = false, aborted = false;
    for (const auto& x : r.since(stalled)) {
        stall = stall || x["event"].toString() == QLatin1String("stall");
        aborted = aborted || (stall && x["cmd"].toInt() == kAbortm);
        if (stall && x["cmd"].toInt() == kCpmove) {
            ++segments;
            EXPECT_FALSE(aborted) << "a segment after the stall's abort";
        }
    }
    EXPECT_TRUE(aborted);
    EXPECT_LE(segments, 1);
    // Nothing was queued again: once the stall is over the robot stands.
    EXPECT_TRUE(pump([&] { return r.vc->state()["queue"].toInt() == 0; }, 3000));
    const qint64 end = r.lastSeq();
    pumpFor(300);
    EXPECT_EQ(count(r.since(end), kCpmove), 0) << "the jog went on by itself";
    EXPECT_GE(count(r.since(stalled), kAbortm), 1);
    QTest::mouseRelease(plus, Qt::LeftButton);
}

// Seen: DO1 of an RQMNU stayed on the whole 3 s the main thread was stuck.
TEST_F(MotionFaults, AHeldOutputGoesOffWhileTheScreenIsStuck) {
    motionState().setModelname("RQMNU");
    motionState().use_aux = true;
    Rig r("RQMNU-01");
    r.w->ui.pageList->setCurrentWidget(r.w->ui.IOPage);
    auto* do1 = r.find<QAbstractButton>("DO1Btn");
    const qint64 before = r.lastSeq();
    QTest::mousePress(do1, Qt::LeftButton);
    ASSERT_TRUE(pump([&] {
        for (const auto& x : r.since(before))
            if (output1(x) == 1)
                return true;
        return false;
    }));
    const auto stuck = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the main thread is stuck
    // While it was stuck, another thread wrote "0": the output was off before it woke.
    EXPECT_EQ(r.vc->state()["digital_outputs"].toInt() & 1, 0);
    double firstOff = 0, firstOn = 0;
    for (const auto& x : r.since(before)) {
        if (output1(x) == 1 && firstOn == 0)
            firstOn = x["time"].toDouble();
        if (output1(x) == 0 && firstOff == 0)
            firstOff = x["time"].toDouble();
    }
    ASSERT_GT(firstOff, 0.0) << "no 0 written";
    EXPECT_LT(firstOff - firstOn, 1.0) << "written only after the screen woke";
    (void)stuck;
    EXPECT_EQ(r.w->io->panel().hold().endedBy(), PressEnd::ScreenSilent);
    QTest::mouseRelease(do1, Qt::LeftButton);
}

// Seen: Linear chosen, then the joint tab, then the Move tab: PTP shown, cpmove sent; on a
// 6-axis model Linear out of reach on the Move and Path tabs.
TEST_F(MotionFaults, TheMoveKindSentIsTheOneTheScreenShows) {
    struct Model {
        const char* string;
        const char* code;
        bool aux;
    };
    for (const Model& m : {Model{"KTE0650P01", "KTE", false}, Model{"RQMN-01", "RQMN", true}}) {
        SCOPED_TRACE(m.code);
        motionState().setModelname(m.code);
        motionState().use_aux = m.aux;
        Rig r(m.string);
        r.w->ui.pageList->setCurrentWidget(r.w->ui.teachingPage);
        auto* lnr = r.find<QRadioButton>("tchLnrBtn");
        auto* lnr2 = r.find<QRadioButton>("tchLnrBtn_2");
        // The target: where the robot is (every move kind reaches it).
        auto fields = [&] {
            const QJsonArray p = r.vc->state()["pose"].toArray();
            const char* names[] = {"Tch_Target_X",  "Tch_Target_Y",  "Tch_Target_Z",
                                   "Tch_Target_Rz", "Tch_Target_Ry", "Tch_Target_Rx"};
            for (int i = 0; i < 6; ++i)
                r.find<QLineEdit>(names[i])->setText(QString::number(p[i].toDouble(), 'f', 3));
            const QJsonArray j = r.vc->state()["joints"].toArray();
            for (int i = 1; i <= 8; ++i)
                r.find<QLineEdit>(QString("Tch_Target_J%1").arg(i).toLatin1())
                    ->setText(QString::number(j[i - 1].toDouble(), 'f', 3));
            r.find<QLineEdit>("Tch_Target_Posture_1")
                ->setText(QString::number(r.vc->state()["posture"].toInt()));
            r.find<QLineEdit>("Tch_Target_Mt_1")->setText(QStringLiteral("0x000000"));
            r.find<QLineEdit>("Tch_Target_Rbcoord")->setText(QStringLiteral("1"));
            for (int i = 1; i <= 4; ++i)
                r.find<QLineEdit>(QString("Tch_Target_Aux%1").arg(i).toLatin1())->setText("0");
            r.find<QLineEdit>("tchFilePosName")->setText(QStringLiteral("P1"));
        };
        // Move To on the Move tab: the kind sent against what the pair shows.
        auto moveTo = [&](const char* step) {
            SCOPED_TRACE(step);
            showTab(r, "tchMoveToTab");
            fields();
            const bool linearShown = lnr->isChecked();
            EXPECT_EQ(lnr2->isChecked(), linearShown) << "the two pairs differ";
            const qint64 before = r.lastSeq();
            auto* b = r.find<QAbstractButton>("tchMoveToBtn");
            QTest::mousePress(b, Qt::LeftButton);
            int sent = 0;
            pump([&] {
                for (const auto& x : r.since(before))
                    if (kMotionCommands.count(x["cmd"].toInt()))
                        sent = x["cmd"].toInt();
                return sent != 0;
            });
            QTest::mouseRelease(b, Qt::LeftButton);
            pump([&] { return !QApplication::activeModalWidget(); });
            EXPECT_EQ(sent == kCpmove, linearShown)
                << "shown " << (linearShown ? "Linear" : "PTP") << ", sent " << sent;
            return linearShown;
        };
        // At the start the jog's XY tab is shown: Linear is there to choose on the Move tab.
        showTab(r, "tchMoveToTab");
        EXPECT_TRUE(lnr->isEnabled()) << "Linear out of reach at the start";
        lnr->click();
        EXPECT_TRUE(moveTo("Linear chosen")) << "Linear chosen, PTP shown";
        showTab(r, "tchXYTab");
        showTab(r, "tchJntTab");
        EXPECT_FALSE(moveTo("joint tab, then the Move tab"));
        EXPECT_FALSE(lnr->isEnabled());
        showTab(r, "tchXYTab");
        EXPECT_TRUE(moveTo("XY tab: the Linear memory")) << "the memory of Linear";
        r.find<QRadioButton>("tchPTPBtn_2")->click();
        EXPECT_FALSE(moveTo("PTP on the Path tab's pair"));
        r.find<QRadioButton>("tchReplaceCurrentCoord_2")->click();  // joints
        EXPECT_FALSE(moveTo("the joint target kind"));
        r.find<QRadioButton>("tchReplaceCurrentCoord_1")->click();  // positions
        EXPECT_TRUE(lnr->isEnabled());
        lnr->click();
        EXPECT_TRUE(moveTo("the position kind, Linear"));
    }
}

// Seen: the "Encoder Reset Position" button did nothing on any model: the position of model
// identification never reached the move.
TEST_F(MotionFaults, TheEncoderResetPositionOfTheModelIsWhereTheButtonMoves) {
    struct Model {
        const char* string;
        const char* code;
        bool aux;
        std::vector<double> position;  // none: the button moves nothing
    } models[] = {
        {"KTE0650P01", "KTE", false, {0, 0, 180, 0, 0, 0}},
        {"KTE0650N01", "KTE", false, {0, 0, 145, 0, 0, 0}},
        {"KTEW0650P01", "KTEW", true, {0, 0, 180, 0, 0, 0, 0, 0}},
        {"RQMY-01", "RQMY", true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"RQMN-01", "RQMN", true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"RQMYU-01", "RQMYU", true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"RQMNU-01", "RQMNU", true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"KTE0650X01", "KTE", false, {}},
        {"PNB0650P01", "PNB", false, {}},
    };
    Rig r("KTE0650P01");
    r.w->ui.pageList->setCurrentWidget(r.w->ui.teachingPage);
    showTab(r, "tchMoveToTab");
    auto* button = r.find<QAbstractButton>("tchMoveToEncReset");
    for (const Model& m : models) {
        SCOPED_TRACE(m.string);
        motionState().setModelname(m.code);
        motionState().use_aux = m.aux;
        r.w->motion->moves.setEncresetPosition({});
        r.w->modelIdent->set_manipType_triggered(QString::fromLatin1(m.string));
        EXPECT_EQ(r.w->motion->moves.encreset_position(), m.position);
        r.vc->set({{"joints", QJsonArray{10, 80, 5, 0, 15, 0, 0, 0}}});
        button->setEnabled(true);
        const qint64 before = r.lastSeq();
        if (!r.w->motion->buttons.isArmed(TwoStage::EncReset)) {
            QTest::mousePress(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton);
        }
        QTest::mousePress(button, Qt::LeftButton);
        QJsonObject move;
        pump(
            [&] {
                for (const auto& x : r.since(before))
                    if (x["cmd"].toInt() == kJntmove)
                        move = x;
                return !move.isEmpty();
            },
            m.position.empty() ? 300 : 5000);
        QTest::mouseRelease(button, Qt::LeftButton);
        pump([&] { return !QApplication::activeModalWidget(); });
        if (m.position.empty()) {
            EXPECT_TRUE(move.isEmpty()) << "a move without a position";
            continue;
        }
        ASSERT_FALSE(move.isEmpty()) << "the button moved nothing";
        QJsonArray p = move["params"].toArray();
        const QJsonArray joints = p[0].toArray();
        ASSERT_EQ(joints.size(), static_cast<int>(m.position.size()));
        for (int i = 0; i < joints.size(); ++i)
            EXPECT_NEAR(joints[i].toDouble(), m.position[static_cast<size_t>(i)], 1e-9) << i;
        pump([&] { return r.vc->state()["queue"].toInt() == 0; });
    }
}

}  // namespace
}  // namespace pendant
