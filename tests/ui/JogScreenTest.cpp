/*
 * Presses the +X jog button of a real MainWindow connected to a fake controller, ends the press in
 * many ways and reads from the controller's journal whether the motion stopped. holdX starts a jog
 * and returns a journal position, and expectStopped judges what was logged from that position on.
 * The controller is fed by a jog thread while the press lives in the GUI thread, so the tests run
 * the event loop by hand through pump, except where a frozen screen is played. The last test
 * follows the speed slider and the mode switch into the controller.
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
#include "motion/MotionState.h"
#include "tests/motion/JogFixture.h"
#include "tests/ui/GuiTest.h"
#include "ui/JogScreen.h"
#include "ui/MainWindow.h"

namespace pendant {
namespace {

using namespace test;

// Runs the event loop until `done`, at most about 3 s.
bool pump(const std::function<bool()>& done, int ms = 3000) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the clock, so one that already holds returns true without
    // running any events.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Handles events for at most about 1 ms, then the sleep leaves the processor to the jog
        // thread, whose journal entries the callers wait for.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class JogScreenTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        app();
        ASSERT_TRUE(enterWorkFolder());
    }

    void SetUp() override {
        setModel("KTE", false);
        // The controller is connected and the channel marked open before the window is built, so
        // construction already finds both.
        motionState().setRb(fake.connect());
        motionState().rb_opened = true;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
        ASSERT_NE(w->jogScreen, nullptr);
        w->show();
        // Page and tab must both be in front: a hidden button cannot be held, and hiding it is one
        // of the ends tested below.
        w->ui.pageList->setCurrentWidget(w->ui.teachingPage);
        w->ui.tchTabWidget->setCurrentWidget(w->ui.tchXYTab);
        button = w->findChild<QAbstractButton*>(QStringLiteral("tchXHighBtn"));
        ASSERT_NE(button, nullptr);
    }

    void TearDown() override {
        // The window goes first, while the motion state still has its controller. Then the shared
        // pointer is cleared, because fake dies with the fixture and the motion state outlives it.
        w.reset();
        motionState().setRb(nullptr);
    }

    // Holds +X until the controller has had a few segments; returns the journal's length.
    size_t holdX() {
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(w->jogScreen->heldButton(), button);
        // Counted from after the press, so the three segments prove a running jog and not just its
        // first command.
        const size_t from = fake.count();
        EXPECT_TRUE(pump([&] { return fake.countOf(kCpmove, from) >= 3; }));
        return fake.count();
    }

    // The witness: after `from` an abortm came and the jog thread gave the permission back
    // (its own stop), and no segment followed that abortm.
    void expectStopped(size_t from, const std::string& what) {
        jog& j = w->jogScreen->controller();
        // All three signs are awaited together because the jog thread reaches them at its own
        // pace; checking them once right after the end of the press would be a race.
        EXPECT_TRUE(pump([&] {
            return fake.countOf(kAbortm, from) >= 1 && j.permission_flag == 1 &&
                   fake.countOf(kRel, from) >= 1;
        })) << what;
        const auto ids = fake.ids(from);
        // If there is no abortm, this is the end of the list and the check below passes on an
        // empty range; the wait above is what reports a missing abortm.
        const auto a = std::find(ids.begin(), ids.end(), kAbortm);
        EXPECT_TRUE(std::none_of(a, ids.end(), isSegment)) << what << ": segment after abortm";
        EXPECT_EQ(w->jogScreen->heldButton(), nullptr) << what;
        EXPECT_FALSE(w->jogScreen->controller().jogRunning()) << what;
    }

    FakeController fake;
    std::unique_ptr<MainWindow> w;
    QAbstractButton* button = nullptr;
};

// All cases share one window, so the loop first undoes what the previous case hid, disabled or
// switched. The names go into the failure messages and the log.
TEST_F(JogScreenTest, EveryEndOfThePressStopsTheJog) {
    struct Case {
        const char* what;
        std::function<void(JogScreenTest&)> end;
    } cases[] = {
        {"released", [](JogScreenTest& t) { QTest::mouseRelease(t.button, Qt::LeftButton); }},
        {"disabled (servo off, model environment)",
         [](JogScreenTest& t) { t.button->setEnabled(false); }},
        {"hidden", [](JogScreenTest& t) { t.button->hide(); }},
        {"its tab widget hidden", [](JogScreenTest& t) { t.w->ui.tchTabWidget->hide(); }},
        {"teaching tab changed",
         [](JogScreenTest& t) { t.w->ui.tchTabWidget->setCurrentIndex(1); }},
        {"page changed", [](JogScreenTest& t) { t.w->Action_home(); }},
        {"window deactivated",
         [](JogScreenTest& t) {
             // The event is sent straight to the window and handled before sendEvent returns, so
             // the case does not depend on how the window system moves activation.
             QEvent e(QEvent::WindowDeactivate);
             QApplication::sendEvent(t.w.get(), &e);
         }},
        {"focus left the window",
         [](JogScreenTest& t) { emit qApp->focusChanged(t.button, nullptr); }},
        {"application inactive",
         [](JogScreenTest&) { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }},
        {"touch cancelled",
         [](JogScreenTest& t) {
             QTouchEvent e(QEvent::TouchCancel);
             QApplication::sendEvent(t.button, &e);
         }},
    };
    for (const auto& c : cases) {
        // Back to a held-able button on the shown teaching page.
        button->setEnabled(true);
        button->show();
        w->ui.tchTabWidget->show();
        w->ui.tchTabWidget->setCurrentWidget(w->ui.tchXYTab);
        w->ui.pageList->setCurrentWidget(w->ui.teachingPage);
        w->show();
        QApplication::setActiveWindow(w.get());
        // The result is ignored on purpose: if the application is not active within a second, the
        // case still runs.
        pump([] { return qApp->applicationState() == Qt::ApplicationActive; }, 1000);
        LOG_INFO("case {}", c.what);
        const size_t from = holdX();
        c.end(*this);
        expectStopped(from, c.what);
        // Except in the first case the simulated mouse button is still down here; releasing it
        // lets the next holdX begin with a fresh press.
        QTest::mouseRelease(button, Qt::LeftButton);
    }
}

// These two leave the window's activation changing for a while: each has a window of its own.
TEST_F(JogScreenTest, ABoxOpeningStopsTheJog) {
    const size_t from = holdX();
    // The window is the parent and deletes the box in TearDown. It is opened with show, not exec,
    // so control comes back here and expectStopped can run the loop.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("ERR!"), QStringLiteral("x"),
                                QMessageBox::Ok, w.get());
    box->setModal(true);
    box->show();
    expectStopped(from, "a box opened");
    QTest::mouseRelease(button, Qt::LeftButton);
}

TEST_F(JogScreenTest, ClosingTheWindowStopsTheJog) {
    const size_t from = holdX();
    w->close();
    expectStopped(from, "window closed");
}

TEST_F(JogScreenTest, AFrozenScreenStopsTheJogOnItsOwn) {
    const size_t from = holdX();
    // The main thread stops running its event loop: nobody confirms the press.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Sleeps without processing events, so the abortm has to come from outside the main thread.
    while (fake.countOf(kAbortm, from) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Stops the test here, since without this abortm the checks below would say nothing about the
    // frozen time.
    ASSERT_GT(fake.countOf(kAbortm, from), 0);
    EXPECT_EQ(w->jogScreen->heldButton(), button) << "the button is still held";
    // The screen comes back with the button still down: the jog does not resume.
    QTest::mouseRelease(button, Qt::LeftButton);
    // Uses the position from before the freeze, so a segment sent after the first abortm fails the
    // test even if it came once the screen was back.
    expectStopped(from, "frozen screen");
}

TEST_F(JogScreenTest, TheSliderAndTheModeSwitchReachTheController) {
    auto* slider = w->findChild<QSlider*>(QStringLiteral("tchPosSpd"));
    auto* value = w->findChild<QLabel*>(QStringLiteral("tchPchValue"));
    auto* step = w->findChild<QRadioButton*>(QStringLiteral("tchPchBtn"));
    ASSERT_TRUE(slider && value && step);
    slider->setValue(29);
    EXPECT_EQ(value->text(), "29");
    // In speed mode the controller gets half the slider value: 29 gives 14.5.
    EXPECT_DOUBLE_EQ(w->jogScreen->controller().jog_cp_spd, 14.5);
    step->click();
    // Step mode reuses the slider as a short list of steps: the top position, 3, reads 10.0, and
    // right after the switch the label reads 0.1.
    EXPECT_EQ(slider->maximum(), 3);
    EXPECT_EQ(value->text(), "0.1");
    slider->setValue(3);
    EXPECT_EQ(value->text(), "10.0");
    w->findChild<QRadioButton*>(QStringLiteral("tchSpdBtn"))->click();
    EXPECT_EQ(slider->maximum(), 100);
    // The speed from before the switch returns, not the 3 that the step mode left on the slider.
    EXPECT_EQ(slider->value(), 29);
}

}  // namespace
}  // namespace pendant
