// How a foe weighs a skill by its usage rate: the cornered moth's sting has no judged line but its usage rate, which
// holds the sting back while the moth's health is at or above half.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Not;

/// The cornered moth and its sting, whose usage rate reads a "life" of 0.5 and a friendly-unit rate of 1.
constexpr std::int32_t cornered_moth = 300;
constexpr gameid::SKILL_ID cornered_sting = 0x10000D00;
constexpr std::int32_t south = 4;

class ProvingNpcUsageRate : public cellars_fixture_t {
protected:
    ProvingNpcUsageRate() : cellars_fixture_t("npc_usage_rate", ground_t::proving) {}

    /// One turn of Mira's, who swings at the empty cell below her at full health; gives the skills that the foe used
    /// in the npc phase after it.
    std::set<std::int32_t> turn(battle::unit::unit_t& foe) {
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = south;
        command("Return");
        std::set<std::int32_t> used;
        used.swap(battle::logic::ai_of(foe).ids);
        return used;
    }
};

// Unhurt, and at exactly half its health, the moth is at or above its "life" ratio: the usage rate answers that the
// sting is kept only as a fall-back, and with no other judged line the moth does not sting, though Mira stands beside
// it. Below half, the friendly-unit roll (a chance of 1) lets the sting through.
TEST_F(ProvingNpcUsageRate, AFoeKeepsASkillWhoseUsageRateHoldsItBack) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    const auto moth = add_unit_at(cornered_moth, cell);
    ASSERT_TRUE(moth);
    battle::logic::ai_of(*moth).ids_enabled = true;

    for (const double share : {1.0, 0.5}) {
        moth->set_hp(moth->max_hp() * share, true);
        EXPECT_THAT(turn(*moth), Not(Contains(cornered_sting))) << "health " << share << "\n" << log_text();
    }
    ASSERT_EQ(moth->position(), cell) << "the moth stays beside Mira";
    moth->set_hp(moth->max_hp() * 0.4, true);
    EXPECT_THAT(turn(*moth), Contains(cornered_sting)) << log_text();
    EXPECT_LT(mira()->hp(), mira()->max_hp()) << "the sting struck Mira";
    shot("cornered_sting");
}

} // namespace
} // namespace test
