/*
 * Turns cycle outcomes into edges: only the first failure of a run asks for the mark, and only the
 * success ending it returns true.
 */
#include "app/PollerHealth.h"

namespace pendant {

PollerHealth::Failure PollerHealth::failed(const std::string& what, double now) {
    Failure f;
    f.markNotCurrent = current_;
    current_ = false;
    const FaultLog::Report r = log_.failed(what, now);
    f.log = r.log;
    f.repeats = r.repeats;
    return f;
}

bool PollerHealth::succeeded() {
    const bool was = !current_;
    current_ = true;
    log_.succeeded();
    return was;
}

}  // namespace pendant
