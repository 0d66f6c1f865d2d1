#include "motion/MotionState.h"

namespace pendant {

MotionState& motionState() {
    // Never destroyed: detached workers read it up to the process's end, and the clients it
    // keeps must not be torn down after the tables they use.
    static MotionState* state = new MotionState;
    return *state;
}

}  // namespace pendant
