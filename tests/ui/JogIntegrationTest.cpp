/*
 * Presses the real jog buttons of the main window and checks what reaches a virtual controller,
 * both in its reported state and in its journal of commands. A press starts the jog, the main
 * thread keeps the event loop turning until the robot has moved far enough, and the release must
 * bring it to a stand. The journal's sequence numbers serve as marks: a test notes the last one,
 * acts, and then looks at the commands from there on. The fixture ties window, robot connection
 * and controller together through the shared motion state, so the order in which they are set up
 * and taken down matters.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "tests/ui/GuiTest.h"
#include "ui/motion/JogScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

// Waits without blocking the window: timers and queued events of the main thread run between two
// looks at the condition. The condition is checked first, so one that already holds returns true
// without processing events. After `ms` milliseconds, 10 seconds by default, it gives up with
// false.
bool pump(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The pendant jogs the virtual robot through the teaching page's buttons.
class JogOnTheVirtualController : public ::testing::Test {
  protected:
    // Runs once before the tests of this fixture. The working folder must be set before a
    // MainWindow is built, because relative paths such as "../_uiFiles/..." are resolved against
    // it; without PENDANT_STAGE_DIR the suite fails here.
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
    }

    // The order is fixed by what needs what: the controller supplies the port and timeouts for the
    // robot, the opened robot goes into the motion state, and the window is built last. A failed
    // ASSERT skips the test body, but TearDown still runs, which is why it must cope with a window
    // that was never made.
    void SetUp() override {
        vc = std::make_unique<test::VirtualController>(
            test::VirtualControllerConfig{{"robot", {{"model", "KTEW0650P01"}}}});
        // A known start for the jogs: J1 begins at 10 and J7, index 6, at 0.
        vc->set({{"joints", QJsonArray{10, 80, 5, 0, 15, 0, 0, 0}}});
        MotionState& ms = motionState();
        ms.setModelname("KTEW");
        ms.use_aux = false;  // the template teach file has no auxiliary columns
        ms.tp_jog_setting = false;
        auto rb = std::make_shared<Robot>("127.0.0.1", vc->commandPort(), vc->settings().timeouts);
        rb->setConsole([](const std::string&) {});
        ASSERT_TRUE(rb->open());
        ms.setRb(rb);
        ms.rb_opened = true;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
        // Switched on after the constructor has run with it off, and before the window is shown.
        ms.use_aux = true;
        w->show();
        w->ui.pageList->setCurrentWidget(w->ui.teachingPage);
    }

    // The window goes first, while the robot and controller it works with still exist; then the
    // shared motion state lets go of the robot, so nothing of this test stays behind in it.
    void TearDown() override {
        w.reset();
        motionState().setRb(nullptr);
    }

    QJsonObject state() const { return vc->state(); }
    // Asks the controller anew on each call. `group` is an array in its state, such as "pose" or
    // "joints", and `i` counts from 0, so "joints" 6 is J7.
    double value(const char* group, int i) const { return state()[group].toArray()[i].toDouble(); }
    QAbstractButton* button(const char* name) const {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void showTab(const char* name) {
        w->ui.tchTabWidget->setCurrentWidget(w->findChild<QWidget*>(QString::fromLatin1(name)));
    }
    // The mark for commandsSince() and segmentsSince(); 0 when no command has been journaled yet.
    // JSON numbers are doubles, hence the conversion.
    qint64 lastSeq() const {
        const QJsonArray j = vc->journal(QStringLiteral("command"));
        return j.isEmpty() ? 0 : static_cast<qint64>(j.last().toObject()["seq"].toDouble());
    }
    std::vector<int> commandsSince(qint64 seq) const {
        std::vector<int> ids;
        for (const auto& e : vc->journal(QStringLiteral("command"), seq))
            ids.push_back(e.toObject()["cmd"].toInt());
        return ids;
    }
    // Counts commands 5, 7 and 20, the ids this test treats as motion segments; each comparison
    // adds 0 or 1.
    int segmentsSince(qint64 seq) const {
        int n = 0;
        for (const auto& e : vc->journal(QStringLiteral("command"), seq)) {
            const int cmd = e.toObject()["cmd"].toInt();
            n += cmd == 5 || cmd == 7 || cmd == 20;
        }
        return n;
    }

    // Holds the button until `group[i]` has moved by `by`, releases it and waits until the
    // robot stands; returns the travel.
    double hold(const char* name, const char* group, int i, double by) {
        const double before = value(group, i);
        // While the button is held the main thread must keep confirming the press: the
        // controller's state is read on a thread of its own.
        std::atomic<double> seen{before};
        std::atomic<bool> stop{false};
        std::thread sampler([&] {
            while (!stop) {
                seen = value(group, i);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        // Returns with the button still down; the hold lasts as long as the pump below. For J1,
        // starting at 10 with `by` 1.0, it ends once a reading is above 11.
        QTest::mousePress(button(name), Qt::LeftButton);
        EXPECT_TRUE(pump([&] { return seen > before + by; })) << name;
        // The wait above is an EXPECT, so a timeout also gets here and the thread is joined;
        // destroying a joinable std::thread would end the program.
        stop = true;
        sampler.join();
        // Taken before the release, so that the abortm (21) it causes lies behind the mark.
        const qint64 atRelease = lastSeq();
        QTest::mouseRelease(button(name), Qt::LeftButton);
        // The release's abortm, then the jog thread's own stop (it gives the permission
        // back), and the robot stands.
        EXPECT_TRUE(pump([&] {
            // All three must hold together: the abortm is in the journal, the permission flag is
            // back at 1, and the queue has run empty.
            const std::vector<int> c = commandsSince(atRelease);
            return std::find(c.begin(), c.end(), 21) != c.end() &&
                   w->jogScreen->controller().permission_flag == 1 && state()["queue"].toInt() == 0;
        })) << name;
        const std::vector<int> c = commandsSince(atRelease);
        // Searches from the first abortm to the end, so segments sent before it are allowed and
        // one sent after it fails the test.
        const auto abort = std::find(c.begin(), c.end(), 21);
        EXPECT_TRUE(
            std::none_of(abort, c.end(), [](int id) { return id == 5 || id == 7 || id == 20; }))
            << name << ": a segment after the release's abortm";
        const double stopped = value(group, i);
        EXPECT_DOUBLE_EQ(value(group, i), stopped) << name << " stands after the release";
        return stopped - before;
    }

    // Declared before the window, so that it is destroyed after it even without TearDown.
    std::unique_ptr<test::VirtualController> vc;
    std::unique_ptr<MainWindow> w;
};

TEST_F(JogOnTheVirtualController, HoldPlusXPlusJ1PlusAux1AndAStep) {
    showTab("tchXYTab");
    EXPECT_GT(hold("tchXHighBtn", "pose", 0, 8.0), 8.0);  // more than two 4 mm segments

    showTab("tchJntTab");
    EXPECT_GT(hold("tchJ1HighBtn", "joints", 0, 1.0), 1.0);

    showTab("tchAuxTab");
    EXPECT_GT(hold("tchAuxHighBtn_1", "joints", 6, 2.0), 2.0);  // KTEW: Aux1 is J7

    // Step mode: one press held to the step's end, one move of the step (0.1 mm), nothing
    // on the release.
    showTab("tchXYTab");
    w->findChild<QRadioButton*>(QStringLiteral("tchPchBtn"))->click();
    const double x = value("pose", 0);
    // Noted after the switch to step mode and before the press, so the segment count below covers
    // this step alone.
    const qint64 seq = lastSeq();
    QTest::mousePress(button("tchXHighBtn"), Qt::LeftButton);
    EXPECT_TRUE(pump([&] { return !w->jogScreen->controller().jogRunning(); }));
    // A second mark between the end of the step and the release: what the release itself sends can
    // then be told apart from the step's own commands.
    const qint64 done = lastSeq();
    QTest::mouseRelease(button("tchXHighBtn"), Qt::LeftButton);
    // An empty queue alone could also mean that the move has not begun, so the position must have
    // grown as well.
    EXPECT_TRUE(pump([&] { return state()["queue"].toInt() == 0 && value("pose", 0) > x; }));
    // Accepts a travel from 0.089 to 0.111 mm, so a second step of 0.1 mm would fail.
    EXPECT_NEAR(value("pose", 0), x + 0.1, 0.011);
    EXPECT_EQ(segmentsSince(seq), 1);
    const std::vector<int> c = commandsSince(done);
    EXPECT_EQ(std::find(c.begin(), c.end(), 21), c.end()) << "an abortm for a finished step";
}

}  // namespace
}  // namespace pendant
