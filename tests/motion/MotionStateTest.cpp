#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "motion/MotionState.h"

namespace pendant {

// Only declared in the motion state's header; a stand-in is enough to hold one.
class Robot {};

namespace {

TEST(MotionState, PositionRecordIsReplacedWhole) {
    MotionState ms;
    EXPECT_FALSE(ms.position());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            PositionRecord r;
            r.fill(static_cast<double>(i));
            ms.setPosition(r);
        }
    });
    int torn = 0, reads = 0;
    while (reads < 20000) {
        auto p = ms.position();
        if (!p)
            continue;
        ++reads;
        for (double v : *p)
            torn += v != (*p)[0];
    }
    stop = true;
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(MotionState, RetiredClientStaysAlive) {
    MotionState ms;
    auto rb = std::make_shared<Robot>();
    std::weak_ptr<Robot> watch = rb;
    ms.setRb(rb);
    rb.reset();
    ms.retireRb();
    EXPECT_FALSE(ms.rb());
    EXPECT_FALSE(watch.expired());  // not destroyed: its destructor would talk to the controller
    ms.retireRb();                  // nothing to retire: harmless
    EXPECT_FALSE(ms.rb());
}

}  // namespace
}  // namespace pendant
