/*
 * Checks three pieces of shared state: the nested dialog box mode with its pause, the list of
 * top-level drawings, and the hooks that hear of system menus. In each, calls change a count or a
 * list, and the answer depends on what is still open or alive.
 */
#include "process/run_state.h"

#include "foundation/support/log_capture.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "process/system_menus.h"
#include "process/top_level_draw.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

struct entry_t : top_level_draw_t {
    entry_t(std::int32_t priority, std::function<void()> task) : top_level_draw_t(priority), task(std::move(task)) {}
    // The task is copied before it runs, because it may destroy this entry and with it the
    // function that is being executed.
    void draw() override { std::invoke(std::function<void()>(task)); }

    std::function<void()> task;
};

TEST(DialogBoxMode, NestsAndLeavesADisguisedGamePaused) {
    test::log_capture_t log;
    EXPECT_EQ(EnableDialogBox(true), S_OK);
    EXPECT_EQ(EnableDialogBox(true), S_FALSE);
    EXPECT_THAT(log.take(), StartsWith("EnableDialogBox(true): warning: "));
    // The calls are counted: S_OK marks the outermost pair, S_FALSE the nested one, and the pause
    // lasts until the count is back at 0.
    EXPECT_EQ(EnableDialogBox(false), S_FALSE);
    EXPECT_TRUE(in_dialog_box_mode() && run_state().paused);
    EXPECT_EQ(EnableDialogBox(false), S_OK);
    EXPECT_FALSE(in_dialog_box_mode() || run_state().paused);

    set_running_disguise(std::make_shared<disguise_t>());
    EnableDialogBox(true);
    EnableDialogBox(false);
    EXPECT_TRUE(run_state().paused);
    set_running_disguise(nullptr);
    reset_run_state();
}

TEST(TopLevelDraw, GoesByPriorityWhileEntriesComeAndGo) {
    std::string order;
    std::unique_ptr<entry_t> once, victim, late;
    entry_t last(5, [&] { order += 'z'; });
    // In one pass this entry removes a later one, adds a new one and destroys itself. The first
    // drawing gives "olz", since the newcomer of priority 0 still comes before priority 5; the
    // second gives "l" alone.
    once = std::make_unique<entry_t>(0, [&] {
        order += 'o';
        victim = nullptr;
        late = std::make_unique<entry_t>(0, [&] { order += 'l'; });
        once = nullptr;
    });
    victim = std::make_unique<entry_t>(0, [&] { order += 'v'; });
    DrawTopLevel();
    EXPECT_TRUE(RemoveTopLevelDraw(last));
    EXPECT_FALSE(RemoveTopLevelDraw(last));
    DrawTopLevel();
    EXPECT_EQ(order, "olzl");
}

TEST(SystemMenus, TellLivingHooksWhenOneOpensAndWhenAllHaveClosed) {
    std::vector<bool> heard;
    message_hook_t hook = add_message_hook([&](bool opening) { heard.push_back(opening); });
    // Every rise is told, 0 to 1 and 1 to 2, but of the falls just the one that reaches 0. Once
    // its handle is dropped the hook hears nothing more.
    for (const std::size_t count : {0, 1, 2, 1, 0}) {
        set_open_menu_count(count);
    }
    hook = nullptr;
    set_open_menu_count(1);
    set_open_menu_count(0);
    EXPECT_THAT(heard, ElementsAre(true, true, false));
}

} // namespace
