/*
 * Drives the jog controls of a real MainWindow against a FakeController that logs the commands
 * sent to it. The fixture hands the fake to the shared motionState() before it builds the window,
 * then destroys the window before it clears that handle. The slider test follows a setting through
 * to the jog controller and the label. The teardown test builds its own windows, holds a press
 * until motion commands arrive, destroys the window in four orders and reads the log for a stop.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTouchEvent>
#include <QtTest/QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "base/Log.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "tests/motion/JogFixture.h"
#include "tests/ui/GuiTest.h"
#include "ui/kit/HoldToRun.h"
#include "ui/motion/JogScreen.h"
#include "ui/motion/TargetScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using namespace test;

class JogScreenTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        app();
        ASSERT_TRUE(enterWorkFolder());
    }

    void SetUp() override {
        setModel("KTE", false);
        motionState().setRb(fake.connect());
        motionState().rb_opened = true;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
        ASSERT_NE(w->jogScreen, nullptr);
        w->show();
        w->ui.pageList->setCurrentWidget(w->ui.teachingPage);
        w->ui.tchTabWidget->setCurrentWidget(w->ui.tchXYTab);
        button = w->findChild<QAbstractButton*>(QStringLiteral("tchXHighBtn"));
        ASSERT_NE(button, nullptr);
    }

    // The window goes while the controller handle is still set, because a stop sent during its
    // destruction needs that connection. The fake is a member and outlives both steps.
    void TearDown() override {
        w.reset();
        motionState().setRb(nullptr);
    }

    FakeController fake;
    std::unique_ptr<MainWindow> w;
    QAbstractButton* button = nullptr;
};

// Every way a held press ends, for every hold-to-run control: tests/app/PressEndTableTest.cpp.

TEST_F(JogScreenTest, TheSliderAndTheModeSwitchReachTheController) {
    auto* slider = w->findChild<QSlider*>(QStringLiteral("tchPosSpd"));
    auto* value = w->findChild<QLabel*>(QStringLiteral("tchPchValue"));
    auto* step = w->findChild<QRadioButton*>(QStringLiteral("tchPchBtn"));
    ASSERT_TRUE(slider && value && step);
    slider->setValue(29);
    EXPECT_EQ(value->text(), "29");
    // Speed mode halves the slider figure: 29 on the slider gives 14.5 here, while the label shows
    // 29 itself.
    EXPECT_DOUBLE_EQ(w->jogScreen->controller().jog_cp_spd, 14.5);
    step->click();
    // Step mode has its own range and start value: the label reads 0.1 on entry and 10.0 at
    // position 3, so it shows a step size, not the position.
    EXPECT_EQ(slider->maximum(), 3);
    EXPECT_EQ(value->text(), "0.1");
    slider->setValue(3);
    EXPECT_EQ(value->text(), "10.0");
    w->findChild<QRadioButton*>(QStringLiteral("tchSpdBtn"))->click();
    EXPECT_EQ(slider->maximum(), 100);
    // A maximum of 3 would clamp 29, so the speed setting has to be kept apart from the slider
    // during step mode and put back afterwards.
    EXPECT_EQ(slider->value(), 29);
}

// The window's children go in any order while a press is held: every motion thread ends
// before what it reads is freed (AddressSanitizer and ThreadSanitizer watch this test), and
// the press is stopped on the way.
TEST(WindowTeardown, WhileAPressIsHeldInAnyOrder) {
    app();
    ASSERT_TRUE(enterWorkFolder());
    struct Order {
        const char* what;
        const char* held;  // the control held when the window goes
        // Deletes part of the window ahead of the rest. The member is set to null after its
        // delete, so the window's own destructor meets no dangling pointer.
        std::function<void(MainWindow&)> first;
    } orders[] = {
        {"the window at once", "tchXHighBtn", [](MainWindow&) {}},
        {"the jog screen first", "tchXHighBtn",
         [](MainWindow& w) {
             delete w.jogScreen;
             w.jogScreen = nullptr;
         }},
        {"the target screen first, a cycle held", "tchRunTarget_Cycle",
         [](MainWindow& w) {
             delete w.targets;
             w.targets = nullptr;
             delete w.jogScreen;
             w.jogScreen = nullptr;
         }},
        {"the held-press helper first, a cycle held", "tchRunTarget_Cycle",
         [](MainWindow& w) {
             delete w.holdToRun;
             w.holdToRun = nullptr;
         }},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.what);
        setModel("KTE", false);
        FakeController fake;
        motionState().setRb(fake.connect());
        motionState().rb_opened = true;
        auto w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty());
        w->show();
        w->ui.pageList->setCurrentWidget(w->ui.teachingPage);
        auto* held = w->findChild<QAbstractButton*>(QString::fromLatin1(o.held));
        ASSERT_NE(held, nullptr);
        const bool cycle = std::string(o.held) == "tchRunTarget_Cycle";
        AnswerEveryBox boxes;
        if (cycle) {
            w->ui.tchTabWidget->setCurrentWidget(w->findChild<QWidget*>("tchPathCheckTab"));
            TargetRow row;
            row.fill("0.000");
            row[RECORD_NAME_IDX] = "Target1";
            row[RECORD_TYPE_IDX] = "Joint";
            row[RECORD_PATH_IDX] = "PTP";
            row[RECORD_POSTURE_IDX] = "5";
            row[RECORD_CC_IDX] = "0x000000";
            w->motion->list.add(row);
            QTest::mousePress(held, Qt::LeftButton);  // the tap that arms
            QTest::mouseRelease(held, Qt::LeftButton);
        } else {
            w->ui.tchTabWidget->setCurrentWidget(w->ui.tchXYTab);
        }
        // Taken after the arming tap, so that what the tap sent is not counted as motion of the
        // held press.
        const size_t before = fake.count();
        QTest::mousePress(held, Qt::LeftButton);
        // The predicate pumps the event loop itself, because this thread is the GUI thread and
        // would otherwise block it. The Joint row is recognised by kJntmove, the X jog by kCpmove.
        ASSERT_TRUE(FakeController::waitFor([&] {
            QCoreApplication::processEvents();
            return fake.countOf(cycle ? kJntmove : kCpmove, before) >= 1;
        }));
        const size_t at = fake.count();
        o.first(*w);
        w.reset();
        const auto ids = fake.ids(at);
        EXPECT_NE(std::find(ids.begin(), ids.end(), kAbortm), ids.end()) << "not stopped";
        // Without an abort this is the end iterator, and none_of passes on an empty range. The
        // check above is what catches a missing stop.
        const auto abort = std::find(ids.begin(), ids.end(), kAbortm);
        EXPECT_TRUE(std::none_of(abort, ids.end(), isSegment)) << "moved after the stop";
        motionState().setRb(nullptr);
    }
}

}  // namespace
}  // namespace pendant
