/*
 * Follows one run of failures: failed() decides on marking and logging, succeeded() ends the run
 * and forgets its fault text and count.
 */
#include "app/PollerHealth.h"

namespace pendant {

PollerHealth::Failure PollerHealth::failed(const std::string& what, double now) {
    Failure f;
    f.markNotCurrent = current_;
    current_ = false;
    if (what != last_ || now - lastLogged_ >= kRepeatLogSeconds) {
        f.log = true;
        // A new fault starts from 0; the count of the one it replaces is dropped unlogged.
        f.repeats = what == last_ ? repeats_ : 0;
        last_ = what;
        lastLogged_ = now;
        repeats_ = 0;
    } else {
        ++repeats_;
    }
    return f;
}

bool PollerHealth::succeeded() {
    const bool was = !current_;
    current_ = true;
    last_.clear();
    repeats_ = 0;
    return was;
}

}  // namespace pendant
