// What the log says of a fall inside a use on the proving ground: on a floor whose every fall gives the companions
// their race's points, a foe that Mira knocks into a post falls to the collision, which the use's general handling
// settles, and the wisp's kin take the floor's count for it, in a line of the use's own.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/valets/youriki.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// Every fall on it gives race points: a common foe's fall two.
constexpr std::int32_t generous_floor = 9058;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t common_points = 2;
/// The strike that knocks its target two cells back, and a post that nothing moves.
constexpr gameid::SKILL_ID knockback = 0x10000400;
constexpr std::int32_t post = 125;

class ProvingCollisionKin : public cellars_fixture_t {
protected:
    ProvingCollisionKin() : cellars_fixture_t("proving_collision_kin", ground_t::proving) {}

    [[nodiscard]] static bool open(math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    }
};

TEST_F(ProvingCollisionKin, AFallToACollisionGivesTheCompanionsKinTheirPoints) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(generous_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)"));
    ASSERT_TRUE(find_race(wisp)) << "the wisp follows Mira\n" << log_text();
    clear_enemies();
    const math::point_t at = mira()->position();
    std::int32_t dir = -1;
    for (const std::int32_t d : {4, 0, 2, 6}) {
        const math::point_t one = at + battle::unit::direction_offset(d);
        const math::point_t two = one + battle::unit::direction_offset(d);
        if (open(one) && open(two)) {
            dir = d;
            break;
        }
    }
    ASSERT_GE(dir, 0) << "two open cells in a row beside Mira";
    const math::point_t one = at + battle::unit::direction_offset(dir);
    const auto foe = add_unit_at(rat, one);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(add_unit_at(post, one + battle::unit::direction_offset(dir)));
    (void)foe->set_hp(1, false);
    const gameid::UNIT_ID id = foe->id();
    const std::int32_t points = data::vyriki_value(wisp);

    mira()->dir = dir;
    ASSERT_TRUE(resolve_use(*mira(), knockback));
    game->frames(150);
    shot("kin_points");
    ASSERT_FALSE(scene().units().contains(id)) << "the rat fell\n" << log_text();
    EXPECT_EQ(data::vyriki_value(wisp), points + common_points);
    EXPECT_THAT(log_text(), testing::HasSubstr("kin draw 2 strength from the fall.")) << log_text();
}

} // namespace
} // namespace test
