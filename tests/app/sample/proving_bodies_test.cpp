// The proving ground's bodies where the rules leave their units: a foe that warps itself stands on its new cell once
// the warp is shown, and a foe that the floor loses takes its body with it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace test {
namespace {

using namespace velmora;

/// The flicker moth, and its own skill that warps it to a free cell nearby.
constexpr std::int32_t flicker_moth = 195;
constexpr std::int32_t flutter_off = 0x10000740;

class ProvingBodies : public cellars_fixture_t {
protected:
    ProvingBodies() : cellars_fixture_t("proving_bodies", ground_t::proving) {}
};

// A flicker moth two cells below Mira flutters off by its own skill: once the warp is shown its body stands on the
// cell the rules moved it to, and none stays on the cell it left.
TEST_F(ProvingBodies, AFoeThatWarpsItselfStandsOnItsNewCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell{mira()->rect.left, mira()->rect.top + 2};
    clear_cell(cell);
    const auto moth = add_unit_at(flicker_moth, cell);
    ASSERT_TRUE(moth);
    game->frames(30);
    ASSERT_TRUE(actor_of(*moth));
    ASSERT_TRUE(stands_on(*actor_of(*moth), cell));

    ASSERT_TRUE(resolve_use(*moth, flutter_off));
    game->frames(120);
    ASSERT_NE(moth->position(), cell) << "the rules moved the moth";
    const auto actor = actor_of(*moth);
    ASSERT_TRUE(actor);
    EXPECT_FALSE(stands_on(*actor, cell)) << "no body stays on the cell it left";
    EXPECT_TRUE(stands_on(*actor, moth->position())) << "the body stands where the moth is";
    shot("moth_warped");
}

} // namespace
} // namespace test
