/*
 * Checks alarmTests against a table of input states and expected results. The cases combine three
 * check flags with the servo, motion, joint-move and auxiliary-tab states, and show when a flag
 * raises an alarm text and when it is held back. Each row builds its inputs and its expected
 * result from defaults through small lambdas, so a row shows only what differs from the quiet
 * state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/AlarmLogic.h"

namespace pendant {
namespace {

// Starts from a default AlarmInputs and lets the lambda change it, so fields that a case does not
// mention keep their defaults.
AlarmInputs inputs(const std::function<void(AlarmInputs&)>& set) {
    AlarmInputs in;
    set(in);
    return in;
}

// Unset fields: no alarm (every flag true, nothing to sound).
AlarmResult result(const std::function<void(AlarmResult&)>& set) {
    AlarmResult r;
    set(r);
    return r;
}

TEST(AlarmLogic, Tests) {
    struct Case {
        const char* what;
        AlarmInputs in;
        AlarmResult want;
    } cases[] = {
        {"quiet", inputs([](AlarmInputs& i) { i.servoOn = i.moving = true; }), AlarmResult{}},
        {"singular while moving", inputs([](AlarmInputs& i) {
             // The first flag stands for the singular check, the second for the speed limit and
             // the third for the angle limit, as the later cases show.
             i.checkFlags = {1, 0, 0};
             i.servoOn = i.moving = true;
         }),
         result([](AlarmResult& r) {
             r.ret_singular = r.near_singular = false;
             r.alarms = {"Singular Point"};
         })},
        {"singular on the auxiliary tab", inputs([](AlarmInputs& i) {
             // Near-singular is still reported, but ret_singular stays true and no text is raised
             // while the auxiliary tab is shown.
             i.checkFlags = {1, 0, 0};
             i.servoOn = i.moving = i.auxTabShown = true;
         }),
         result([](AlarmResult& r) { r.near_singular = false; })},
        {"singular in a joint move", inputs([](AlarmInputs& i) {
             i.checkFlags = {1, 0, 0};
             i.servoOn = i.moving = i.jntMoving = true;
         }),
         result([](AlarmResult& r) { r.near_singular = false; })},
        {"singular standing still", inputs([](AlarmInputs& i) {
             i.checkFlags = {1, 0, 0};
             i.servoOn = true;
         }),
         result([](AlarmResult& r) { r.near_singular = false; })},
        {"speed limit moving", inputs([](AlarmInputs& i) {
             // A joint move holds back the singular alarm but not this one.
             i.checkFlags = {0, 1, 0};
             i.servoOn = i.moving = i.jntMoving = true;
         }),
         result([](AlarmResult& r) {
             r.ret_spdlimit = false;
             r.alarms = {"Err:Speed Limit"};
         })},
        {"speed limit servo off", inputs([](AlarmInputs& i) {
             // Motion alone is not enough: with the servo off, the set speed flag changes nothing.
             i.checkFlags = {0, 1, 0};
             i.moving = true;
         }),
         AlarmResult{}},
        {"angle limit moving", inputs([](AlarmInputs& i) {
             // A flag value of 2 counts as set just like 1, and the auxiliary tab does not hold
             // this alarm back.
             i.checkFlags = {0, 0, 2};
             i.servoOn = i.moving = i.auxTabShown = true;
         }),
         result([](AlarmResult& r) {
             r.ret_anglimit = false;
             r.alarms = {"Err:Angle Limit"};
         })},
        {"all three", inputs([](AlarmInputs& i) {
             // The alarms do not mask one another: three set flags give three texts.
             i.checkFlags = {1, 1, 1};
             i.servoOn = i.moving = true;
         }),
         result([](AlarmResult& r) {
             r.ret_singular = r.near_singular = r.ret_spdlimit = r.ret_anglimit = false;
             r.alarms = {"Singular Point", "Err:Speed Limit", "Err:Angle Limit"};
         })},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all differing fields,
        // and `c.what` names the case they belong to.
        const AlarmResult r = alarmTests(c.in);
        EXPECT_EQ(r.ret_singular, c.want.ret_singular) << c.what;
        EXPECT_EQ(r.near_singular, c.want.near_singular) << c.what;
        EXPECT_EQ(r.ret_spdlimit, c.want.ret_spdlimit) << c.what;
        EXPECT_EQ(r.ret_anglimit, c.want.ret_anglimit) << c.what;
        EXPECT_EQ(r.alarms, c.want.alarms) << c.what;
    }
}

}  // namespace
}  // namespace pendant
