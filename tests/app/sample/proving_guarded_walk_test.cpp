// Mira's Long March while she reels: the floor walks her the way the march planned, and her reeling turns none of its
// steps and loses none. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/system/main.h"
#include "battle/unit/kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
constexpr gameid::SKILL_ID long_march = 0x10001900;
constexpr std::int32_t march = 3;
constexpr std::int32_t south = 4;
/// Worn, the reeling charm holds passive 26: Mira's own steps now and then go astray or are lost.
constexpr std::int32_t reeling_charm = 0x05000A10;

class ProvingGuardedWalk : public cellars_fixture_t {
protected:
    ProvingGuardedWalk() : cellars_fixture_t("guarded_walk", ground_t::proving) {}
};

TEST_F(ProvingGuardedWalk, AReelingMiraMarchesStraightToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "_DAT_MakeItem(" + std::to_string(reeling_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(26)) << "the charm is worn";
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(march + 2)) << "no open column";
    const math::point_t start = mira()->position();

    ASSERT_NO_FATAL_FAILURE(hand_over_use(long_march));
    EXPECT_EQ(mira()->position(), (math::point_t{start.x, start.y + march})) << log_text();
    EXPECT_EQ(mira()->dir, south);
    EXPECT_FALSE(battle::current_run_auto_moving());
    ASSERT_TRUE(actor_of(*mira()));
    EXPECT_TRUE(stands_on(*actor_of(*mira()), mira()->position()));
    shot("marched_reeling");
}

} // namespace
} // namespace test
