/*
 * Checks the order in which the message queue hands out posted messages, painting, timers and the
 * request to quit, and how timers keep time. The Queue fixture records the ids that reach its
 * window; Timers adds a manual clock, so that waiting takes no real time. Tests post or set
 * something, let time pass, dispatch, and compare the record.
 */
#include "platform/window/queue.h"

#include "platform/os/clock.h"
#include "platform/window/timers.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class Queue : public testing::Test {
protected:
    ~Queue() override { window::reset_queue(); }

    window::handle_t make_window() {
        const window::handle_t made = window::create_message_window([this](const window::message_t& message) {
            seen.push_back(message.id);
            // The answer depends on the parameter, so send() can be seen to return the procedure's
            // own result: 41 gives 42.
            return message.id == WM_USER ? message.lparam + 1 : window::default_procedure(message);
        });
        // Messages sent during creation are not part of what a test counts.
        seen.clear();
        return made;
    }

    std::vector<std::uint32_t> seen;
};

class Timers : public Queue {
protected:
    void pass(std::chrono::milliseconds time) {
        os::sleep(time);
        window::dispatch_pending();
    }

    os::manual_clock_t clock;
};

TEST_F(Timers, ComeAfterPostedMessagesAndPainting) {
    const auto target = make_window();
    window::set_timer(target, 2, 50ms);
    os::sleep(50ms);
    window::invalidate(target);
    window::invalidate(target);
    window::post(target, WM_USER + 1);
    window::post_task([&] { seen.push_back(7); });
    window::post(target, WM_KEYDOWN);
    window::post(target, WM_USER + 2);
    window::discard_messages(target, WM_KEYFIRST, WM_KEYLAST);
    window::dispatch_pending();
    // The two invalidations melt into one WM_PAINT, the task keeps its place among the posted
    // messages, and only the key message is discarded. The timer was due first and still comes
    // last.
    EXPECT_THAT(seen, ElementsAre(WM_USER + 1, 7, WM_USER + 2, WM_PAINT, WM_TIMER));
    EXPECT_FALSE(window::has_message());
}

TEST_F(Timers, KeepTheirBeatAndDropMissedTicks) {
    int ticks = 0;
    window::set_timer(50ms, [&](window::timer_id_t) { ++ticks; });
    for (int step = 0; step < 25; ++step) {
        pass(40ms);
    }
    // The 25 steps make 1000 ms, or 20 beats of 50 ms. A timer that counted anew from each late
    // dispatch would fire every 80 ms and reach only 12.
    EXPECT_EQ(ticks, 20);
    pass(1000ms);
    // Twenty beats went by in one go, and they are made good by a single tick.
    EXPECT_EQ(ticks, 21);
}

TEST_F(Timers, AreReplacedByIdAndNeverFasterThanTenMilliseconds) {
    const auto target = make_window();
    int ticks = 0;
    window::set_timer(target, 9000, 10ms);
    // The same window and id replace the first timer, and the 0 ms is raised to 10. With a handler
    // set, no WM_TIMER reaches the window.
    window::set_timer(target, 9000, 0ms, [&](window::timer_id_t id) { ticks += id == 9000; });
    pass(9ms);
    EXPECT_EQ(ticks, 0);
    pass(1ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_THAT(seen, IsEmpty());
}

TEST_F(Timers, MayKillThemselvesAndDieWithTheirWindow) {
    const auto target = make_window();
    const std::vector<std::uint32_t> mark{7};
    window::set_timer(10ms, [this, mark](window::timer_id_t id) {
        EXPECT_TRUE(window::kill_timer(id));
        // The mark is read from the handler's own copy after the timer is killed, so the handler
        // has to stay alive until it returns.
        seen.push_back(mark.front());
    });
    // Posted messages go before timers, so the window is destroyed before this one could fire.
    window::set_timer(target, 1, 10ms, [](window::timer_id_t) { ADD_FAILURE(); });
    window::post(target, WM_SYSCOMMAND, SC_CLOSE);
    window::post(target, WM_USER);
    pass(10ms);
    pass(10ms);
    // The WM_USER posted behind the close is dropped with the window, and the 7 comes once in two
    // rounds.
    EXPECT_THAT(seen, ElementsAre(WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, 7));
    EXPECT_FALSE(window::post(target, WM_USER));
    EXPECT_FALSE(window::set_timer(target, 1, 10ms));
}

TEST_F(Timers, EndAWaitUnderTheManualClock) {
    const auto target = make_window();
    window::set_timer(target, 3, 1h);
    EXPECT_EQ(window::get_message(), (window::message_t{target, WM_TIMER, 3}));
}

TEST_F(Queue, SendsAtOnceAndLetsAWindowRefuseItsCreation) {
    EXPECT_EQ(window::send(make_window(), WM_USER, 0, 41), 42);
    EXPECT_EQ(window::create_message_window([](const window::message_t&) { return -1; }), window::handle_t::none);
}

TEST_F(Queue, QuitOutlastsAModalLoopAndWaitsForPostedMessages) {
    const auto target = make_window();
    window::post_quit();
    // This loop must leave the quit request in the queue for the get_message() calls below.
    window::dispatch_pending();
    window::post(target, WM_USER);
    EXPECT_TRUE(window::get_message());
    // An empty result stands for quitting, and taking it uses the request up.
    EXPECT_FALSE(window::get_message());
    EXPECT_FALSE(window::has_message());
}

TEST_F(Queue, AnotherThreadWakesTheLoop) {
    const auto target = make_window();
    // The thread is declared after what it uses and joins at the end of the scope. The wait below
    // runs on the real clock.
    const std::jthread worker([&] {
        std::this_thread::sleep_for(20ms);
        window::post(target, WM_APP, 5);
    });
    EXPECT_EQ(window::get_message(), (window::message_t{target, WM_APP, 5}));
}

} // namespace
