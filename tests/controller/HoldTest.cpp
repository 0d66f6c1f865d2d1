#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "controller/Hold.h"

namespace pendant {
namespace {

struct Stops {
    std::vector<std::pair<PressEnd, unsigned long long>> seen;
    Hold hold{[this](PressEnd why, unsigned long long n) { seen.emplace_back(why, n); }, {}, false};
};

void pastTheDeadline() {
    std::this_thread::sleep_for(kHoldDeadline * 3 / 2);
}

// An ended press stays ended: a second end, a late confirmation and a late check of the
// press's number change nothing, and only begin() starts the next one.
TEST(Hold, APressEndsOnceAndForGood) {
    Stops s;
    const auto n = s.hold.begin();
    EXPECT_TRUE(s.hold.liveAs(n));
    EXPECT_TRUE(s.hold.end(PressEnd::Released));
    EXPECT_FALSE(s.hold.end(PressEnd::ScreenSilent));
    EXPECT_FALSE(s.hold.confirm());
    EXPECT_FALSE(s.hold.liveAs(n));
    ASSERT_EQ(s.seen.size(), 1u);
    EXPECT_EQ(s.seen[0].first, PressEnd::Released);
    EXPECT_EQ(s.seen[0].second, n);
    const auto next = s.hold.begin();
    EXPECT_NE(next, n);
    EXPECT_FALSE(s.hold.liveAs(n));
    EXPECT_TRUE(s.hold.liveAs(next));
}

// A press not confirmed within the deadline sends nothing more, even before the watch has
// noticed (after a freeze of the whole process the motion thread can wake first); the late
// confirmation then ends it instead of reviving it.
TEST(Hold, AStaleConfirmationIsNoLongerALivePress) {
    Stops s;
    const auto n = s.hold.begin();
    pastTheDeadline();
    EXPECT_FALSE(s.hold.liveAs(n));
    EXPECT_FALSE(s.hold.confirm());
    ASSERT_EQ(s.seen.size(), 1u);
    EXPECT_EQ(s.seen[0].first, PressEnd::ScreenSilent);
    EXPECT_FALSE(s.hold.live());
}

TEST(Hold, TheWatchEndsASilentPress) {
    Stops s;
    s.hold.begin();
    s.hold.watchPass();
    EXPECT_TRUE(s.seen.empty());
    pastTheDeadline();
    s.hold.watchPass();
    ASSERT_EQ(s.seen.size(), 1u);
    EXPECT_EQ(s.seen[0].first, PressEnd::ScreenSilent);
}

}  // namespace
}  // namespace pendant
