/*
 * Runs the hooks that connect_reward_links fills and checks that their answers come from the
 * battle, the save state, the difficulty record and the scripts. The fixture stores the difficulty
 * record before the battle starts, empties the hook tables and then connects, so the tests reach
 * the battle through the tables as its callers would. The hook tables and the save override word
 * outlive a test, which is why the fixture clears them again at the end.
 */
#include "battle/support/setup_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/battle_setup_floors.h"
#include "battle/system/debug_commands.h"
#include "battle/system/io_hooks.h"
#include "battle/system/links_rewards.h"
#include "battle/system/main.h"
#include "battle/system/rewards.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"
#include "foundation/support/game_files.h"
#include "script/support/script_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

/// A battle on the first floor of a three-floor dungeon, with the start-up's links made.
class RewardLinks : public test::setup_fixture_t {
protected:
    RewardLinks() {
        info::difficultyinf_t rules;
        // The two first offsets differ so that a mix-up shows: from the first floor, 2 leads to
        // last_floor for rewards and 1 leads to boss_floor for growth.
        rules.reward_floor_offsets = {2, 0, 0, 0};
        rules.growth_floor_offsets = {1, 0, 0, 0};
        rules.flags.bytes[0] = 0x12;
        store.data.put_table(info::difficulty_table, {rules});
        start_battle();
        system->floor_context.record = info::find_floorinf(first_floor);
        // Emptied right before connecting, so a hook left by earlier code cannot stand in for one
        // that the connection did not set.
        reset_hooks();
        connect_reward_links();
    }
    ~RewardLinks() override {
        save_override_word() = 0;
        reset_hooks();
    }

    static void reset_hooks() {
        reward_hooks() = {};
        save_point_hooks() = {};
        launch_hooks() = {};
        io_hooks() = {};
        run_callback_hooks() = {};
        scene_view_hooks() = {};
    }
};

TEST_F(RewardLinks, RewardsComeFromTheSetUpsFloorsAndTheScenariosOpenedKotodama) {
    const offset_floors_t floors = reward_hooks().offset_floors(*system);
    ASSERT_NE(floors.reward, nullptr);
    ASSERT_NE(floors.growth, nullptr);
    EXPECT_EQ(floors.reward->id, last_floor);
    EXPECT_EQ(floors.growth->id, boss_floor);
    EXPECT_EQ(floors.drop, setup_floor(*system, setup_floor_t::drop));

    test::game_files_t files;
    test::scripts_t scripts(files);
    scripts.eval("function BTL_GetOpenedKotodama(family) return family == 1230 and 1 or 0 end");
    EXPECT_EQ(reward_hooks().opened_kotodama(1230), 1.0);
    EXPECT_EQ(reward_hooks().opened_kotodama(1240), 0.0);
    // An answer outside the two slots is dropped, not passed on or clamped.
    scripts.eval("function BTL_GetOpenedKotodama() return 5 end");
    EXPECT_FALSE(reward_hooks().opened_kotodama(1230)) << "only 0 and 1 name a slot";
}

TEST_F(RewardLinks, TheDoorSeesTheSaveWordTheScriptsNoSavingAndBringsTheSwappedCompanion) {
    EXPECT_FALSE(io_hooks().save_override());
    // Set after the hooks were connected: the hook has to read the word at each call, not keep the
    // value it had at start-up.
    save_override_word() = 1;
    EXPECT_TRUE(io_hooks().save_override());

    EXPECT_FALSE(io_hooks().save_disabled(*system));
    system->save_disabled = true;
    EXPECT_TRUE(io_hooks().save_disabled(*system));

    // The swapped one comes beside the player as its pursuer, once: the floor keeps one pursuer at most.
    std::int32_t serial = 1;
    system->add_unit(unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr)));
    run_callback_hooks().add_unit_near_player_later(*system, slime);
    EXPECT_EQ(system->bogey(), nullptr) << "no floor run, nobody to bring";
    const std::shared_ptr<main_t> run = make_main(*system);
    // The companion is on the floor as soon as this call returns, whatever the hook's name says,
    // so the test looks for it at once.
    run_callback_hooks().add_unit_near_player_later(*system, slime);
    const std::shared_ptr<unit::bogey_unit_t> pursuer = system->bogey();
    ASSERT_NE(pursuer, nullptr);
    ASSERT_NE(pursuer->record(), nullptr);
    EXPECT_EQ(pursuer->record()->id, slime);
    EXPECT_NE(system->find_unit(pursuer->id()), nullptr);
    run_callback_hooks().add_unit_near_player_later(*system, owl);
    // Comparing the pointers catches a replaced pursuer as well as a lost one.
    EXPECT_EQ(system->bogey(), pursuer);
}

TEST_F(RewardLinks, TheOpenedFloorLeavesASavePointPending) {
    ASSERT_FALSE(save_checkpoint_pending());
    launch_hooks().mark_save_point(*system);
    EXPECT_TRUE(save_checkpoint_pending());
    // Taking the checkpoint uses up the mark. The fixture's own clean-up does not touch it.
    save_checkpoint(true, false, false);
    EXPECT_FALSE(save_checkpoint_pending());
}

TEST_F(RewardLinks, TheKindViewReadsThePlayersSideRulesOfTheDifficulty) {
    // The value is byte 0 of the difficulty flags as the constructor wrote it.
    EXPECT_EQ(scene_view_hooks().floor_rule_flags(*system), 0x12u);
}

} // namespace
} // namespace velmora::battle
