/*
 * Checks alarmTests against a table of input combinations, comparing four result flags and the
 * list of alarm texts for each row. A flag is true when its condition raises nothing, so the quiet
 * row expects four trues and an empty list.
 */
#include <gtest/gtest.h>

#include "app/AlarmLogic.h"

namespace pendant {
namespace {

TEST(AlarmLogic, Tests) {
    using V = std::vector<std::string>;
    // Rows are filled by position, so a reordered field here or in AlarmInputs changes what they
    // mean. The singular rows show that the near flag drops whenever the first number is 1, while
    // the alarm also needs movement outside a joint move and the auxiliary tab.
    struct Case {
        const char* what;
        AlarmInputs in;
        bool singular, near, spd, ang;
        V alarms;
    } cases[] = {
        {"quiet", {{0, 0, 0}, true, true, false, false}, true, true, true, true, {}},
        {"singular while moving",
         {{1, 0, 0}, true, true, false, false},
         false,
         false,
         true,
         true,
         {"Singular Point"}},
        {"singular on the auxiliary tab",
         {{1, 0, 0}, true, true, false, true},
         true,
         false,
         true,
         true,
         {}},
        {"singular in a joint move",
         {{1, 0, 0}, true, true, true, false},
         true,
         false,
         true,
         true,
         {}},
        {"singular standing still",
         {{1, 0, 0}, true, false, false, false},
         true,
         false,
         true,
         true,
         {}},
        {"speed limit moving",
         {{0, 1, 0}, true, true, true, false},
         true,
         true,
         false,
         true,
         {"Err:Speed Limit"}},
        {"speed limit servo off",
         {{0, 1, 0}, false, true, false, false},
         true,
         true,
         true,
         true,
         {}},
        {"angle limit moving",
         {{0, 0, 2}, true, true, false, true},
         true,
         true,
         true,
         false,
         {"Err:Angle Limit"}},
        {"all three",
         {{1, 1, 1}, true, true, false, false},
         false,
         false,
         false,
         false,
         {"Singular Point", "Err:Speed Limit", "Err:Angle Limit"}},
    };
    // EXPECT checks do not stop the test, so one run reports each failing row, identified by its
    // label.
    for (const auto& c : cases) {
        const AlarmResult r = alarmTests(c.in);
        EXPECT_EQ(r.ret_singular, c.singular) << c.what;
        EXPECT_EQ(r.near_singular, c.near) << c.what;
        EXPECT_EQ(r.ret_spdlimit, c.spd) << c.what;
        EXPECT_EQ(r.ret_anglimit, c.ang) << c.what;
        // Vector equality includes order: singular, then speed, then angle.
        EXPECT_EQ(r.alarms, c.alarms) << c.what;
    }
}

}  // namespace
}  // namespace pendant
