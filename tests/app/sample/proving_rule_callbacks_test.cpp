// What the proving ground's floors give to the rules that an attack or a step sets off: a dormant trap that Mira's
// attack passes over wakes.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

/// A rat's scattering lays the floor's sleeping traps on a share of its room cells; Mira's sweeping cut leaves a trail
/// over the cell ahead of her.
constexpr gameid::SKILL_ID scatter_sleepers = 0x10000840, sweeping_cut = 0x10000841;
constexpr std::int32_t sleeping_trap = 0x010000D2;

class ProvingRuleCallbacks : public cellars_fixture_t {
protected:
    ProvingRuleCallbacks() : cellars_fixture_t("rule_callbacks", ground_t::proving) {}

    /// A sleeping trap of the floor with a free cell beside it, or null.
    static battle::unit::lower_t* dormant_trap_with_room_beside() {
        const auto& dormant = battle::scene_views(scene()).dormant_traps;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == sleeping_trap &&
                dormant.contains(entry.object->id()) && free_cell_beside(entry.object->position())) {
                return entry.object.get();
            }
        }
        return nullptr;
    }
};

// A trap laid asleep waits in its cell; Mira's cut, whose trail passes over that cell, wakes it: the trap is no longer
// dormant and the log says that Mira passed over that trap. A trap already awake is not set off again.
TEST_F(ProvingRuleCallbacks, AnAttackTrailWakesTheSleepingTrapItPassesOver) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat_unit = rat_ahead(1);
    ASSERT_TRUE(rat_unit);
    rat_unit->dir = 0;
    ASSERT_TRUE(resolve_use(*rat_unit, scatter_sleepers));
    game->frames(60);

    clear_enemies();

    battle::unit::lower_t* trap = dormant_trap_with_room_beside();
    ASSERT_NE(trap, nullptr) << "the scattering laid sleeping traps";
    const gameid::UNIT_ID trap_id = trap->id();
    const math::point_t trap_cell = trap->position();
    const math::point_t beside = *free_cell_beside(trap_cell);
    carry_mira_to(*game, beside, mira()->dir);
    const std::int32_t toward = facing_toward(trap_cell);
    ASSERT_GE(toward, 0);
    carry_mira_to(*game, beside, toward);
    shot("trap_asleep");

    ASSERT_NO_FATAL_FAILURE(hand_over_use(sweeping_cut));
    EXPECT_FALSE(battle::scene_views(scene()).dormant_traps.contains(trap_id));
    const auto set_off = [] {
        const std::string log = log_text();
        std::size_t count = 0;
        for (std::size_t at = log.find("stepped over"); at != std::string::npos;
             at = log.find("stepped over", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(set_off(), 1u) << log_text();
    // The line names the one whose blow passed over the trap, and the trap.
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Mira[] stepped over [40ff40]Sleeping Snare[]."));
    shot("trap_woken");

    // A second cut over the same cell finds the trap awake and says nothing more of it.
    ASSERT_NO_FATAL_FAILURE(hand_over_use(sweeping_cut));
    EXPECT_EQ(set_off(), 1u) << log_text();
}

} // namespace
} // namespace test
