// Falls of Mira's side in a foe's use on the proving ground's running floor: a companion struck down, and Mira
// herself.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID plain_attack = 0x10000001;
constexpr std::int32_t wisp = 40;

constexpr std::array<math::point_t, 8> steps{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

/// The facing from a cell to the cell beside it.
std::int32_t facing_from(math::point_t from, math::point_t to) {
    for (std::size_t dir = 0; dir < steps.size(); ++dir) {
        if (from + steps[dir] == to) {
            return static_cast<std::int32_t>(dir);
        }
    }
    return -1;
}

class ProvingResolutionFalls : public cellars_fixture_t {
protected:
    ProvingResolutionFalls() : cellars_fixture_t("proving_resolution_falls", ground_t::proving) {}
};

// A rat beside the wisp bites it down from its last hit point: the wisp leaves the floor's units, and its body leaves
// the stage once the bite has played.
TEST_F(ProvingResolutionFalls, ACompanionBittenDownLeavesTheFloorAndTheStage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp follows Mira down";
    const gameid::UNIT_ID id = companion->id();
    const std::optional<math::point_t> cell = free_cell_beside(companion->position());
    ASSERT_TRUE(cell);
    const auto biter = add_unit_at(rat, *cell);
    ASSERT_TRUE(biter);
    biter->dir = facing_from(*cell, companion->position());
    companion->set_hp(1, false);
    ASSERT_TRUE(stage().stage().find_actor(id));

    ASSERT_TRUE(resolve_use(*biter, plain_attack));
    game->frames(180);
    shot("companion_fallen");
    EXPECT_FALSE(scene().units().contains(id)) << "the wisp falls";
    EXPECT_FALSE(stage().stage().find_actor(id)) << "the fallen wisp's body left the stage";
}

} // namespace
} // namespace test
