// What the floor shows of a skill that the pack's screens point at, on the proving ground: a blast that bursts around
// the first foe in its line marks every foe in the burst and hits the one of them nearest to Mira.

#include "app/sample/cellars_fixture.h"
#include "battle/system/io.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Strikes the cell ahead and bursts over the eight cells around the unit there.
constexpr gameid::SKILL_ID burst_blast = 0x10000B80;

class ProvingSystemPreviews : public cellars_fixture_t {
protected:
    ProvingSystemPreviews() : cellars_fixture_t("system_previews", ground_t::proving) {}

    /// A cell of a room with open ground from one cell left of it to one cell right, and from it to two cells below.
    static std::optional<math::point_t> room_cell() {
        const auto& grid = *scene().floor();
        const auto open_block = [&](math::point_t at) {
            for (std::int32_t dy = 0; dy <= 2; ++dy) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    if (grid.cell({at.x + dx, at.y + dy}).ground == 0) {
                        return false;
                    }
                }
            }
            return true;
        };
        for (std::int32_t y = 1; y + 2 < grid.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < grid.width(); ++x) {
                if (open_block({x, y})) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

// Mira faces down; the blast meets the rat right below her. Two rats stand in the burst a row further down: one
// straight below, one diagonally. Both are two steps away, but straight below is nearer by the straight-line
// distance, and that one is the cell hit.
TEST_F(ProvingSystemPreviews, ABurstHitsTheFoeNearestToMiraAndMarksThemAll) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<math::point_t> here = room_cell();
    ASSERT_TRUE(here) << "the floor has a room";
    const math::point_t first{here->x, here->y + 1};
    const math::point_t aslant{here->x + 1, here->y + 2};
    const math::point_t straight{here->x, here->y + 2};
    for (const math::point_t cell : {*here, first, aslant, straight}) {
        clear_cell(cell);
    }
    carry_mira_to(*game, *here, 4);
    // The diagonal rat comes first, so that a tie would go to it.
    for (const math::point_t cell : {first, aslant, straight}) {
        ASSERT_TRUE(add_unit_at(rat, cell)) << cell.x << "," << cell.y;
    }
    const info::skillinf_t* blast = info::skillinf_lookup(burst_blast);
    ASSERT_NE(blast, nullptr);

    const auto door = battle::make_battle_io();
    const battle::io_t::aim_t aim = door->aim_with(blast, nullptr);
    ASSERT_NE(aim.marks, nullptr);
    game->frames(2);
    shot("burst");
    auto& overlays = scene().floor()->overlays();
    const auto& marks = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
    EXPECT_EQ(marks[2], overlays.cell_outlines({straight}, 0xffffff00)) << "the rat straight below is hit";
    std::vector<math::point_t> rats{aslant, straight};
    std::ranges::sort(rats, [](math::point_t a, math::point_t b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    EXPECT_EQ(marks[3], overlays.cell_boxes(rats)) << "both rats in the burst are marked";
    EXPECT_TRUE(aim.below);
}

} // namespace
} // namespace test
