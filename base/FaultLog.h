#pragma once

// How a fault that lasts reaches the log: its first report is logged, then one line per
// kRepeatSeconds while it goes on, telling how many reports came in between; a different
// fault is logged at once. Loops that fail every 0.1 s thus leave a few lines, not hundreds.
// One instance per loop, used by one thread at a time.

#include <string>

namespace pendant {

class FaultLog {
  public:
    static constexpr double kRepeatSeconds = 10.0;

    struct Report {
        bool log = false;
        long long repeats = 0;  // reports of the same fault not logged since its last line
    };
    // `fault` tells one fault from another: the same fault with a changing detail (a value,
    // a time) keeps its key. `now` is seconds on any steady clock.
    Report failed(const std::string& fault, double now);
    // The fault is over; true when one was under way (its end is worth a line).
    bool succeeded();
    bool failing() const { return failing_; }

    // failed() at the steady clock's now; logs `message` at warning level when due, with
    // " (N more times since)" after it for the reports in between. True when it logged.
    bool warn(const std::string& fault, const std::string& message);
    // " (N more times since)", or empty for none.
    static std::string repeatsText(long long repeats);
    static double steadyNow();

  private:
    bool failing_ = false;
    std::string last_;
    double lastLogged_ = 0;
    long long repeats_ = 0;
};

}  // namespace pendant
