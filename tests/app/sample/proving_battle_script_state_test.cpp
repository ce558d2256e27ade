#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "core/process/stepping.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;

class ProvingBattleScriptState : public cellars_fixture_t {
protected:
    ProvingBattleScriptState() : cellars_fixture_t("proving_battle_script_state", ground_t::proving) {}

    static constexpr std::int32_t first_floor = 1001;
    static constexpr std::int32_t third_floor = 1003;
    static constexpr std::int32_t practice_floor = 9001;
    static constexpr std::int32_t first_hero = 10;
    static constexpr std::int32_t second_hero = 20;
    static constexpr std::int32_t honey = 0x02000006;
};

// A script holds the battle: it still runs its frames, but the player's keys do not reach it, and the battle says it
// is not active; stopped, it is not updated at all; given back, the keys move Mira again. A battle the script hides
// says it is hidden until the script shows it again.
TEST_F(ProvingBattleScriptState, AScriptHoldsTheBattleAwayFromTheKeysAndHidesIt) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    ASSERT_TRUE(stand_above_open_column(2));
    game->frames(30);
    game->lua("assert(BTL_IsActive() and BTL_IsVisible())");

    game->lua("_BTL_SetActive(false, true)");
    game->lua("assert(not BTL_IsActive())");
    const math::point_t from = mira()->position();
    game->hold("Down");
    game->frames(60);
    game->release("Down");
    game->frames(30);
    EXPECT_EQ(mira()->position(), from) << "a held battle takes no keys";
    const auto body = battle::battle_process().body();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->active()) << "a held battle is still updated";

    game->lua("_BTL_SetActive(false, false)");
    game->lua("assert(not BTL_IsActive())");
    EXPECT_FALSE(body->active()) << "a stopped battle is not updated";

    game->lua("_BTL_SetActive(true, false)");
    game->lua("assert(BTL_IsActive())");
    ASSERT_NO_FATAL_FAILURE(step_south());
    EXPECT_NE(mira()->position(), from) << "the battle given back takes the keys again";

    game->lua("BTL_SetVisible(false)");
    game->lua("assert(not BTL_IsVisible())");
    game->lua("BTL_SetVisible(true)");
    game->lua("assert(BTL_IsVisible())");
    shot("given_back");
}

// A script asks for the first floor of a floor's stage, by the floor or by the stage itself, and gets 0 for a floor
// that no row holds. It reads the name of the drop tables in force, which follows the chosen difficulty.
TEST_F(ProvingBattleScriptState, AScriptFindsAStagesFirstFloorAndTheDropTablesInForce) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    const std::string first = std::to_string(first_floor);
    game->lua("assert(BTL_FindEntryFloorSerial(" + std::to_string(third_floor) + ") == " + first + ")");
    game->lua("assert(BTL_FindEntryFloorSerial(" + std::to_string(practice_floor) + ") == " + first + ")");
    game->lua("assert(BTL_FindEntryFloorSerial(0x25000001) == " + first + ")");
    game->lua("assert(BTL_FindEntryFloorSerial(12345) == 0)");

    struct case_t {
        int difficulty;
        const char* tables;
    };
    for (const case_t& c :
         {case_t{0, "droppedinf_normal_t"}, case_t{1, "droppedinf_easy_t"}, case_t{-1, "droppedinf_easy_t"},
          case_t{-2, "droppedinf_veryeasy_t"}, case_t{2, "droppedinf_nightmare_t"}}) {
        game->lua("SetVar('Difficulty', " + std::to_string(c.difficulty) + ")");
        game->lua(std::string("local name = BTL_GetDropInfName()\n"
                              "assert(name == 'droppedinf_nml_dungeon_t+") +
                  c.tables + "', name)");
    }
}

// A script hands the floor to the second hero while the floor waits for the player's command, and not while a step
// still plays out: there the floor keeps the hero it has.
TEST_F(ProvingBattleScriptState, AScriptSwitchesTheHeroOnlyWhileTheFloorWaits) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    ASSERT_TRUE(stand_above_open_column(2));
    game->frames(30);
    game->lua("assert(BTL_EnterPlayer(" + std::to_string(second_hero) + "))");

    const math::point_t from = mira()->position();
    game->hold("Down");
    ASSERT_TRUE(wait_until([&] { return mira()->position() != from; }, 60));
    game->release("Down");
    game->lua("assert(not _BTL_SetActivePlayer(" + std::to_string(second_hero) + "))");
    EXPECT_EQ(scene().player()->record()->id, first_hero) << "the step plays on with Mira";
    EXPECT_EQ(data::ivalue_at(data::ivalue::player_id), first_hero);

    wait_for_turn();
    game->lua("assert(_BTL_SetActivePlayer(" + std::to_string(second_hero) + "))");
    game->frames(60);
    EXPECT_EQ(scene().player()->record()->id, second_hero);
    EXPECT_EQ(data::ivalue_at(data::ivalue::player_id), second_hero);
    shot("second_hero");
}

// A script that gives no cell for the selected item lets the floor choose one: a free room cell, none of them beside
// Mira; each call chooses another.
TEST_F(ProvingBattleScriptState, TheFloorChoosesACellForAnItemThatAScriptPlacesNowhere) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    clear_enemies();
    const math::point_t at = mira()->position();
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (int i = 0; i < 3; ++i) {
        const std::size_t before = scene().floor_objects().size();
        game->lua("_DAT_MakeItem(" + std::to_string(honey) +
                  ", 1, 0, 0)\n"
                  "assert(_BTL_AddSelectItem(-2147483648, -2147483648))");
        game->frames(5);
        ASSERT_EQ(scene().floor_objects().size(), before + 1);
        const auto& placed = scene().floor_objects().back().object;
        const math::point_t cell = placed->position();
        EXPECT_GE(scene().floor()->cell(cell).room, 1) << "a room cell";
        EXPECT_TRUE(std::abs(cell.x - at.x) > 1 || std::abs(cell.y - at.y) > 1) << "not beside Mira";
        cells.emplace(cell.x, cell.y);
    }
    EXPECT_EQ(cells.size(), 3U) << "each item has a cell of its own";
    shot("items_placed");
}

} // namespace
} // namespace test
