/*
 * Checks how often the keep-alive table refreshes while dialogs are registered, first with ticks
 * made by hand on a manual clock and then with the table's own timer driving it through the
 * message queue.
 */
#include "process/dialog_keep_alive.h"

#include "platform/dialog/dialog.h"
#include "platform/os/clock.h"
#include "platform/window/queue.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(DialogKeepAlive, RefreshesAtMostEveryTenthOfASecondAndOnceWhenTheLastDialogGoes) {
    os::manual_clock_t clock;
    int refreshes = 0;
    dialog_keep_alive_table_t table([&] { ++refreshes; });
    dialog::panel_t first;
    dialog::panel_t second;
    table.add(first);
    table.add(second);
    // Adding the same dialog again changes nothing, so the size stays 2.
    table.add(first);
    EXPECT_EQ(table.size(), 2U);

    table.tick();
    table.tick();
    EXPECT_EQ(refreshes, 1);
    clock.advance(0.05);
    table.tick();
    EXPECT_EQ(refreshes, 1);
    clock.advance(0.05);
    table.tick();
    EXPECT_EQ(refreshes, 2);

    table.remove(first);
    EXPECT_EQ(refreshes, 2);
    table.remove(second);
    // The dialog is already gone, so this must not refresh again: the count goes from 2 to 3 just
    // once.
    table.remove(second);
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(table.size(), 0U);
    window::reset_queue();
}

TEST(DialogKeepAlive, ItsTimerRunsWhileTheDialogIsRegistered) {
    os::manual_clock_t clock;
    int refreshes = 0;
    dialog_keep_alive_table_t table([&] { ++refreshes; });
    dialog::panel_t dialog;
    table.add(dialog);
    for (int tick = 0; tick < 3; ++tick) {
        window::wait_for_message(150ms);
        window::dispatch_pending();
    }
    EXPECT_GE(refreshes, 2);
    table.remove(dialog);
    // Taken after the removal, as removing the last dialog refreshes once itself.
    const int at_end = refreshes;
    window::wait_for_message(150ms);
    window::dispatch_pending();
    EXPECT_EQ(refreshes, at_end);
    window::reset_queue();
}

} // namespace
