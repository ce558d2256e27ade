#include "battle/system/npc_drivers.h"
#include "battle/system/rewards.h"
#include "camp/menu/battle_steps_connect.h"
#include "camp/menu/menu_hooks.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;

TEST(CampBattleSteps, AChangeAsksForASavePointThatTheSaveCommandTakes) {
    const camp::menu_hooks_t saved = camp::menu_hooks();
    camp::connect_camp_battle_steps();
    camp::menu_hooks_t& hooks = camp::menu_hooks();

    hooks.mark_snapshot_stale(true);
    ASSERT_FALSE(battle::save_checkpoint_pending());
    // A menu's change leaves a save point for the floor run's next chance.
    hooks.mark_snapshot_stale(false);
    EXPECT_TRUE(battle::save_checkpoint_pending());
    // The save command takes it before the save screen opens.
    hooks.mark_snapshot_stale(true);
    EXPECT_FALSE(battle::save_checkpoint_pending());

    // The save and the return to the title forget that the floor run has been at work.
    battle::turn_taken() = true;
    hooks.clear_battle_change();
    EXPECT_FALSE(battle::turn_taken());

    camp::menu_hooks() = saved;
}

} // namespace
