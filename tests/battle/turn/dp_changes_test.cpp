/*
 * Checks the DP gauge from three sides: the bare change and its result, the orders or suborders
 * that present a gain, and the turn drain. The gauge is not a member of the fixture; it is read
 * and written through player_deviltry and player_set_deviltry, so a test sets it before it calls
 * anything that changes it. The skill and deviltry tables are loaded by put_deviltry and not by
 * the constructor, which lets one test run without them. Results are compared by gauge value, by
 * unlocked skills and by the concrete types of what was made.
 */
#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/ai/think.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum : std::int32_t { hero = 0x100, spark = 0x23000010, blaze };

class DpChanges : public testing::Test {
protected:
    // The unit table is filled before the player is made, because the player is built from the
    // record that find_unitinf looks up. The unit hooks are shared by the whole process, so they
    // are emptied here and again in the destructor, and no hook left by another test takes part.
    DpChanges() {
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
        unit::unit_hooks() = {};
        player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {1, 2, 3, 4}, nullptr));
        battle.add(player);
        // A top of 20 equals the cost of blaze, so a full gauge and the second unlock fall
        // together in the tests below.
        battle.deviltry_max = 20;
    }
    ~DpChanges() override { unit::unit_hooks() = {}; }

    /// Two skills at DP 10 and 20, reached in 2 and in 4 steps: a step brings a little over 5 DP.
    void put_deviltry() {
        store.data.put_table(info::skill_table, {{.id = spark, .dp_cost = 10}, {.id = blaze, .dp_cost = 20}});
        store.data.put_table(info::deviltry_table, {{.id = spark, .count = 2}, {.id = blaze, .count = 4}});
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(DpChanges, WithoutDeviltryTablesNothingChanges) {
    unit::player_set_deviltry(3);
    // With the tables loaded, four steps would carry the gauge from 3 up to the cap; without them
    // it has to stay at 3.
    const dp_change_result_t result = dp_change(4, 20);
    EXPECT_FALSE(result.changed);
    EXPECT_FLOAT_EQ(unit::player_deviltry(), 3);
}

TEST_F(DpChanges, GainsUnlockSkillsUpToTheCurrentView) {
    put_deviltry();
    unit::player_set_deviltry(0);
    // Three steps from 0 give a little over 15, reported as 15. That passes the 10 of spark and
    // falls short of the 20 of blaze.
    dp_change_result_t result = dp_change(3, 20);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.dp, 15);
    EXPECT_THAT(result.unlocked, ElementsAre(spark));
    // Beyond what the current view holds nothing more unlocks, and the gauge stops at the cap of the top view.
    result = dp_change(3, 15);
    EXPECT_EQ(result.dp, 20);
    EXPECT_THAT(result.unlocked, IsEmpty());
    EXPECT_FALSE(dp_change(3, 20).changed) << "a gain at the cap changes nothing";
}

TEST_F(DpChanges, ANegativeStoredValueCountsAsNothingForAGain) {
    put_deviltry();
    // Starting from -4, one step of about 5 would end near 1. The expected 5 shows that the gain
    // is added to 0 instead.
    unit::player_set_deviltry(-4);
    const dp_change_result_t result = dp_change(1, 20);
    EXPECT_EQ(result.dp, 5);
    EXPECT_THAT(result.unlocked, IsEmpty());
}

TEST_F(DpChanges, TheOrdersOfAGainThatUnlocksTwoSkills) {
    put_deviltry();
    unit::player_set_deviltry(0);
    order_list_t orders;
    unit_ptr partner;
    // Five steps come to about 25 and are cut to 20, which passes both costs in one gain. The list
    // is then the gauge change, one log order for each of the two skills, and one flash for the
    // single unit on the floor.
    emplace_dp_change_orders(*player, orders, 5, partner);
    ASSERT_EQ(orders.size(), 4u);
    // A cast to a reference throws std::bad_cast when the order has another type, so a wrong
    // sequence fails the test here.
    EXPECT_EQ(dynamic_cast<const act::change_dp_t&>(*orders[0]).dp, 20);
    EXPECT_NE(dynamic_cast<const act::log_t*>(orders[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const act::log_t*>(orders[2].get()), nullptr);
    EXPECT_FALSE(dynamic_cast<const act::log_t&>(*orders[1]).gated);
    EXPECT_EQ(dynamic_cast<const act::flash_unit_t&>(*orders[3]).unit, player->id());
}

// The flash after an unlock reaches every unit still on the floor, a dying one too, and waits for nobody.
TEST_F(DpChanges, AnUnlockFlashesEveryUnitOnTheFloorWithoutWaiting) {
    put_deviltry();
    unit::player_set_deviltry(0);
    const auto dying = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {3, 2}, 0, 2, {1, 2, 3, 4}, nullptr));
    // Half a hit point is below 1 yet above 0: the unit is dying but still listed in the battle.
    dying->set_hp(0.5, false);
    battle.add(dying);
    order_list_t orders;
    unit_ptr partner;
    emplace_dp_change_orders(*player, orders, 5, partner);
    ASSERT_EQ(orders.size(), 5u);
    std::vector<gameid::UNIT_ID> flashed;
    // The first three orders are the gauge change and the two log orders, so the flashes start at
    // index 3.
    for (std::size_t i = 3; i < orders.size(); ++i) {
        const auto& flash = dynamic_cast<const act::flash_unit_t&>(*orders[i]);
        EXPECT_FALSE(flash.gated);
        EXPECT_EQ(flash.target, 0);
        flashed.push_back(flash.unit);
    }
    EXPECT_THAT(flashed, ElementsAre(player->id(), dying->id()));
}

TEST_F(DpChanges, ADefeatsGainInsideAUseShowsTheGaugeTheLinesAndTheFlashes) {
    put_deviltry();
    unit::player_set_deviltry(0);
    connect_suborder_makers();
    // 7 differs from the 1 put back at the end, so "at 7" in the expected lines shows that they
    // carry the current step serial.
    ai::step_serial() = 7;
    // The tables were loaded again: the user is made from the new unit table.
    const auto user = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 3}, 0, 1, {1, 2, 3, 4}, nullptr));
    // The user is not added to the battle, so the expected flash names the player alone.
    auto action = act::make_act_action(act::user_t(*user, false, false, 0), 1, false, nullptr, 0, {}, 0);
    present_defeat_dp_gain(*action, battle, 5);
    std::vector<std::string> made;
    for (const auto& suborder : action->suborders) {
        if (const auto* dp = dynamic_cast<const act::show_dp_t*>(suborder.get())) {
            made.push_back("show_dp " + std::to_string(dp->dp));
        } else if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
            made.push_back("line " + std::to_string(line->kind) + " at " + std::to_string(line->serial));
        } else if (const auto* flash = dynamic_cast<const act::flash_unit_so*>(suborder.get())) {
            made.push_back("flash " + std::to_string(flash->id));
        }
    }
    EXPECT_THAT(made, ElementsAre("show_dp 20", "line 8 at 7", "line 8 at 7", "flash " + std::to_string(player->id())));
    action->suborders.clear();
    present_defeat_dp_gain(*action, battle, 5);
    EXPECT_THAT(action->suborders, IsEmpty()) << "a gain at the cap shows nothing";
    // The makers and the step serial outlive the test, so both are put back for the tests that run
    // after it.
    suborder_makers() = {};
    ai::step_serial() = 1;
}

TEST_F(DpChanges, TheTurnDrainListsTheSupportersOnlyWhenTheGaugeRunsOut) {
    put_deviltry();
    // With this entry at 1.0 the gauge is expected to go from 2 to 1 to 0. The 1 after the first
    // successful drain also shows that the refused call before it took nothing.
    store.data.put_config({{70, 1.0f}});
    unit::player_set_deviltry(2);
    EXPECT_FALSE(turn_dp_drain(*player).changed) << "no supporter stands";
    battle.supporters = {player};
    dp_drain_result_t drained = turn_dp_drain(*player);
    EXPECT_TRUE(drained.changed);
    EXPECT_EQ(drained.dp, 1);
    EXPECT_THAT(drained.supporters, IsEmpty());
    drained = turn_dp_drain(*player);
    EXPECT_EQ(drained.dp, 0);
    EXPECT_EQ(drained.supporters.size(), 1u);
}

} // namespace
} // namespace velmora::battle::turn
