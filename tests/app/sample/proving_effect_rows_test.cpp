// Where the stage lays a table effect out by its row. A row whose far end lies a cell beyond its targets, played at
// the eight cells round Mira, starts one effect a cell beyond each of them (silently, and from the last cell back);
// a row that plays on its source alone starts its one effect a cell out from her, the way she faces.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "effect/classes/heal.h"
#include "effect/effect.h"
#include "foundation/util/grid.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A ring blow whose motion plays a heal spiral at each of the eight cells round Mira, a cell beyond it; its row plays
/// silently and launches from the last cell back.
constexpr std::int32_t spiral_ring = 0x10001480;
/// The same ring blow, whose row plays its heal spiral once, on Mira alone, a cell out the way she faces.
constexpr std::int32_t spiral_ahead = 0x10001481;
/// The world's size of a cell.
constexpr float cell_size = 5;

class ProvingEffectRows : public cellars_fixture_t {
protected:
    ProvingEffectRows() : cellars_fixture_t("effect_rows", ground_t::proving) {}

    /// Clears the floor of foes and carries Mira, facing south, to a cell whose eight neighbours a rat could take;
    /// false when the floor has none.
    [[nodiscard]] bool stand_with_room_around() {
        clear_enemies();
        const auto& floor = *scene().floor();
        const auto open = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        for (std::int32_t y = 1; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < floor.width(); ++x) {
                bool room = true;
                for (std::int32_t dy = -1; dy <= 1 && room; ++dy) {
                    for (std::int32_t dx = -1; dx <= 1 && room; ++dx) {
                        room = open({x + dx, y + dy});
                    }
                }
                if (room) {
                    carry_mira_to(*game, {x, y}, 4);
                    return true;
                }
            }
        }
        return false;
    }

    /// Where each heal spiral that comes up while Mira's use plays was started, once each, with a picture `shot_name`
    /// while they wind; `facing` takes the way that she faces in it.
    [[nodiscard]] std::vector<math::vec3_t> spirals_of(std::int32_t skill, std::string_view shot_name,
                                                       std::int32_t* facing = nullptr) {
        std::vector<CEffect::handle_t> seen;
        std::vector<math::vec3_t> started;
        const std::shared_ptr<battle::act::action_t> action = resolve_use(*mira(), skill);
        EXPECT_TRUE(action);
        if (facing != nullptr && action) {
            *facing = action->user.direction;
        }
        for (int frame = 0; frame < 120; ++frame) {
            for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
                auto* spiral = dynamic_cast<efEffect::CHeal*>(CEffect::TableEntry(slot));
                if (spiral == nullptr ||
                    std::ranges::any_of(seen, [&](const CEffect::handle_t& known) { return known.get() == spiral; })) {
                    continue;
                }
                seen.push_back(spiral->Handle());
                started.push_back(spiral->Position());
            }
            if (frame == 40) {
                shot(shot_name);
            }
            game->frames(1);
        }
        wait_for_turn();
        return started;
    }
};

/// The point `cells` cells from the middle of `from` toward the middle of `to`, on the floor's plane.
math::vec3_t cells_toward(math::point_t from, math::point_t to, float cells) {
    const math::vec3_t a = grid_cell_world(from);
    const math::vec3_t b = grid_cell_world(to);
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    return {a.x + (b.x - a.x) / length * cells * cell_size, 0, a.z + (b.z - a.z) / length * cells * cell_size};
}

// The stage draws an effect a little nearer the eye than its point, a few hundredths of a cell.
MATCHER_P(LiesOnThePlaneAt, point, "") {
    return std::abs(arg.x - point.x) < 0.5f && std::abs(arg.z - point.z) < 0.5f;
}

TEST_F(ProvingEffectRows, ARowLaidACellOutStartsItsEffectsBeyondEachCellOrAheadOfTheSource) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(stand_with_room_around());
    wait_for_turn();
    const math::point_t home = mira()->position();
    const math::point_t south{home.x, home.y + 1};
    ASSERT_TRUE(add_unit_at(rat, south));
    std::vector<testing::Matcher<math::vec3_t>> beyond;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                const math::point_t cell{home.x + dx, home.y + dy};
                beyond.push_back(LiesOnThePlaneAt(cells_toward(home, cell, std::hypot(dx, dy) + 1.0f)));
            }
        }
    }
    EXPECT_THAT(spirals_of(spiral_ring, "spirals_round"), testing::UnorderedElementsAreArray(beyond))
        << "one spiral a cell beyond each of the eight cells round Mira";

    clear_enemies();
    carry_mira_to(*game, home, 2);
    wait_for_turn();
    ASSERT_TRUE(add_unit_at(rat, south));
    std::int32_t facing = -1;
    const std::vector<math::vec3_t> ahead = spirals_of(spiral_ahead, "spiral_ahead", &facing);
    ASSERT_GE(facing, 0);
    const math::point_t step = battle::unit::direction_offset(facing);
    EXPECT_THAT(ahead,
                testing::ElementsAre(LiesOnThePlaneAt(cells_toward(home, {home.x + step.x, home.y + step.y}, 1.0f))))
        << "one spiral, a cell out the way Mira faces (" << facing << ")";
}

} // namespace
} // namespace test
