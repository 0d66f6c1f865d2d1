/*
 * Hands out the process's single LookState, built on the first call.
 */
#include "ui/LookState.h"

namespace pendant {

LookState& lookState() {
    static LookState state;
    return state;
}

}  // namespace pendant
