/*
 * Raises real signals in the test process and checks that they reach the callback, that watching
 * can be ended, and that exiting while watching works.
 */
#include "platform/os/close_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

// Waits up to 200 * 5 ms = 1 s, as the callback may run later on another thread. Comparing for
// equality also rejects surplus calls.
bool arrives(const std::atomic<int>& requests, int count) {
    for (int wait = 0; wait < 200 && requests < count; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return requests == count;
}

TEST(CloseSignals, AskToCloseOnceEachUntilWatchedAgain) {
    std::atomic<int> requests = 0;
    for (const int signal : {SIGINT, SIGTERM}) {
        os::on_close_signals([&] { ++requests; });
        std::raise(signal);
        EXPECT_TRUE(arrives(requests, signal == SIGINT ? 1 : 2));
    }
    os::on_close_signals({});
    // std::signal returns the previous handler, which shows that the default was put back.
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL);
}

TEST(CloseSignalsDeathTest, AProcessThatLeavesWhileWatchingEndsCleanly) {
    EXPECT_EXIT(
        {
            os::on_close_signals([] {});
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
