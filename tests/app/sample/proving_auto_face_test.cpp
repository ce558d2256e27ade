#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <optional>

namespace test {
namespace {

using namespace velmora;

class ProvingAutoFace : public cellars_fixture_t {
protected:
    ProvingAutoFace() : cellars_fixture_t("proving_auto_face", ground_t::proving) {}

    static constexpr std::int32_t practice_floor = 9001;
    static constexpr std::int32_t broad_foe = 510;
    static constexpr std::int32_t south_east = 3;
    static constexpr std::int32_t south = 4;
    static constexpr std::int32_t south_west = 5;

    /// A cell of the floor with open cells all round it and two rows of them below.
    [[nodiscard]] static std::optional<math::point_t> open_square() {
        const auto open = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        const auto& floor = *scene().floor();
        for (std::int32_t y = 1; y + 2 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < floor.width(); ++x) {
                bool fits = true;
                for (std::int32_t dy = -1; fits && dy <= 2; ++dy) {
                    for (std::int32_t dx = -1; fits && dx <= 1; ++dx) {
                        fits = open({x + dx, y + dy});
                    }
                }
                if (fits) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

// With foes on all eight sides, the facing key turns Mira to the nearest of them, the first of equals going round from
// her facing: a broad foe below her, whose middle lies farther from the cell straight below than a rat's from its cell,
// gives way to the rat on her left hand. With a side free, she turns to the first foe going round.
TEST_F(ProvingAutoFace, TheFacingKeyTurnsMiraToTheNearestFoeAllRound) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    clear_enemies();
    const std::optional<math::point_t> at = open_square();
    ASSERT_TRUE(at) << "the floor has an open square";
    carry_mira_to(*game, *at, south_east);
    ASSERT_TRUE(add_unit_at(broad_foe, {at->x, at->y + 1})) << "the broad foe below";
    for (const math::point_t step : {math::point_t{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}}) {
        ASSERT_TRUE(add_unit_at(rat, {at->x + step.x, at->y + step.y})) << step.x << "," << step.y;
    }
    wait_for_turn();
    ASSERT_EQ(mira()->dir, south_east);

    press("Tab", 30);
    EXPECT_EQ(mira()->dir, south_west) << "the nearest foe, not the first one going round";
    shot("all_round");

    clear_cell({at->x - 1, at->y + 1});
    game->frames(30);
    carry_mira_to(*game, *at, south_east);
    press("Tab", 30);
    EXPECT_EQ(mira()->dir, south) << "with a side free, the first foe going round";
}

} // namespace
} // namespace test
