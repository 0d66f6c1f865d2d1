#include <gtest/gtest.h>

#include "base/FaultLog.h"

namespace pendant {
namespace {

// A fault reported every 0.1 s: logged at once, then once per 10 s with the count of the
// reports in between; another fault, or the same after a good spell, is logged at once.
TEST(FaultLog, LastingFaultsAreLoggedOnceThenAtASlowRepeat) {
    struct Step {
        const char* fault;  // null: a success
        double at;
        bool logged;
        long long repeats;
    } steps[] = {
        {"refused", 0.0, true, 0},     {"refused", 0.1, false, 0},  {"refused", 9.9, false, 0},
        {"refused", 10.0, true, 2},    {"refused", 10.1, false, 0}, {"timed out", 10.2, true, 0},
        {"timed out", 10.3, false, 0}, {nullptr, 10.4, false, 0},   {"timed out", 10.5, true, 0},
    };
    FaultLog log;
    for (const Step& s : steps) {
        if (!s.fault) {
            EXPECT_TRUE(log.succeeded());
            EXPECT_FALSE(log.succeeded());
            EXPECT_FALSE(log.failing());
            continue;
        }
        const FaultLog::Report r = log.failed(s.fault, s.at);
        EXPECT_EQ(r.log, s.logged) << s.fault << " at " << s.at;
        EXPECT_EQ(r.repeats, s.repeats) << s.fault << " at " << s.at;
        EXPECT_TRUE(log.failing());
    }
    EXPECT_EQ(FaultLog::repeatsText(0), "");
    EXPECT_EQ(FaultLog::repeatsText(99), " (99 more times since)");
}

}  // namespace
}  // namespace pendant
