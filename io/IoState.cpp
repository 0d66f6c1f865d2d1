/*
 * Keeps one I/O address map and the last known output states for the whole process; match_IOType()
 * rewrites addresses for a model and leaves the states alone, while reset() sets both back.
 */
#include "io/IoState.h"

namespace pendant {

IoState::IoState() {
    reset();
}

void IoState::reset() {
    for (int i = 0; i < kDigitalOutputs; ++i) {
        DO_Status[i] = 0;
        DOArr[i] = 16 + i;
    }
    for (int i = 0; i < kArmOutputs; ++i) {
        AO_Status[i] = 0;
        AOArr[i] = 48 + i;
    }
    DIStartAddr = 0;
    DIEndAddr = 15;
}

void IoState::match_IOType(const std::string& model) {
    if (isHuv(model)) {
        // Output 32 ends up at 768 + 31 = 799.
        for (int i = 0; i < kDigitalOutputs; ++i)
            DOArr[i] = 768 + i;
        DIStartAddr = 512;
        DIEndAddr = 527;
    } else {
        // Outputs 17 to 32 stay at their start values: only HUV offers them.
        for (int i = 0; i < kDigitalOutputs; ++i)
            DOArr[i] = 16 + i;
        DIStartAddr = 0;
        DIEndAddr = 15;
    }
}

IoState& ioState() {
    static IoState state;
    return state;
}

}  // namespace pendant
