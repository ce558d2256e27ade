// How a foe's passives narrow the targets of one of its skills by the conditions that they name: the glint moth
// stings only a unit that holds every one of its conditions, the gloom moth a unit that holds any of its own.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Not;

/// The glint moth, whose passive-116 row names its sting and the twinkling condition: the sting is aimed only at
/// units that twinkle, and strikes only them. The gloom moth's two passive-130 rows name its sting with the
/// blindfolded and the twinkling conditions: its sting takes a unit that holds either.
constexpr std::int32_t glint_moth = 301, gloom_moth = 302;
constexpr gameid::SKILL_ID glint_sting = 0x10000D01, gloom_sting = 0x10000D02;
/// Mira's lantern twinkle lays the twinkling condition on her for two turns.
constexpr gameid::SKILL_ID lantern_twinkle = 0x10000881;
constexpr gameid::CONDITION_ID twinkling = 0x24000801;
constexpr std::int32_t south = 4;

class ProvingNpcMarkedTargets : public cellars_fixture_t {
protected:
    ProvingNpcMarkedTargets() : cellars_fixture_t("npc_marked_targets", ground_t::proving) {}

    /// One turn of Mira's, who swings at the empty cell below her at full health; gives the skills that the foe used
    /// in the npc phase after it.
    std::set<std::int32_t> turn(battle::unit::unit_t& glint, battle::unit::unit_t& gloom) {
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = south;
        command("Return");
        std::set<std::int32_t> used;
        used.merge(battle::logic::ai_of(glint).ids);
        used.merge(battle::logic::ai_of(gloom).ids);
        return used;
    }
};

// Beside a Mira who neither twinkles nor goes blindfolded the moths find nobody to sting and keep their stings. Once
// her lantern twinkle lays its condition on her, both moths sting her, and their stings strike.
TEST_F(ProvingNpcMarkedTargets, AFoeStingsOnlyAUnitThatHoldsTheConditionItsPassiveNames) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t north{mira()->rect.left, mira()->rect.top - 1};
    const math::point_t north_east{mira()->rect.left + 1, mira()->rect.top - 1};
    for (const math::point_t cell : {north, north_east, math::point_t{mira()->rect.left, mira()->rect.top + 1}}) {
        clear_cell(cell);
    }
    const auto glint = add_unit_at(glint_moth, north);
    const auto gloom = add_unit_at(gloom_moth, north_east);
    ASSERT_TRUE(glint && gloom);
    battle::logic::ai_of(*glint).ids_enabled = true;
    battle::logic::ai_of(*gloom).ids_enabled = true;

    ASSERT_FALSE(mira()->has_condition(twinkling));
    const auto unmarked = turn(*glint, *gloom);
    EXPECT_THAT(unmarked, Not(Contains(glint_sting))) << log_text();
    EXPECT_THAT(unmarked, Not(Contains(gloom_sting))) << log_text();
    EXPECT_EQ(mira()->hp(), mira()->max_hp());

    for (const auto& moth : {glint, gloom}) {
        const math::point_t at = moth->position();
        ASSERT_LE(std::max(std::abs(at.x - mira()->rect.left), std::abs(at.y - mira()->rect.top)), 1)
            << "the moths stay beside Mira";
    }
    ASSERT_TRUE(resolve_use(*mira(), lantern_twinkle));
    game->frames(60);
    ASSERT_TRUE(mira()->has_condition(twinkling));
    const double full = mira()->max_hp();
    const auto marked = turn(*glint, *gloom);
    EXPECT_THAT(marked, Contains(glint_sting)) << log_text();
    EXPECT_THAT(marked, Contains(gloom_sting)) << log_text();
    EXPECT_LT(mira()->hp(), full) << "the stings struck Mira\n" << log_text();
    shot("glint_sting");
}

} // namespace
} // namespace test
