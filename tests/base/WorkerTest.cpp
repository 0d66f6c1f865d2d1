/*
 * Starts workers and polls from the test thread until their effect can be seen. No test keeps a
 * handle to join, so each waits on shared state: an atomic flag in one, captured log text in the
 * other. A body that throws has to end as a log line and leave the process running.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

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

}  // namespace
}  // namespace pendant
