/*
 * Feeds the poller's per-cycle decisions with hand-written readings and compares each answer,
 * without a controller or a window. A PollerLogic object remembers the cycles before, so the order
 * of the calls is part of each case and a new sequence gets a new object. The status text, the log
 * line, the first-cycle mode and the temperature limit depend on their arguments alone and are
 * checked as plain tables.
 */
#include <gtest/gtest.h>

#include "app/PollerLogic.h"

namespace pendant {
namespace {

// An empty optional means the lamp needs no write. The first reading yields a value whether it is
// on or off, because there is no earlier state to match.
TEST(PollerLogic, ServoLampSwitchesOnlyOnChange) {
    PollerLogic p;
    EXPECT_EQ(p.servoLamp(true), std::optional<bool>(true));  // servo on at the first cycle
    EXPECT_EQ(p.servoLamp(true), std::nullopt);
    EXPECT_EQ(p.servoLamp(false), std::optional<bool>(false));
    EXPECT_EQ(p.servoLamp(false), std::nullopt);
    EXPECT_EQ(p.servoLamp(true), std::optional<bool>(true));
    PollerLogic off;
    EXPECT_EQ(off.servoLamp(false), std::optional<bool>(false));  // lamp set off once
    // Off is stored as 1, not as 0.
    EXPECT_EQ(off.lampState(), 1);
}

// Only a change from 0 to 1 that the object has seen itself is announced. A stop already active at
// the first cycle gives None for as long as it lasts, and its release gives None too, since
// nothing was announced. In the second case the 1 after the 0 announces, the next two hold, and
// the following 0 releases once.
TEST(PollerLogic, EmergencyStopAnnouncedOnRisingEdgeAndHeldUntilRelease) {
    using E = EstopShow;
    struct Case {
        const char* what;
        std::vector<int> stops;
        std::vector<E> shows;
    } cases[] = {
        {"active at start", {1, 1, 1}, {E::None, E::None, E::None}},
        {"released then pressed",
         {1, 0, 1, 1, 1, 0, 0, 1},
         {E::None, E::None, E::Announce, E::Hold, E::Hold, E::Release, E::None, E::Announce}},
        {"clear at start", {0, 1, 0}, {E::None, E::Announce, E::Release}},
    };
    for (const auto& c : cases) {
        PollerLogic p;
        for (std::size_t i = 0; i < c.stops.size(); ++i)
            EXPECT_EQ(p.emergencyStop(c.stops[i]), c.shows[i]) << c.what << " cycle " << i;
    }
}

// Five counted cycles must pass before a clear, so the first comes on call 6. That call counts
// towards the next five, which puts the others on 11 and 16.
TEST(PollerLogic, StatusMessageClearedEveryFifthCountedCycle) {
    PollerLogic p;
    std::vector<int> cleared;
    for (int cycle = 1; cycle <= 16; ++cycle)
        if (p.statusMessageExpired(false))
            cleared.push_back(cycle);
    EXPECT_EQ(cleared, (std::vector<int>{6, 11, 16}));
    // Cycles with a message do not count.
    PollerLogic q;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(q.statusMessageExpired(false));
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(q.statusMessageExpired(true));
    // The five counts from before the twenty message cycles are still there, so this is the sixth
    // counted call.
    EXPECT_TRUE(q.statusMessageExpired(false));
}

// Status 2 is the one row whose table text is replaced, by AUTO. Only status 10 enables the reset,
// and only 11 and 3 ask for an action.
TEST(PollerLogic, StatusShowTable) {
    struct Case {
        int status;
        const char* tableText;
        const char* shown;
        bool reset;
        StatusShow::Action action;
    } cases[] = {
        {10, "E01\nmsg", "E01\nmsg", true, StatusShow::Action::None},
        {11, "C07\nmsg", "C07\nmsg", false, StatusShow::Action::CriticalError},
        {12, "U05", "U05", false, StatusShow::Action::None},
        {13, "R05", "R05", false, StatusShow::Action::None},
        {3, "INC", "INC", false, StatusShow::Action::EncoderReset},
        {2, "RDY", "AUTO", false, StatusShow::Action::None},
        {4, "TCH", "TCH", false, StatusShow::Action::None},
        {8, "", "", false, StatusShow::Action::None},
        {14, "S14", "S14", false, StatusShow::Action::None},
    };
    for (const auto& c : cases) {
        const StatusShow s = statusShow(c.status, c.tableText);
        EXPECT_EQ(s.text, c.shown) << c.status;
        EXPECT_EQ(s.resetEnabled, c.reset) << c.status;
        EXPECT_EQ(s.action, c.action) << c.status;
    }
}

// A new code matters only within status 10 or 11: 11/5 to 11/7 reports Code, while 4/7 to 4/9
// reports None. When both differ, as from 2/0 to 10/1, Status wins.
TEST(PollerLogic, StatusShownOnChangeOnly) {
    PollerLogic p;
    using C = StatusChange;
    struct Step {
        int status, code;
        StatusChange change;
    } steps[] = {
        {2, 0, C::None},  // first cycle: shown by the first-cycle rule
        {2, 0, C::None},   {10, 1, C::Status}, {10, 1, C::None},
        {10, 5, C::Code},  {11, 5, C::Status}, {11, 7, C::Code},
        {4, 7, C::Status}, {4, 9, C::None},    {2, 0, C::Status},
    };
    for (const Step& s : steps)
        EXPECT_EQ(p.statusChanged(s.status, s.code), s.change) << s.status << "/" << s.code;
}

TEST(PollerLogic, StatusLogText) {
    EXPECT_EQ(statusLogText(3, "INC"), "controller system status 3 (INC)");
    EXPECT_EQ(statusLogText(10, "E53\nUsed size under /home/m470usr exceeds limit"),
              "controller system status 10 (E53: Used size under /home/m470usr exceeds limit)");
    EXPECT_EQ(statusLogText(8, ""), "controller system status 8 (no text)");
}

// A transition needs 3 and 0 in neighbouring cycles. Going 3, 1, 0 reports nothing, even on
// reaching 0.
TEST(PollerLogic, KeySwitchTransitions) {
    using K = KeyTransition;
    struct Case {
        const char* what;
        std::vector<int> modes;
        std::vector<K> result;
    } cases[] = {
        {"teach to auto", {3, 0}, {K::None, K::ToAuto}},
        {"auto to teach", {0, 3}, {K::None, K::ToTeach}},
        {"through 1", {3, 1, 0}, {K::None, K::None, K::None}},
        {"through 2 back", {0, 2, 3}, {K::None, K::None, K::None}},
        {"steady", {3, 3, 0, 0, 3}, {K::None, K::None, K::ToAuto, K::None, K::ToTeach}},
    };
    for (const auto& c : cases) {
        PollerLogic p;
        for (std::size_t i = 0; i < c.modes.size(); ++i)
            EXPECT_EQ(p.keySwitch(c.modes[i]), c.result[i]) << c.what << " step " << i;
    }
    EXPECT_EQ(PollerLogic::firstCycleMode(0, 2), FirstCycleMode::CheckLogout);
    EXPECT_EQ(PollerLogic::firstCycleMode(3, 4), FirstCycleMode::ErrorResetAndLogin);
    EXPECT_EQ(PollerLogic::firstCycleMode(3, 2), FirstCycleMode::None);
    EXPECT_EQ(PollerLogic::firstCycleMode(0, 4), FirstCycleMode::None);
}

TEST(PollerLogic, FiguresEveryEleventhCycleAndTemperature) {
    PollerLogic p;
    std::vector<int> due;
    for (int cycle = 1; cycle <= 33; ++cycle)
        if (p.figuresDue())
            due.push_back(cycle);
    EXPECT_EQ(due, (std::vector<int>{11, 22, 33}));
    // The limit itself already warns: 72.99 does not, 73.0 does.
    EXPECT_FALSE(PollerLogic::temperatureWarning(72.99));
    EXPECT_TRUE(PollerLogic::temperatureWarning(73.0));
    EXPECT_TRUE(PollerLogic::temperatureWarning(90));
}

}  // namespace
}  // namespace pendant
