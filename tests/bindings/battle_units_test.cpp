/*
 * Exercises the functions that fill a floor before play, with a battle running: placing the
 * player, units, stops, enemies and items. Scripts count cells from a different origin than the
 * floor does, so the tests give script cells and check floor cells on the battle's own objects.
 * Placement shows through the returned id or flag, the number of objects of a kind, and the log.
 * Limits are tried as well, with extreme coordinates, counts and weights.
 */
#include "battle/support/setup_fixture.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "bindings/families.h"
#include "data/tables/floor.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "script/support/script_fixture.h"
#include "store/state/item_cursor.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;
using velmora::battle::system_t;

// Starts a battle for each test and makes the hero both the one entry of the exist table and
// numbered value 0. The constructor body runs after the members are built, so the script functions
// are already bound when the battle starts.
class BattleSetUpFunctions : public setup_fixture_t {
protected:
    BattleSetUpFunctions() {
        start_battle();
        velmora::data::edit_exist_table() = {hero};
        velmora::data::set_ivalue(0, hero);
    }

    void expect_results(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
        for (const auto& [code, results] : cases) {
            EXPECT_EQ(scripts.eval(code), results) << code;
        }
    }

    /// The unit standing with its first cell there, in floor cells.
    const velmora::battle::unit::unit_t* unit_at(math::point_t cell) const {
        for (const auto& [id, object] : system->units()) {
            const auto* unit = dynamic_cast<const velmora::battle::unit::unit_t*>(object.get());
            if (unit != nullptr && unit->position() == cell) {
                return unit;
            }
        }
        return nullptr;
    }

    game_files_t files;
    log_capture_t log;
    scripts_t scripts{files, {bindings::bind_battle_floor, bindings::bind_battle_units}};
};

// Script cell (1, 1) is floor cell (3, 3), where the slime is looked up afterwards. The lowest
// 32-bit integer is accepted as a coordinate although no cell has it, while the highest is
// refused. The enemy count is 2 because the slime and the owl count and the pit does not.
TEST_F(BattleSetUpFunctions, PlaceAnyUnitOnlyOnTheFloor) {
    scripts.eval("slime, owl, pit, spoofer = 0x100, 0x101, 0x03000001, 0x200");
    expect_results({
        {"return _BTL_AddAnyUnit(slime, 1, 1, 2, 0, 0, 1, 2) ~= 0", "true"},
        {"return _BTL_AddAnyUnit(pit, 4, 4, 0, 0, 0, 0, 0) ~= 0", "true"},
        {"return _BTL_AddAnyUnit(owl, -2147483648, -2147483648, 9, 0, 0, 0, 0) ~= 0", "true"},
        // Off the floor, or beyond what a coordinate can be.
        {"return _BTL_AddAnyUnit(slime, 14, 1, 2, 0, 0, 0, 0), _BTL_AddAnyUnit(slime, -3, 1, 2, 0, 0, 0, 0)", "0, 0"},
        {"return _BTL_AddAnyUnit(slime, 2147483647, 1, 2, 0, 0, 0, 0)", "0"},
        // No record, or a kind that is neither a unit nor an object.
        {"return _BTL_AddAnyUnit(0x7777, 1, 1, 2, 0, 0, 0, 0), _BTL_AddAnyUnit(spoofer, 1, 1, 2, 0, 0, 0, 0)", "0, 0"},
        {"return BTL_GetEnemyCount()", "2"},
    });
    const auto* slime_unit = unit_at({3, 3});
    ASSERT_NE(slime_unit, nullptr);
    EXPECT_EQ(slime_unit->record()->id, slime);
    EXPECT_EQ(slime_unit->dir, 2);
    EXPECT_EQ(count_of(pit), 1);
    EXPECT_EQ(count_of(owl), 1);
}

// Directions are numbered from 0 for north through 2 for east and 3 for south-east, and Z grows
// towards the south. The player is set with direction -1 and reads back as 4. For the ogre at (2,
// 3) the middle is (2.5, 3.5), half a cell short of the player on both axes.
TEST_F(BattleSetUpFunctions, TellWhereThePlayerStandsInScriptCells) {
    scripts.eval("ogre = 0x102");
    expect_results({
        {"return _BTL_SetPlayer(3, 4, -1)", "true"},
        {"return BTL_GetPlayerX(), BTL_GetPlayerZ(), BTL_GetPlayerDir()", "3, 4, 4"},
        // A unit on the player's own cell has no way to look; one below looks north, one to the west east.
        {"return _Btl_GetOppositeDir(3, 4, 0), _Btl_GetOppositeDir(3, 7, 0), _Btl_GetOppositeDir(1, 4, 0)", "-1, 0, 2"},
        // The middle of a unit of two cells lies half a cell further on: from (2, 3) the player is south-east.
        {"return _Btl_GetOppositeDir(2, 3, ogre)", "3"},
    });
}

TEST_F(BattleSetUpFunctions, WeighStopsByTheListAndLogWhatTheyCannotRead) {
    // Empties the capture of anything logged while the battle started.
    log.take();
    // The first element is a count and the others are entries, either a bare id or a table of id
    // and weight. The x[4] and x[5] in the log are positions in the whole list, with the count as
    // x[1].
    EXPECT_EQ(scripts.eval("BTL_AddInitialStopSp({1, 0x100, {0x101, 2.5}, {}, 'x', {0x101}})"), "");
    EXPECT_EQ(count_of(slime), 1);
    EXPECT_EQ(count_of(owl), 3);
    const std::string logged = log.take();
    EXPECT_THAT(logged, HasSubstr("): error: BTL_AddInitialStopSp: empty x[4]"));
    EXPECT_THAT(logged, HasSubstr("): error: BTL_AddInitialStopSp: unknown x[5]"));

    // Without a positive count first, nothing is placed.
    scripts.eval("BTL_AddInitialStopSp({0, 0x100})");
    EXPECT_EQ(count_of(slime), 1);
    // A weight beyond the floor fills what cells there are, and no more.
    scripts.eval("BTL_AddInitialStopSp({1, {0x100, 1e300}})");
    // The slime placed earlier is still there, so more than one means the huge weight placed at
    // least one more. The floor has 12 by 10 cells, which makes 120 the ceiling.
    EXPECT_GT(count_of(slime), 1);
    EXPECT_LE(count_of(slime), 12 * 10);
}

TEST_F(BattleSetUpFunctions, PlaceInitialEnemiesOfTheFloorsRaces) {
    // The races come from the floor record of the battle, so it has to be set before enemies are
    // asked for.
    system->floor_context.record = velmora::info::find_floorinf(first_floor);
    expect_results({
        {"return _BTL_AddInitialEnemy(0, 0), _BTL_AddInitialEnemy(0, -5)", "false, false"},
        {"return _BTL_AddInitialRescueEnemy(99)", "true"},
    });
    // The 99 given to _BTL_AddInitialRescueEnemy is not a number of enemies: one slime appears.
    EXPECT_EQ(count_of(slime), 1);
    // A count beyond the floor stops where its cells do.
    EXPECT_EQ(scripts.eval("return _BTL_AddInitialEnemy(1, 2147483647)"), "true");
    EXPECT_GT(count_of(slime), 2);
    EXPECT_LE(count_of(slime), 12 * 10);
}

// These switches read true while the drop is allowed, and a canceller turns them false. Cancelling
// kotodama leaves youkon and youriki alone, whereas the boss grab canceller is expected to leave
// three switches false. The reserves work the other way round, and BTL_ReserveMutant sets its own
// without touching the zako one.
TEST_F(BattleSetUpFunctions, SwitchTheDropsOffForThisBattle) {
    expect_results({
        {"return _BTL_ZakoKotodamaCanceller(), _BTL_BossGrabCanceller(), BTL_ReserveMutant()", "true, true, true"},
    });
    EXPECT_FALSE(system->zako_kotodama_canceller);
    EXPECT_TRUE(system->zako_youkon_canceller);
    EXPECT_TRUE(system->zako_youriki_canceller);
    EXPECT_FALSE(system->boss_grab_canceller);
    EXPECT_FALSE(system->boss_grab_canceller_2);
    EXPECT_FALSE(system->switch_6);
    EXPECT_TRUE(system->mutant_reserve);
    EXPECT_FALSE(system->zako_reserve);
}

// At the start of the battle the answer is true with no enemy on the floor. By turn 5 it depends
// on the enemies, so it is false until the slime is added.
TEST_F(BattleSetUpFunctions, KnowWhetherEnemiesStay) {
    EXPECT_EQ(scripts.eval("return BTL_IsStayEnemy()"), "true");
    system->turn().turn_number = 5;
    EXPECT_EQ(scripts.eval("return BTL_IsStayEnemy()"), "false");
    scripts.eval("_BTL_AddAnyUnit(0x100, 1, 1, 2, 0, 0, 0, 0)");
    EXPECT_EQ(scripts.eval("return BTL_IsStayEnemy(), BTL_GetEnemyCount()"), "true, 1");
}

TEST_F(BattleSetUpFunctions, LayAndHandOverCopiesOfTheSelectedItem) {
    // Clears the cursor before filling it, so nothing from an earlier selection remains beside the
    // herb.
    const auto select_herb = [] {
        velmora::data::item_cursor() = {};
        velmora::data::item_cursor().owned =
            velmora::data::item_record_t{.id = herb, .info = velmora::info::find_unitinf(herb), .stack = 1};
    };
    EXPECT_EQ(scripts.eval("return _BTL_AddSelectItem(2, 2)"), "false");
    select_herb();
    expect_results({
        {"return _BTL_AddSelectItem(2, 2), _BTL_AddSelectItem(14, 2)", "true, false"},
        {"return _BTL_AddSelectItem(-2147483648, -2147483648)", "true"},
    });
    // Two of the three calls succeeded and the selection is still there, so laying an item down
    // makes a copy. Handing it to an enemy, below, uses the selection up.
    EXPECT_EQ(count_of(herb), 2);
    ASSERT_NE(velmora::data::selected_item(), nullptr);

    scripts.eval("slime = _BTL_AddAnyUnit(0x100, 1, 1, 2, 0, 0, 0, 0)");
    expect_results({
        {"return _BTL_CarryEnemy(slime), _BTL_CarryEnemy(12345)", "true, false"},
    });
    EXPECT_EQ(velmora::data::selected_item(), nullptr);
    // One that carries something already takes no second item, and the selection stays.
    select_herb();
    EXPECT_EQ(scripts.eval("return _BTL_CarryEnemy(slime)"), "false");
    EXPECT_NE(velmora::data::selected_item(), nullptr);
}

TEST_F(BattleSetUpFunctions, HandRewardItemsTheirFloorCell) {
    std::vector<std::tuple<math::point_t, std::int32_t, float, std::int32_t, bool>> asked;
    // Records what reaches the hook and answers 7, a value that can be recognised when the script
    // function passes it on.
    velmora::battle::setup_hooks().add_reward_item = [&](system_t&, math::point_t cell, std::int32_t a, float r,
                                                         std::int32_t n, bool flag) {
        asked.emplace_back(cell, a, r, n, flag);
        return 7;
    };
    expect_results({
        {"return _BTL_AddRewardItem(1, -2147483648, 3, 0.5, 2, true)", "7"},
        {"return _BTL_AddRewardItem(2147483647, 1, 3, 0.5, 2, true)", "0"},
    });
    // The hook refers to a local vector, so it is removed before that goes out of scope, and ahead
    // of the assertion that could leave the test early. The last call relies on this too: without
    // a hook the answer is 0.
    velmora::battle::setup_hooks() = {};
    ASSERT_EQ(asked.size(), 1u);
    // Script X 1 arrives as 3, while the lowest integer passes through unchanged instead of being
    // shifted. The highest one never got this far, as the single entry shows.
    EXPECT_EQ(std::get<0>(asked[0]), (math::point_t{3, std::numeric_limits<std::int32_t>::min()}));
    EXPECT_EQ(std::get<2>(asked[0]), 0.5f);
    EXPECT_EQ(scripts.eval("return _BTL_AddRewardItem(1, 1, 3, 0.5, 2, true)"), "0");
}

} // namespace
} // namespace test
