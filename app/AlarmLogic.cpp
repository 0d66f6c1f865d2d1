/*
 * Turns one snapshot of inputs into result flags that start true and drop to false, plus the alarm
 * texts in test order.
 */
#include "app/AlarmLogic.h"

namespace pendant {

AlarmResult alarmTests(const AlarmInputs& in) {
    AlarmResult r;
    if (in.checkFlags[0] != 0) {
        // Cleared by the check flag alone, even at standstill; the alarm below needs more
        // conditions.
        r.near_singular = false;
        if (in.servoOn && in.moving && !in.jntMoving && !in.auxTabShown) {
            r.ret_singular = false;
            r.alarms.push_back("Singular Point");
        }
    }
    const bool running = in.servoOn && in.moving;
    if (in.checkFlags[1] != 0 && running) {
        r.ret_spdlimit = false;
        r.alarms.push_back("Err:Speed Limit");
    }
    if (in.checkFlags[2] != 0 && running) {
        r.ret_anglimit = false;
        r.alarms.push_back("Err:Angle Limit");
    }
    return r;
}

}  // namespace pendant
