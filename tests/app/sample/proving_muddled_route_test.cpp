// A foe whose memory of where it has been was turned about heads for the way out of its room that it remembers last:
// on the proving ground's first floor Mira's turnabout gives the rat below her every room's ways out to remember, and,
// with Mira gone out of its sight, the rat's next turn takes it toward the last way out of its own room.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID turnabout = 0x1000140A;
constexpr std::int32_t south = 4;

class ProvingMuddledRoute : public cellars_fixture_t {
protected:
    ProvingMuddledRoute() : cellars_fixture_t("muddled_route", ground_t::proving) {}

    /// A bare cell of a room whose eight neighbours are bare cells of the same room, and the cell above it too.
    static std::optional<math::point_t> inner_room_cell() {
        const stratum::stratum_t& floor = *scene().floor();
        for (std::int32_t y = 2; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < floor.width(); ++x) {
                const std::int32_t room = floor.floor_cell_index({x, y});
                bool fits = room != -1;
                for (std::int32_t dy = -2; fits && dy <= 1; ++dy) {
                    for (std::int32_t dx = -1; fits && dx <= 1; ++dx) {
                        const math::point_t cell{x + dx, y + dy};
                        fits = floor.floor_cell_index(cell) == room && (bare_cell(cell) || cell == mira()->position());
                    }
                }
                if (fits) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }

    /// A bare cell of another room than `room`, the one farthest from `from`.
    static std::optional<math::point_t> far_cell_outside(std::int32_t room, math::point_t from) {
        const stratum::stratum_t& floor = *scene().floor();
        std::optional<math::point_t> found;
        std::int64_t farthest = -1;
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                const math::point_t cell{x, y};
                const std::int32_t other = floor.floor_cell_index(cell);
                if (other == -1 || other == room || !bare_cell(cell)) {
                    continue;
                }
                const std::int64_t dx = x - from.x;
                const std::int64_t dy = y - from.y;
                if (dx * dx + dy * dy > farthest) {
                    farthest = dx * dx + dy * dy;
                    found = cell;
                }
            }
        }
        return found;
    }
};

TEST_F(ProvingMuddledRoute, ATurnedAboutFoeHeadsForTheWayOutItRemembersLast) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const auto inner = inner_room_cell();
    ASSERT_TRUE(inner) << "no room cell with its room all round it";
    const math::point_t above{inner->x, inner->y - 1};
    carry_mira_to(*game, above, south);
    const auto foe = add_unit_at(rat, *inner);
    ASSERT_TRUE(foe);
    const stratum::stratum_t& floor = *scene().floor();
    const std::int32_t room = floor.floor_cell_index(*inner);
    const std::vector<std::int32_t> exits = floor.room_exits(room);
    ASSERT_FALSE(exits.empty()) << "the rat's room has a way out";

    ASSERT_TRUE(resolve_use(*mira(), turnabout));
    game->frames(120);
    const auto& ai = battle::logic::ai_of(*foe);
    ASSERT_FALSE(ai.room_cells.empty()) << "the rat remembers the rooms' ways out";
    EXPECT_EQ(ai.wander_target, -1);

    const auto away = far_cell_outside(room, *inner);
    ASSERT_TRUE(away) << "no other room to go to";
    carry_mira_to(*game, *away, south);
    command("Return");
    ASSERT_TRUE(scene().units().contains(foe->id()));
    EXPECT_EQ(ai.wander_target, exits.back()) << "the way out of its room that it remembers last";
    shot("muddled_rat");
}

} // namespace
} // namespace test
