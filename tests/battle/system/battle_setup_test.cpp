/*
 * Checks the makers that fill a floor: the choice of floor records, the laying of traps, stops,
 * enemies and reinforcements, and the placing of a unit asked for by a script. A test puts its
 * tables into the store, starts a battle and points floor_context.record at a floor before it
 * calls a maker that draws from that floor. Results are often read back with count_of, by unit id.
 * start_battle brings an empty scene, so a test that calls it again counts from zero.
 */
#include "battle/ai/connect.h"
#include "battle/support/setup_fixture.h"
#include "battle/system/battle_setup.h"
#include "battle/system/battle_setup_floors.h"
#include "battle/system/floor_makers.h"
#include "battle/system/rewards.h"
#include "battle/system/system.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "core/driver/container.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "interface/interface.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using info::unit_kind_t;

constexpr std::int32_t spike = 0x01000001;
constexpr std::int32_t exit_trap = 0x01000002;
constexpr std::int32_t rare_stop = 1014;
// ORed onto a plain id in the drop lists and cases below. Its bits lie above those of the plain
// ids, so both parts survive, and a unit drawn from such an entry is still counted under its plain
// id.
constexpr std::int32_t neutral = 0x26000000;

class BattleSetup : public test::setup_fixture_t {
protected:
    BattleSetup() {
        store.data.put_table(info::unit_table,
                             {
                                 {.id = slime, .kind = unit_kind_t::unit, .size = 1},
                                 {.id = rare_stop, .kind = unit_kind_t::stop, .size = 1},
                                 {.id = spike, .kind = unit_kind_t::trap, .trap = {.effect_class = 1}},
                                 {.id = exit_trap, .kind = unit_kind_t::trap, .trap = {.effect_class = 3}},
                             });
    }

    /// A drop record that is a fixed drop at every level, or one of weight 1 at every level.
    static info::droppedinf_t drop(std::int32_t id, bool fixed) {
        info::droppedinf_t record{.id = id};
        // Fixed covers levels 0 to 100 in steps of 1, so no level between is skipped. Otherwise
        // only rates is filled, so a record is set up as fixed or as weighted, not both.
        if (fixed) {
            record.first = 0;
            record.last = 100;
            record.step = 1;
        } else {
            record.rates[0] = {0, 100, 100, 100};
        }
        return record;
    }

    /// The current floor, with its set-up counts.
    void set_floor(info::count_range_t traps, info::count_range_t stops) {
        // A copy is changed, so the table keeps its own record. floor_context.record points at the
        // member floor, and start_battle brings a new system, so this has to be called again after
        // each start. The second stop range is 0 to 0, so the second pass draws nothing.
        floor = *info::find_floorinf(first_floor);
        floor.trap_count = traps;
        floor.stop_counts = {stops, {0, 0}};
        system->floor_context.record = &floor;
    }

    info::floorinf_t floor;
};

TEST_F(BattleSetup, TakesFloorsSomeFloorsAwayWithinTheDungeon) {
    const info::floorinf_t* first = info::find_floorinf(first_floor);
    const info::floorinf_t* special = info::find_floorinf(special_floor);
    const std::array<std::tuple<const info::floorinf_t*, std::int32_t, std::int32_t>, 5> cases{{
        {first, 0, first_floor},
        {first, 2, last_floor},
        // Beyond the last floor it steps back to the nearest one there is.
        {first, 5, last_floor},
        // 998 to 1000 hold no floor of this dungeon.
        {first, -3, first_floor},
        {special, 1, special_floor},
    }};
    // An offset of 2 reaches last_floor exactly, while 5 overshoots it by three and steps back.
    // Going under the first floor ends at first_floor again, and special_floor has no next floor
    // and gives itself.
    for (const auto& [current, offset, expected] : cases) {
        EXPECT_EQ(floor_at_offset(current, offset)->id, expected) << offset;
    }
    EXPECT_EQ(floor_at_offset(nullptr, 1), nullptr);
}

TEST_F(BattleSetup, FindsTheStopFloorByTheStagesVariantOnce) {
    info::difficultyinf_t rules;
    rules.stop_floor_offsets = {2, 1, 0, 0};
    store.data.put_table(info::difficulty_table, {rules});
    start_battle();
    system->floor_context.record = info::find_floorinf(first_floor);
    EXPECT_EQ(setup_floor(*system, setup_floor_t::stop)->id, last_floor);
    // Kept for the battle.
    system->floor_context.record = info::find_floorinf(special_floor);
    // The second look at the stop floor must not follow the changed record, while reward is asked
    // for the first time below and so starts from special_floor.
    EXPECT_EQ(setup_floor(*system, setup_floor_t::stop)->id, last_floor);
    EXPECT_EQ(setup_floor(*system, setup_floor_t::reward)->id, special_floor);
}

TEST_F(BattleSetup, LetsTheTerrainAllowTheSpecialStops) {
    stratum::fieldinf_t terrain;
    terrain.flags.set(stratum::field_flag_t::allows_stop_1014);
    // Only the flag for 1014 is set, so 1011, 1013 and 1016 are refused on this terrain. 1012 and
    // 0x100 need no flag, and a null terrain refuses nothing.
    const std::array<std::tuple<std::int32_t, bool, bool>, 6> cases{{
        {neutral | 1014, true, true},
        {neutral | 1011, false, true},
        {1016, false, true},
        {1012, true, true},
        {0x100, true, true},
        {1013, false, true},
    }};
    for (const auto& [id, allowed, without_terrain] : cases) {
        EXPECT_EQ(special_drop_allowed(id, &terrain), allowed) << id;
        EXPECT_EQ(special_drop_allowed(id, nullptr), without_terrain) << id;
    }
}

TEST_F(BattleSetup, LaysTheFloorsTrapsAndLeavesTheExitsOutWhenFilling) {
    store.data.put_table(info::normal_dungeon_drops, {drop(spike, false), drop(exit_trap, false)});
    start_battle();
    set_floor({4, 4}, {0, 0});
    EXPECT_TRUE(add_initial_traps(*system, false));
    // Both traps are drawn with equal weight, so only their sum is certain; with filling on, all
    // four must be spikes.
    EXPECT_EQ(count_of(spike) + count_of(exit_trap), 4);

    start_battle();
    set_floor({4, 4}, {0, 0});
    EXPECT_TRUE(add_initial_traps(*system, true));
    EXPECT_EQ(count_of(spike), 4);
    EXPECT_EQ(count_of(exit_trap), 0);

    start_battle();
    set_floor({0, 0}, {0, 0});
    EXPECT_FALSE(add_initial_traps(*system, false));

    // A count of its own replaces the drawn one.
    start_battle();
    set_floor({4, 4}, {0, 0});
    EXPECT_TRUE(add_traps(*system, 2));
    EXPECT_EQ(count_of(spike) + count_of(exit_trap), 2);
}

TEST_F(BattleSetup, PlacesTheFixedStopsOfTheSecondPassAndDrawsTheOthers) {
    store.data.put_table(info::normal_dungeon_drops,
                         {drop(neutral | std::int32_t{slime}, true), drop(neutral | rare_stop, false)});
    stratum::fieldinf_t terrain;
    // rare_stop is 1014, a stop the terrain can refuse, so its flag is set to let the weighted
    // draw give it.
    terrain.flags.set(stratum::field_flag_t::allows_stop_1014);
    store.data.put_table(stratum::field_table, {terrain});
    start_battle();
    set_floor({0, 0}, {2, 2});
    EXPECT_TRUE(add_initial_stops(*system));
    // Only the second pass takes the fixed slime; the first draws two of the weighted stop, the second none.
    EXPECT_EQ(count_of(slime), 1);
    EXPECT_EQ(count_of(rare_stop), 2);
    EXPECT_FALSE(std::isnan(system->stop_bonus));
}

TEST_F(BattleSetup, SendsReinforcementsOnlyWhileTheFloorHasFewEnemies) {
    start_battle();
    system->floor_context.record = info::find_floorinf(first_floor);
    system->floor_context.state_word = 2;
    system->preload_races = true;
    // Floor 2 holds two enemies at most, as btConfig 95 has none of its own.
    EXPECT_EQ(add_reinforcements(*system, 1, false).size(), 1u);
    // The limit is compared with the enemies already there, not with the sum: one is under two, so
    // all three asked for come and make four. The next call then gets none, until the last
    // argument sets the limit aside and a fifth comes.
    EXPECT_EQ(add_reinforcements(*system, 3, false).size(), 3u);
    EXPECT_TRUE(add_reinforcements(*system, 1, false).empty());
    EXPECT_EQ(add_reinforcements(*system, 1, true).size(), 1u);
    EXPECT_EQ(count_of(slime), 5);
    // The floor's races were loaded for the stage once.
    EXPECT_EQ(std::ranges::count(facade().calls, "preload"), 1);
}

TEST_F(BattleSetup, HidesANewEnemyOfAHidingKindInItsDisguise) {
    constexpr gameid::CONDITION_ID hidden = 0x24000019;
    store.data.put_table(info::condition_table, {{.id = hidden}});
    info::passiveinf_t hides{.id = slime, .serial = 1, .kind = 84};
    hides.values = {1.0f, 0, 0};
    store.data.put_table(info::passive_table, {hides});
    std::vector<gameid::CONDITION_ID> given;
    turn::turn_hooks() = {};
    turn::turn_hooks().add_timed_condition = [&](unit::unit_t& unit, gameid::CONDITION_ID id, double) {
        given.push_back(id);
        unit.conditions_for_update().push_back({0, {id, 0, nullptr}, info::find_conditioninf(id), 1});
    };
    turn::turn_hooks().disguise = [](unit::unit_t&) { return gameid::UNIT_ID{rare_stop}; };
    // A wait of zero gives the driver something to play without staging the enemy.
    floor_maker_hooks().stage_actor = [](system_t& s, const unit::object_t&, bool, std::int32_t) {
        return s.facade().driver()->push(s.facade().wait_time(0));
    };
    start_battle();
    system->floor_context.record = info::find_floorinf(first_floor);
    ASSERT_TRUE(add_initial_enemies(*system, 0, 1));
    // The condition hook writes to given, a local, so it is cleared as soon as the enemy is made.
    turn::turn_hooks() = {};
    EXPECT_THAT(given, testing::ElementsAre(hidden));
    // It stands as what it pretends to be.
    EXPECT_EQ(count_of(rare_stop), 1);
    // The footer line is counted only after the driver has played out what was pushed onto it.
    ASSERT_TRUE(facade().drain());
    EXPECT_EQ(
        std::ranges::count_if(facade().shown, [](const std::string& line) { return line.starts_with("footer_text"); }),
        1);
}

TEST_F(BattleSetup, ANewEnemyCarriesAnItemOfTheListWithItsChance) {
    // Certain with btConfig 127 at 1; the list from cell 128 holds one herb.
    store.data.put_config({{127, 1.0}, {128, 1.0}, {129, herb}});
    store.data.put_table(info::unit_table, {{.id = slime, .kind = unit_kind_t::unit, .size = 1},
                                            {.id = herb, .kind = unit_kind_t::consumable}});
    ai::connect_battle_rules();
    floor_maker_hooks().stage_actor = [](system_t& s, const unit::object_t&, bool, std::int32_t) {
        return s.facade().driver()->push(s.facade().wait_time(0));
    };
    start_battle();
    system->floor_context.record = info::find_floorinf(first_floor);
    ASSERT_TRUE(add_initial_enemies(*system, 0, 1));
    unit::unit_hooks() = {};
    turn::turn_hooks() = {};
    std::vector<data::item_record_t> carried;
    for (const auto& [id, object] : system->units()) {
        // The cast passes over any object that is not an enemy. assign replaces an earlier find,
        // which is enough as one enemy was asked for.
        if (const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(object.get())) {
            carried.assign(enemy->record_view().carried.begin(), enemy->record_view().carried.end());
        }
    }
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried.front().id, herb);
    EXPECT_EQ(carried.front().stack, 1);
}

TEST_F(BattleSetup, RefusesAnyUnitOffTheFloorOrWithoutARecord) {
    start_battle();
    // Zero means refused; a success gives the unit's serial.
    EXPECT_EQ(add_any_unit(*system, 0x7777, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(add_any_unit(*system, slime, 20, 1, 0, 0, 0), 0);
    // The room starts at floor cell (2, 2), so adding that start to the largest 32-bit number
    // would overflow; the call must refuse it and not wrap round to some cell.
    EXPECT_EQ(add_any_unit(*system, slime, 1, std::numeric_limits<std::int32_t>::max(), 0, 0, 0), 0);
    EXPECT_EQ(count_of(slime), 0);
    // With count_not_given for both coordinates the place is chosen for the caller, so the same
    // unit now gets a serial.
    EXPECT_NE(add_any_unit(*system, slime, count_not_given, count_not_given, -1, 0, 0), 0);
    EXPECT_EQ(count_of(slime), 1);
}

TEST_F(BattleSetup, PlacesAnyUnitOnANamedCellOnlyWhereItCanStand) {
    start_battle();
    // Script (0, 0) is floor cell (2, 2), the room's corner; (-1, -1) is the dead ground around it.
    const std::int32_t serial = add_any_unit(*system, slime, 0, 0, 0, 0, 0);
    ASSERT_NE(serial, 0);
    EXPECT_EQ(system->units().at(serial)->area().left, 2);
    EXPECT_EQ(system->units().at(serial)->area().top, 2);
    EXPECT_EQ(add_any_unit(*system, slime, -1, -1, 0, 0, 0), 0);
    // A second unit on the same cell would stand inside the first.
    EXPECT_EQ(add_any_unit(*system, slime, 0, 0, 0, 0, 0), 0);
    // A trap may lie under a unit, but not in the ground around the room.
    EXPECT_NE(add_any_unit(*system, spike, 0, 0, 0, 0, 0), 0);
    // Script (-2, 0) is cell (0, 2): on the grid, but outside the room.
    EXPECT_EQ(add_any_unit(*system, spike, -2, 0, 0, 0, 0), 0);
    EXPECT_EQ(count_of(slime), 1);
    EXPECT_EQ(count_of(spike), 1);
}

// The script's second value makes the unit a key enemy (bit 0) or a special one (bit 1); a key enemy is a boss
// of the floor for as long as it stands.
TEST_F(BattleSetup, AnyUnitsSecondValueMakesAKeyOrASpecialEnemy) {
    // Cuts out bits 8 to 15 of the type, so that other bits do not enter the comparison.
    constexpr std::uint32_t enemy_side = 0xFF00;
    const struct {
        std::int32_t b;
        std::uint32_t side;
        bool boss;
    } cases[] = {
        {0, unit::type_bit::on_floor_off_grid, false},
        {1, unit::type_bit::boss, true},
        {2, 0x0C00, false},
        {4, unit::type_bit::on_floor_off_grid, false},
    };
    for (const auto& c : cases) {
        // A new battle for each case, or the boss made for 1 would still stand when 2 is checked.
        start_battle();
        const std::int32_t serial = add_any_unit(*system, slime, 1, 1, 0, 0, c.b);
        ASSERT_NE(serial, 0) << c.b;
        const auto* made = dynamic_cast<const unit::unit_t*>(system->units().at(serial).get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type & enemy_side, c.side) << c.b;
        EXPECT_EQ(has_live_boss(*system), c.boss) << c.b;
    }
}

} // namespace
} // namespace velmora::battle
