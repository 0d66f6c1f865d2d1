/*
 * Thins out the log lines of a fault that keeps coming back. warn() passes the time to failed(),
 * which alone decides and counts; succeeded() resets that state, so the same fault is logged at
 * once when it returns.
 */
#include "base/FaultLog.h"

#include <chrono>

#include "base/Log.h"

namespace pendant {

FaultLog::Report FaultLog::failed(const std::string& fault, double now) {
    Report r;
    const bool same = failing_ && fault == last_;
    if (!same || now - lastLogged_ >= kRepeatSeconds) {
        r.log = true;
        // Reports at 0, 4, 8 and 12 s log at 0 and 12, the latter with 2 repeats.
        r.repeats = same ? repeats_ : 0;
        last_ = fault;
        lastLogged_ = now;
        repeats_ = 0;
    } else {
        ++repeats_;
    }
    failing_ = true;
    return r;
}

bool FaultLog::succeeded() {
    const bool was = failing_;
    failing_ = false;
    last_.clear();
    repeats_ = 0;
    return was;
}

bool FaultLog::warn(const std::string& fault, const std::string& message) {
    const Report r = failed(fault, steadyNow());
    if (r.log)
        LOG_WARNING("{}{}", message, repeatsText(r.repeats));
    return r.log;
}

std::string FaultLog::repeatsText(long long repeats) {
    return repeats > 0 ? " (" + std::to_string(repeats) + " more times since)" : std::string();
}

double FaultLog::steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace pendant
