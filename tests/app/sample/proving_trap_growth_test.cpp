// A trap whose strike is no fixed damage strikes with its own growth at the floor's level: the proving ground's
// growing thorn starts from an attack of 4 and grows by its growth row (half its base, and one more for each level).
// It ignores defence, so its attack is its damage. FOLGRIN_SHOTS keeps a picture of each floor after the strike.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t growing_thorn = 0x01001300;

class ProvingTrapGrowth : public cellars_fixture_t {
protected:
    ProvingTrapGrowth() : cellars_fixture_t("proving_trap_growth", ground_t::proving) {}

    /// Mira steps on a growing thorn laid south of her; gives what it took of her hit points.
    double thorn_damage(std::string_view shot_name) {
        mira()->dir = 4;
        const math::point_t below = south_of_mira();
        clear_cell(below);
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(growing_thorn) + ", " + std::to_string(below.x - 2) +
                  ", " + std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        wait_for_turn();
        const double before = mira()->hp();
        step_south();
        wait_for_turn();
        EXPECT_EQ(mira()->position(), below) << "Mira stepped onto the thorn";
        shot(shot_name);
        return before - mira()->hp();
    }
};

TEST_F(ProvingTrapGrowth, OnAFloorOfLevelOneTheThornStrikesWithItsBase) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(9096));
    ASSERT_EQ(scene().floor_context.level, 1);
    EXPECT_DOUBLE_EQ(thorn_damage("level_1"), 4);
    EXPECT_NE(log_text().find("[80ffff]Mira[] takes 4 damage.\n"), std::string::npos) << log_text();
}

TEST_F(ProvingTrapGrowth, OnAFloorOfLevelFourTheThornHasGrown) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(9097));
    ASSERT_EQ(scene().floor_context.level, 4);
    // Level 2 adds 4 x 0.5 + 2, level 3 adds 2 + 3, level 4 adds 2 + 4: 4 + 4 + 5 + 6.
    EXPECT_DOUBLE_EQ(thorn_damage("level_4"), 19);
    EXPECT_NE(log_text().find("[80ffff]Mira[] takes 19 damage.\n"), std::string::npos) << log_text();
}

} // namespace
} // namespace test
