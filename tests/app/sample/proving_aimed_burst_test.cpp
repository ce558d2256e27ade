// A foe's spark that bursts where it meets someone, on the proving ground's first floor: aimed at Mira, who stands
// beside its line and not on it, it bursts round the one on the line that lies her way from the foe and catches the
// most, not round the nearest.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace test {
namespace {

using namespace velmora;

/// A foe whose one skill is a spark down the line ahead that bursts over the block of nine round a unit it meets,
/// striking anyone there.
constexpr std::int32_t burst_moth = 227;
constexpr gameid::SKILL_ID burst_spark = 0x1000095A;

class ProvingAimedBurst : public cellars_fixture_t {
protected:
    ProvingAimedBurst() : cellars_fixture_t("aimed_burst", ground_t::proving) {}

    /// Where the moth and the others stand: the moth, a step of its facing, and a step across it.
    struct layout_t {
        math::point_t moth;
        math::point_t step;
        math::point_t across;
        std::int32_t facing = 0;
        std::int32_t across_facing = 0;

        [[nodiscard]] math::point_t at(std::int32_t down, std::int32_t side) const {
            return {moth.x + step.x * down + across.x * side, moth.y + step.y * down + across.y * side};
        }
    };

    /// A layout whose line of five cells and the two beside its last one are bare ground, Mira's own cell left out.
    static std::optional<layout_t> bare_layout() {
        const stratum::stratum_t& floor = *scene().floor();
        const math::point_t here = mira()->position();
        const layout_t turns[] = {{{}, {0, 1}, {1, 0}, 4, 2},
                                  {{}, {1, 0}, {0, -1}, 2, 0},
                                  {{}, {0, -1}, {-1, 0}, 0, 6},
                                  {{}, {-1, 0}, {0, 1}, 6, 4}};
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                for (layout_t layout : turns) {
                    layout.moth = {x, y};
                    bool bare = true;
                    for (std::int32_t down = 0; down <= 4 && bare; ++down) {
                        bare = layout.at(down, 0) != here && bare_cell(layout.at(down, 0));
                    }
                    for (const std::int32_t side : {-1, 1}) {
                        bare = bare && layout.at(4, side) != here && bare_cell(layout.at(4, side));
                    }
                    if (bare) {
                        return layout;
                    }
                }
            }
        }
        return std::nullopt;
    }
};

// The moth's line runs down five cells. One rat stands two cells down it, another four down with a third beside it,
// and Mira on the other side of that one: the burst round the far rat catches her and both rats there, the one round
// the near rat catches it alone. The moth's spark is aimed at Mira, and goes her way.
TEST_F(ProvingAimedBurst, TheSparkAimedAtMiraBurstsRoundTheOneHerWay) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const std::optional<layout_t> found = bare_layout();
    ASSERT_TRUE(found) << "a line of bare ground";
    const layout_t& layout = *found;
    const auto moth = add_unit_at(burst_moth, layout.moth);
    const auto near = add_unit_at(rat, layout.at(2, 0));
    const auto far = add_unit_at(rat, layout.at(4, 0));
    const auto beside = add_unit_at(rat, layout.at(4, -1));
    ASSERT_TRUE(moth && near && far && beside);
    moth->dir = layout.facing;
    battle::logic::ai_of(*moth).ids_enabled = true;
    carry_mira_to(*game, layout.at(4, 1), layout.across_facing);
    const double full = near->max_hp();

    const auto uses = npc_turn({moth}, layout.across_facing);
    EXPECT_THAT(uses[0], testing::ElementsAre(burst_spark)) << log_text();
    EXPECT_DOUBLE_EQ(near->hp(), full) << "the near rat is spared\n" << log_text();
    EXPECT_LT(beside->hp(), beside->max_hp()) << "the rat beside the far one is caught\n" << log_text();
    shot("after_the_burst");
}

} // namespace
} // namespace test
