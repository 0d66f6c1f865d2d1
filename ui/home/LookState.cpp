/*
 * Keeps the one shared state object, built on the first call.
 */
#include "ui/home/LookState.h"

namespace pendant {

LookState& lookState() {
    static LookState state;
    return state;
}

void setServo(bool on) {
    lookState().isServoOn = on;
}

}  // namespace pendant
