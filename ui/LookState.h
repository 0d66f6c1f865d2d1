#pragma once

// Process-wide state of the look and login module, shared by the main thread and the state
// poller.

#include <atomic>

namespace pendant {

struct LookState {
    // 0: nobody logged in; 1: logged in, or a failed model or version check.
    std::atomic<int> login_check{0};
};

LookState& lookState();

}  // namespace pendant
