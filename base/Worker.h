#pragma once

#include <functional>
#include <string>

namespace pendant {

// Starts a worker thread that is detached and never joined: it lives until its body returns
// or the process ends. `name` (at most 15 characters are kept) names the thread for ps, top
// and the debugger. Whatever the body throws is logged with the name instead of ending the
// process. Everything the body uses must outlive it; the thread itself can fail to start
// (std::system_error).
void startWorker(const std::string& name, std::function<void()> body);

}  // namespace pendant
