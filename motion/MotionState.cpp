#include "motion/MotionState.h"

namespace pendant {

MotionState& motionState() {
    static MotionState state;
    return state;
}

}  // namespace pendant
