/*
 * Drives the alarm watcher with scripted controller replies, and checks the ping command and
 * program runner of the link watcher. The poller supplies the limit flags and servo state, the
 * reply supplies the queue length, and the outcome lands in the motion state shared by the whole
 * process. For that reason each case sets the moving flags it depends on before a cycle. Single
 * cycles are called directly, while the endless loop is ended by calling stop() from the injected
 * sleep.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StatePoller.h"
#include "app/Watchers.h"
#include "controller/Results.h"
#include "motion/MotionState.h"
#include "tests/app/RecordingView.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

using test::LogCapture;
using test::RecordingView;

// The view comes before the poller because the poller is built from it.
struct AlarmFixture {
    RecordingView view;
    KORU poller{view, PollerIo{}};
    // The default reply reports success and an empty queue.
    Results reply{nlohmann::json::array({true, 0})};
    int alarms = 0;
    bool auxTab = false;

    // The callbacks capture the fixture, so a reply or tab change made later is still seen, but
    // the checker must not outlive the fixture. Sleeping does nothing, which keeps cycles instant.
    Alarm_Checker checker() {
        AlarmIo io;
        io.syssts = [this] { return reply; };
        io.alarm = [this] { ++alarms; };
        io.auxTabShown = [this] { return auxTab; };
        io.sleep = [](double) {};
        return Alarm_Checker(poller, io);
    }
};

TEST(AlarmChecker, FlagsAlarmsAndQueue) {
    MotionState& ms = motionState();
    // The flags stand for singular point, speed limit and angle limit, in that order. The expected
    // limit fields read the other way round: true means clear and false means tripped. In the
    // first row flag 0 is set, so singular and near are false while spd and ang stay true.
    struct Case {
        const char* what;
        std::array<long long, 3> flags;
        bool svon, moving, jnt, auxTab;
        int alarms;
        bool singular, near, spd, ang;
        const char* stsmsg;
    } cases[] = {
        {"singular moving",
         {1, 0, 0},
         true,
         true,
         false,
         false,
         1,
         false,
         false,
         true,
         true,
         "Singular Point"},
        {"singular on the aux tab",
         {1, 0, 0},
         true,
         true,
         false,
         true,
         0,
         true,
         false,
         true,
         true,
         ""},
        {"singular in a joint move",
         {1, 0, 0},
         true,
         true,
         true,
         false,
         0,
         true,
         false,
         true,
         true,
         ""},
        {"speed limit, servo off",
         {0, 1, 0},
         false,
         true,
         false,
         false,
         0,
         true,
         true,
         true,
         true,
         ""},
        {"angle limit moving",
         {0, 0, 1},
         true,
         true,
         true,
         false,
         1,
         true,
         true,
         true,
         false,
         "Err:Angle Limit"},
    };
    // The limit fields are not reset here, so a false left by one row must be true again by the
    // next where the table says so.
    for (const auto& c : cases) {
        AlarmFixture f;
        for (int i = 0; i < 3; ++i)
            f.poller.checkFlags[i] = c.flags[i];
        f.poller.svon = c.svon;
        f.auxTab = c.auxTab;
        f.reply = Results(nlohmann::json::array({true, 3}));  // queue busy: flags stay
        ms.ret_moving = c.moving;
        ms.ret_jnt_moving = c.jnt;
        ms.setStsmsg("");
        f.checker().cycle();
        EXPECT_EQ(f.alarms, c.alarms) << c.what;
        EXPECT_EQ(ms.ret_singular.load(), c.singular) << c.what;
        EXPECT_EQ(ms.near_singular.load(), c.near) << c.what;
        EXPECT_EQ(ms.ret_spdlimit.load(), c.spd) << c.what;
        EXPECT_EQ(ms.ret_anglimit.load(), c.ang) << c.what;
        EXPECT_EQ(ms.stsmsg(), c.stsmsg) << c.what;
        EXPECT_EQ(ms.ret_moving.load(), c.moving) << c.what;
    }

    AlarmFixture empty;
    // Both flags start true so that the clearing can be seen.
    ms.ret_moving = true;
    ms.ret_jnt_moving = true;
    empty.checker().cycle();  // [true, 0]: the queue is empty
    EXPECT_FALSE(ms.ret_moving.load());
    EXPECT_FALSE(ms.ret_jnt_moving.load());
}

// A failed or timed-out query is logged once and skipped: the next cycles still set the
// alarm flags and clear the moving flags once the queue is seen empty.
TEST(AlarmChecker, FailedQueriesAreSkippedAndTheWatcherGoesOn) {
    MotionState& ms = motionState();
    // Four kinds of unusable reply: a failure, a plain false, nothing at all, and a success
    // without the queue length.
    for (const auto& reply : {Results::failure(), Results::bareFalse(), Results::none(),
                              Results(nlohmann::json::array({true}))}) {
        AlarmFixture f;
        f.poller.checkFlags[1] = 1;  // speed limit while moving
        f.poller.svon = true;
        ms.ret_moving = true;
        ms.ret_jnt_moving = true;
        int cycles = 0;
        bool slowedWhileFailing = false;
        Alarm_Checker* self = nullptr;
        AlarmIo io;
        io.syssts = [&] {
            // Calls 1 to 3 get the bad reply, and from call 4 on the queue is reported empty.
            return ++cycles <= 3 ? reply : Results(nlohmann::json::array({true, 0}));
        };
        io.alarm = [&] { ++f.alarms; };
        io.sleep = [&](double) {
            // Sampled after the second failed query: the speed limit must already be tripped,
            // although no query has succeeded yet.
            if (cycles == 2)
                slowedWhileFailing = !ms.ret_spdlimit.load();
            // Stops after cycle 5, which leaves two good cycles to show the recovery.
            if (cycles >= 5)
                self->stop();
        };
        Alarm_Checker c(f.poller, io);
        // The callbacks need the checker and the checker needs the callbacks, so the pointer is
        // filled in between construction and run().
        self = &c;
        LogCapture log;
        c.run();
        const std::string what = reply.json().dump();
        EXPECT_FALSE(c.running()) << what;
        EXPECT_EQ(cycles, 5) << what;
        EXPECT_TRUE(slowedWhileFailing) << what;
        const auto lines = log.lines();
        // Three failed queries in a row must leave a single line. rfind with position 0 matches
        // only at the start of a line.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.rfind("main-Alarm_Checker:syssts", 0) == 0;
                                }),
                  1)
            << what << ": " << log.text();
        EXPECT_TRUE(log.has("cycles succeed again")) << what;
        EXPECT_FALSE(ms.ret_moving.load()) << what << ": cleared once the queue is seen empty";
    }
    // No command channel (the link watcher cleared it): logged, and the watcher goes on.
    motionState().setRb(nullptr);
    RecordingView view;
    KORU poller(view, PollerIo{});
    int sleeps = 0;
    Alarm_Checker* self = nullptr;
    AlarmIo io;
    // syssts is left unset here, so the query depends on the robot that was just removed.
    io.alarm = [] {};
    io.sleep = [&](double) {
        // Reaching a third sleep shows that the loop outlives the missing channel.
        if (++sleeps == 3)
            self->stop();
    };
    Alarm_Checker c(poller, io);
    self = &c;
    LogCapture log;
    c.run();
    EXPECT_EQ(sleeps, 3);
    EXPECT_TRUE(log.has("main-Alarm_Checker:no command channel"));
}

TEST(SocketChecker, PingCommand) {
    using Cmd = std::pair<std::string, std::vector<std::string>>;
    // With the first argument true, sudo becomes the program and ping moves into its arguments;
    // otherwise the given program runs directly.
    EXPECT_EQ(Socket_Checker::pingCommand(true, "ping", "127.0.0.1"),
              (Cmd{"sudo", {"ping", "-c", "1", "-w", "1", "127.0.0.1"}}));
    EXPECT_EQ(Socket_Checker::pingCommand(false, "/opt/p", "127.0.0.1"),
              (Cmd{"/opt/p", {"-c", "1", "-w", "1", "127.0.0.1"}}));
    // Arguments reach the program as they stand: no shell splits or expands them.
    EXPECT_EQ(Socket_Checker::runProgram("true", {"$(false)", ";", "exit 3"}, 5), 0);
    // The result is the program's exit status, or -1 when it cannot be started, a value no exit
    // status can take.
    EXPECT_EQ(Socket_Checker::runProgram("false", {}, 5), 1);
    EXPECT_EQ(Socket_Checker::runProgram("/nonexistent/ping", {}, 5), -1);
    EXPECT_EQ(Socket_Checker::runProgram("sh", {"-c", "exit 7"}, 5), 7);
}

}  // namespace
}  // namespace pendant
