#pragma once

// How the state poller lives through failed cycles: the first failure marks the live values
// not current, the next good cycle marks them current again, and the log gets each fault
// without being flooded while one lasts (FaultLog).

#include <string>

#include "base/FaultLog.h"

namespace pendant {

class PollerHealth {
  public:
    struct Failure {
        bool markNotCurrent = false;  // first failure since the last good cycle
        bool log = false;
        long long repeats = 0;  // the same fault unlogged since its last line
    };
    // A cycle failed with the fault `what` at `now` (seconds, any steady origin).
    Failure failed(const std::string& what, double now);
    // A cycle succeeded; true when the values were marked not current.
    bool succeeded();
    bool current() const { return current_; }

  private:
    bool current_ = true;
    FaultLog log_;
};

}  // namespace pendant
