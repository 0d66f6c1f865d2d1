#pragma once

// The alarm watcher's three tests, apart from the thread that runs them.

#include <array>
#include <string>
#include <vector>

namespace pendant {

struct AlarmInputs {
    std::array<long long, 3> checkFlags{};  // singular point, speed limit, joint angle limit
    bool servoOn = false;
    bool moving = false;       // ret_moving
    bool jntMoving = false;    // ret_jnt_moving
    bool auxTabShown = false;  // the teaching screen shows its auxiliary-axis tab
};

struct AlarmResult {
    bool ret_singular = true;
    bool near_singular = true;
    bool ret_spdlimit = true;
    bool ret_anglimit = true;
    // One entry per alarm to sound, in order; each is also the new status message.
    std::vector<std::string> alarms;
};

AlarmResult alarmTests(const AlarmInputs& in);

}  // namespace pendant
