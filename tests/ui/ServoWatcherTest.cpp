/*
 * Checks how the servo state switches the jog and move buttons: a function that turns the servo
 * state and a stored flag into a list of widget changes, the button sets it draws on per model and
 * axis count, and a background loop that repeats the evaluation. The flag carries the state
 * between calls: -1 before identification, 0 before the first change, 2 once servo off is applied,
 * 1 once servo on is applied. The loop test works on the process-wide LookState and MotionState,
 * so it sets them before its thread starts and puts the flag and the model back after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "motion/MotionState.h"
#include "ui/home/LookState.h"
#include "ui/home/ModelEnv.h"
#include "ui/home/ServoWatcher.h"

namespace pendant {
namespace {

using K = WidgetChange::Kind;

// Three answers are possible: true or false when the list holds an Enabled change for the widget,
// nullopt when it holds none. A comparison with false therefore also fails for a button the list
// does not mention.
std::optional<bool> enabled(const WidgetChanges& w, const char* name) {
    if (auto c = lastChange(w, name, K::Enabled))
        return c->on;
    return std::nullopt;
}

TEST(ServoWatcher, EachServoChangeIsAppliedOnce) {
    std::atomic<int> flag{0};
    // Servo off at start: covers shown, the set disabled, nothing again while it stays off.
    auto off = update_tchBtnEnable(false, flag, "KTE", 6);
    ASSERT_TRUE(off);
    EXPECT_EQ(flag.load(), 2);
    for (const QString& cover : coverLabels())
        EXPECT_TRUE(lastChange(*off, cover, K::Visible)->on) << cover.toStdString();
    EXPECT_EQ(enabled(*off, "tchMoveToEncReset"), false);
    EXPECT_FALSE(update_tchBtnEnable(false, flag, "KTE", 6));
    // The flag still holds 2 here, so servo on counts as a change and moves it to 1. The next call
    // with the same state returns nothing.
    auto on = update_tchBtnEnable(true, flag, "KTE", 6);
    ASSERT_TRUE(on);
    EXPECT_EQ(flag.load(), 1);
    for (const QString& cover : coverLabels())
        EXPECT_FALSE(lastChange(*on, cover, K::Visible)->on);
    EXPECT_EQ(enabled(*on, "tchRxLowBtn"), true);
    EXPECT_EQ(enabled(*on, "tchRunTarget_Step"), true);
    EXPECT_FALSE(update_tchBtnEnable(true, flag, "KTE", 6));
    // Going off a second time yields changes again: the flag remembers the last state applied, not
    // that a state was once applied.
    EXPECT_TRUE(update_tchBtnEnable(false, flag, "KTE", 6));
    EXPECT_EQ(flag.load(), 2);
    // Not identified yet, or a model outside the table: nothing.
    std::atomic<int> before{-1};
    EXPECT_FALSE(update_tchBtnEnable(true, before, "KTE", 6));
    // For an unknown model the flag must stay at 0, so that the state is not marked as applied
    // when no widget was switched.
    std::atomic<int> unknown{0};
    EXPECT_FALSE(update_tchBtnEnable(true, unknown, "KTJ", 1));
    EXPECT_EQ(unknown.load(), 0);
}

TEST(ServoWatcher, MotionSetsPerModel) {
    struct Case {
        const char* code;
        int axes;
        std::vector<const char*> on;   // enabled by servo on
        // Checked against onEnables only, because offDisables may be wider: KTEW with 7 axes
        // leaves J8 out when the servo comes on but still disables it when the servo goes off.
        std::vector<const char*> out;  // never switched by the servo
    } cases[] = {
        {"KTG",
         4,
         {"tchRzHighBtn", "tchJ4LowBtn", "tchMoveToHome"},
         {"tchRyHighBtn", "tchRxLowBtn", "tchJ5HighBtn", "tchJ6LowBtn", "tchMoveToEncReset"}},
        {"KTL",
         4,
         {"tchRzLowBtn", "tchJ1HighBtn", "tchRunTarget_Cycle"},
         {"tchXHighBtn", "tchMoveToHome"}},
        {"HUV", 2, {"tchJ2LowBtn", "tchMoveBackToBtn"}, {"tchXHighBtn", "tchJ3HighBtn"}},
        {"KTEW",
         7,
         {"tchJ7HighBtn", "tchAuxHighBtn_1"},
         {"tchJ8HighBtn", "tchAuxHighBtn_2", "tchAuxLowBtn_4"}},
        {"KTEW", 10, {"tchJ8HighBtn", "tchAuxHighBtn_4"}, {}},
        {"RQMY", 5, {"tchJ5HighBtn", "tchAuxLowBtn_1"}, {"tchJ6HighBtn", "tchRyHighBtn"}},
        {"RQMYU", 4, {"tchJ4HighBtn", "tchZLowBtn"}, {"tchJ5HighBtn", "tchAuxHighBtn_1"}},
        {"RQMNU", 6, {"tchJ6HighBtn", "tchAuxHighBtn_2"}, {"tchJ7HighBtn", "tchAuxHighBtn_3"}},
        {"PNB", 6, {"tchRxHighBtn", "tchMoveToHandAlign"}, {"tchJ7HighBtn"}},
    };
    for (const Case& c : cases) {
        // The axis count is part of the label because KTEW appears twice, with 7 and with 10 axes.
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.axes));
        const auto set = motionSet(c.code, c.axes);
        ASSERT_TRUE(set);
        for (const char* name : c.on) {
            EXPECT_TRUE(set->onEnables.contains(name)) << name;
            EXPECT_TRUE(set->offDisables.contains(name)) << name;
        }
        for (const char* name : c.out)
            EXPECT_FALSE(set->onEnables.contains(name)) << name;
    }
    // KTEW: servo off disables J7, J8 and all four auxiliary axes whatever the count.
    const auto ktew = motionSet("KTEW", 7);
    for (const char* name : {"tchJ8LowBtn", "tchAuxHighBtn_4"})
        EXPECT_TRUE(ktew->offDisables.contains(name)) << name;
    EXPECT_FALSE(motionSet("KTJ", 1));
    EXPECT_FALSE(motionSet("", 0));
}

// The loop on its own thread: waits for the identification and the model, pauses during
// a step move, and posts each change to the main thread.
TEST(ServoWatcher, LoopFollowsTheLookState) {
    LookState& look = lookState();
    MotionState& ms = motionState();
    // All shared state is set before the thread exists, so its first round already sees a servo
    // that is not identified.
    look.ServoFlag = -1;
    look.setModel("");
    look.isServoOn = false;
    ms.pitch_disabled = false;
    ms.num_axes = 6;

    std::mutex m;
    std::vector<std::string> posted;
    std::atomic<bool> stop{false};
    ServoWatcherIo io;
    // The requested time is ignored and 1 ms slept instead, so the fixed 20 ms waits below span
    // many rounds of the loop.
    io.sleep = [](double) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    std::atomic<int> posts{0};
    // The posted function is dropped, not run, so no widget is needed. The count is atomic because
    // the test thread polls it while the loop thread raises it.
    io.post = [&](std::function<void(QWidget*)>) {
        std::lock_guard<std::mutex> l(m);
        posted.push_back(std::to_string(look.ServoFlag.load()));
        ++posts;
    };
    io.stop = &stop;
    // The thread uses io, stop and the captured locals by reference, so it has to be joined before
    // they go out of scope. The checks up to the join are EXPECT: an ASSERT would return early and
    // destroy a joinable std::thread, which ends the process.
    std::thread t([&io] { thread_check_servo(io); });
    auto waitFor = [](auto done) {
        for (int i = 0; i < 5000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    // That nothing happens cannot be polled for, so a fixed time passes before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(posts.load(), 0);  // not identified: nothing
    look.ServoFlag = 0;
    EXPECT_TRUE(waitFor([&] { return posts.load() == 1; }));  // the cover look
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(posts.load(), 1);  // waits for MODEL
    look.setModel("KTE");
    EXPECT_TRUE(waitFor([&] { return look.ServoFlag.load() == 2; }));  // servo off applied
    EXPECT_TRUE(waitFor([&] { return posts.load() == 2; }));
    // The pause has to be set before the servo is switched on. In the other order the loop could
    // apply servo on before it sees the pause.
    ms.pitch_disabled = true;  // a step move covers the jog areas: no evaluation
    look.isServoOn = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(look.ServoFlag.load(), 2);
    ms.pitch_disabled = false;
    EXPECT_TRUE(waitFor([&] { return look.ServoFlag.load() == 1; }));
    EXPECT_TRUE(waitFor([&] { return posts.load() == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(posts.load(), 3);  // applied once
    stop = true;
    t.join();
    look.ServoFlag = -1;
    look.setModel("");
}

}  // namespace
}  // namespace pendant
