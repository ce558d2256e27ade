// The proving ground's floors of the special stages and its shape-shifting rats. 9210 stands on the first special
// stage and 9211 on the last; a script that asks for the floor's mode gets the no-return mode of the first and the
// lone mode of the last. 9212 draws all its enemies from race 900, a rat of a family whose other shape is race 903,
// and each one placed is either shape by the toss of the family's coin. 9211 draws race 904, which as a special
// enemy comes as its special form 905.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "data/dungeon_selectors.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t heads_shape = 900;
constexpr std::int32_t tails_shape = 903;
constexpr std::uint32_t coin_value = 37;
constexpr std::int32_t special_form_floor = 9211;
constexpr std::int32_t with_special_form = 904;
constexpr std::int32_t special_form = 905;

class ProvingFloorStages : public cellars_fixture_t {
protected:
    ProvingFloorStages() : cellars_fixture_t("proving_floor_stages", ground_t::proving) {}

    [[nodiscard]] static std::int32_t count_race(std::int32_t race) {
        std::int32_t count = 0;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            count += unit != nullptr && unit->record() != nullptr && unit->record()->id == race ? 1 : 0;
        }
        return count;
    }
};

// The script's floor set-up with the mode asked for sets the dungeon's mode from the floor's stage: the no-return
// mode on the first special stage, the lone mode on the last, the plain mode elsewhere, with the stage's place among
// the special stages as the mode's level.
TEST_F(ProvingFloorStages, TheFloorsStageSetsTheDungeonsMode) {
    struct stage_row_t {
        std::int32_t floor;
        std::int32_t mode;
        std::int32_t level;
    };
    constexpr stage_row_t rows[] = {
        {9210, dungeon_mode::kaerazu, 1},
        {9211, dungeon_mode::kodoku, 3},
        {9001, dungeon_mode::normal, 0},
    };
    std::string script = "local labels = script('start')\nfunction labels.top()\n"
                         "    while true do yield() end\nend\n";
    write_script("start", script);
    start();
    game->frames(10);
    for (const stage_row_t& row : rows) {
        SCOPED_TRACE(row.floor);
        game->lua("_BTL_InitFloor(" + std::to_string(row.floor) + ", 1, 0, false)");
        EXPECT_EQ(dungeon_selectors().mode, row.mode);
        EXPECT_EQ(dungeon_selectors().level, row.level);
    }
}

// Every rat that the floor draws from the family's first shape comes as one shape or the other by the coin, whose
// state the game keeps in its script values; a dozen of them show both shapes.
TEST_F(ProvingFloorStages, AShapeShiftingRaceTossesForItsShape) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(9212));
    game->lua("assert(_BTL_AddInitialEnemy(0, 12))");
    game->frames(30);
    EXPECT_GT(count_race(heads_shape), 0);
    EXPECT_GT(count_race(tails_shape), 0);
    EXPECT_NE(data::ivalue_at(coin_value), 0) << "the coin's state is kept";
}

// A special enemy of a race that has a special form comes as that form: the lone floor draws only race 904, whose
// list names the form 905, and every enemy that the script places as special is a 905.
TEST_F(ProvingFloorStages, ASpecialEnemyComesInItsSpecialForm) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(special_form_floor));
    game->lua("assert(_BTL_AddInitialEnemy(1, 3))");
    game->frames(30);
    EXPECT_EQ(count_race(special_form), 3) << log.take();
    EXPECT_EQ(count_race(with_special_form), 0);
    shot("special_form");
}

} // namespace
} // namespace test
