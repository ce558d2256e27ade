/*
 * Drives timer callbacks with a manual clock and dispatches the window queue by hand, so the
 * counts are exact.
 */
#include "foundation/system/timer_callbacks.h"

#include "platform/os/clock.h"
#include "platform/window/queue.h"

#include <gtest/gtest.h>

TEST(TimerCallbacks, FireEveryTenMillisecondsUntilRemoved) {
    os::manual_clock_t clock;
    int steady_calls = 0;
    int single_calls = 0;
    const window::timer_id_t steady = AddTimerCallback([&](window::timer_id_t) { ++steady_calls; });
    (void)AddTimerCallback([&](window::timer_id_t id) { single_calls += RemoveTimerCallbackEntry(id) ? 1 : 100; });
    // Seven steps of 5 ms make 35 ms, enough for three calls.
    for (int i = 0; i < 7; ++i) {
        clock.advance(0.005);
        window::dispatch_pending();
    }
    clock.advance(1.0);
    EXPECT_TRUE(RemoveTimerCallbackEntry(steady));
    // Time has run on by a second, but the removed timer must not fire.
    window::dispatch_pending();

    EXPECT_EQ(steady_calls, 3);
    EXPECT_EQ(single_calls, 1);
    EXPECT_EQ(AddTimerCallback({}), 0u);
}
