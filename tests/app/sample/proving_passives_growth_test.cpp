// What a foe felled inside a use, not by the blow itself, yields on the proving ground: a tide crab that Mira's
// knockback slams into a post falls to the collision, and the use's general handling of its fall tells Mira's gain
// and the gold that the crab leaves in the log.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// The proving ground's strike that knocks its target two cells back, a post that nothing moves, and the crab.
constexpr gameid::SKILL_ID knockback = 0x10000400;
constexpr std::int32_t post = 125, crab = 102;
/// The gold that the crab carries, and the script value of the party's gold.
constexpr std::int32_t carried_gold = 40;
constexpr std::uint32_t gold_value = 3;

class ProvingPassivesGrowth : public cellars_fixture_t {
protected:
    ProvingPassivesGrowth() : cellars_fixture_t("proving_passives_growth", ground_t::proving) {}

    [[nodiscard]] static bool open(math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    }
};

// The crab, at its last hit point, is knocked into the post ahead of it: the collision fells it. Its fall is settled
// by the use's general handling, whose gain line names Mira, where a blow's names the crab, and whose gold line names
// the crab with its 40 gold, which the party's purse now holds.
TEST_F(ProvingPassivesGrowth, AFoeFelledByACollisionLeavesItsGainAndGoldInTheLog) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t at = mira()->position();
    std::int32_t dir = -1;
    for (const std::int32_t d : {4, 0, 2, 6}) {
        const math::point_t one{at.x + (d == 2 ? 1 : d == 6 ? -1 : 0), at.y + (d == 4 ? 1 : d == 0 ? -1 : 0)};
        const math::point_t two{2 * one.x - at.x, 2 * one.y - at.y};
        if (open(one) && open(two)) {
            dir = d;
            break;
        }
    }
    ASSERT_GE(dir, 0) << "two open cells in a row beside Mira";
    const math::point_t one{at.x + (dir == 2 ? 1 : dir == 6 ? -1 : 0), at.y + (dir == 4 ? 1 : dir == 0 ? -1 : 0)};
    const math::point_t two{2 * one.x - at.x, 2 * one.y - at.y};
    const auto foe = add_unit_at(crab, one);
    ASSERT_TRUE(add_unit_at(post, two));
    ASSERT_TRUE(foe);
    auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(foe.get());
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->add_carried_amount(carried_gold), carried_gold);
    (void)foe->set_hp(1, false);
    const gameid::UNIT_ID id = foe->id();
    const std::int32_t purse = std::max(data::ivalue_at(gold_value), 0);

    mira()->dir = dir;
    ASSERT_TRUE(resolve_use(*mira(), knockback));
    game->frames(120);
    shot("felled_by_a_collision");
    EXPECT_FALSE(scene().units().contains(id)) << "the crab fell";
    EXPECT_EQ(data::ivalue_at(gold_value), purse + carried_gold);
    EXPECT_THAT(log_text(), testing::ContainsRegex("\\[80ffff\\]Mira\\[\\] gained [0-9]+ experience\\."));
    EXPECT_THAT(log_text(), Not(HasSubstr("experience from [ff8000]Tide Crab[]")));
    EXPECT_THAT(log_text(), HasSubstr("[ff8000]Tide Crab[] leaves 40 gold behind."));
}

} // namespace
} // namespace test
