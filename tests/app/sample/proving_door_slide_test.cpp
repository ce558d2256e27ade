// A diagonal step into the corner of a doorway, on the proving ground: where the cell on the diagonal is wall and both
// straight cells beside it are open, one of them a passage and the other not, Mira slides onto the one that is not like
// the cell she stands on, as a player cutting through a doorway expects, instead of staying put.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/scene.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;

/// The two arrow keys that make each diagonal, by its direction (1 north-east, 3 south-east, 5 south-west, 7
/// north-west).
std::pair<std::string, std::string> keys_of(std::int32_t dir) {
    switch (dir) {
    case 1: return {"Up", "Right"};
    case 3: return {"Down", "Right"};
    case 5: return {"Down", "Left"};
    default: return {"Up", "Left"};
    }
}

/// A cell where Mira stands at the corner of a doorway: the diagonal cell is wall, the two straight cells on either
/// side of it are open, and exactly one of them is a passage cell. `to` is the one whose kind differs from hers.
struct corner_t {
    math::point_t from;
    std::int32_t dir = 0;
    math::point_t to;
};

class ProvingDoorSlide : public cellars_fixture_t {
protected:
    ProvingDoorSlide() : cellars_fixture_t("door_slide", ground_t::proving) {}

    [[nodiscard]] static std::optional<corner_t> doorway_corner() {
        const auto rules = battle::unit_scene_of(scene());
        if (!rules) {
            return std::nullopt;
        }
        const battle::logic::floor_grid_t& grid = rules->floor();
        const auto free = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        for (std::int32_t y = 1; y + 1 < grid.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < grid.width(); ++x) {
                const math::point_t from{x, y};
                if (!free(from)) {
                    continue;
                }
                const bool own = battle::logic::cell_passable(grid, from);
                for (const std::int32_t dir : {1, 3, 5, 7}) {
                    const math::point_t corner = from + battle::unit::direction_offset(dir);
                    const math::point_t a = from + battle::unit::direction_offset((dir + 1) % 8);
                    const math::point_t b = from + battle::unit::direction_offset((dir + 7) % 8);
                    if (!battle::logic::cell_is_solid(grid, corner) || !free(a) || !free(b)) {
                        continue;
                    }
                    const bool pa = battle::logic::cell_passable(grid, a);
                    const bool pb = battle::logic::cell_passable(grid, b);
                    if (pa != pb) {
                        return corner_t{from, dir, pa != own ? a : b};
                    }
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(ProvingDoorSlide, ADiagonalIntoADoorwaysCornerSlidesOntoTheOpenCellOfTheOtherKind) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const std::optional<corner_t> corner = doorway_corner();
    ASSERT_TRUE(corner) << "the floor has a doorway with a wall at its corner";
    carry_mira_to(*game, corner->from, corner->dir);
    wait_for_turn();
    ASSERT_EQ(mira()->position(), corner->from);

    const auto [first, second] = keys_of(corner->dir);
    game->hold(first);
    game->hold(second);
    wait_until([&] { return mira() && mira()->position() != corner->from; }, 60);
    game->release(first);
    game->release(second);
    game->frames(60);
    wait_for_turn();
    shot("slid_through_the_doorway");
    EXPECT_EQ(mira()->position(), corner->to)
        << "from " << corner->from.x << "," << corner->from.y << " going " << corner->dir;
}

} // namespace
} // namespace test
