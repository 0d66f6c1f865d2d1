#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/Worker.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

// Yields between checks and gives up after ten seconds, so a worker that does nothing fails the
// test instead of hanging it.
bool within(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(Worker, RunsTheBodyOnANamedThreadOfItsOwn) {
    struct Seen {
        std::atomic<bool> done{false};
        std::thread::id id;
        char name[16] = {};
    };
    // The body holds its own reference, so a worker that outlasts a failed test still writes to
    // live memory.
    auto seen = std::make_shared<Seen>();
    startWorker("a-much-too-long-thread-name", [seen] {
        seen->id = std::this_thread::get_id();
        pthread_getname_np(pthread_self(), seen->name, sizeof seen->name);
        // Set last: once the test sees the flag, the plain id and name fields are complete and can
        // be read without a race.
        seen->done = true;
    });
    ASSERT_TRUE(within([&] { return seen->done.load(); }));
    EXPECT_NE(seen->id, std::this_thread::get_id());
    // Fifteen characters and the terminator fill the 16 bytes of name, so the rest of the given
    // name is cut.
    EXPECT_STREQ(seen->name, "a-much-too-long");
}

TEST(Worker, WhatTheBodyThrowsIsLoggedAndTheProcessGoesOn) {
    test::LogCapture log;
    startWorker("thrower", [] { throw std::runtime_error("socket closed"); });
    startWorker("odd-thrower", [] { throw 5; });
    EXPECT_TRUE(within([&] { return log.has("thread thrower ended: socket closed"); }))
        << log.text();
    EXPECT_TRUE(within([&] { return log.has("thread odd-thrower ended: unknown exception"); }))
        << log.text();
}

// The end of the program, in a child of its own (the request holds for the rest of a
// process): sleeping workers wake, and the wait names those still in a call.
TEST(Worker, AStopRequestEndsTheSleepsAndTheWaitNamesWhoIsLeft) {
    // A fresh process: a fork would inherit the names of this one's workers, not its threads.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            std::atomic<bool> release{false};
            startWorker("sleeper", [] { workerSleep(3600); });
            startWorker("in-a-call", [&release] {
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            const bool slept = workerSleep(0.01);
            requestWorkersStop();
            const bool stopping = workersStopping() && !workerSleep(3600);
            const std::vector<std::string> left = waitForWorkers(0.2);
            release = true;
            const bool allEnded = waitForWorkers(10).empty();
            std::exit(slept && stopping && left == std::vector<std::string>{"in-a-call"} && allEnded
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pendant
