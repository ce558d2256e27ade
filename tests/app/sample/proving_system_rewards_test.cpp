// What the log says of a fall's rewards on the proving ground: on a floor whose every fall gives the companions their
// race's points, the wisp's kin take the floor's count for a common rat, and the log says by how much.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/valets/youriki.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

/// Every fall on it gives race points: a common foe's fall two, a special one's three.
constexpr std::int32_t generous_floor = 9058;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t common_points = 2;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;

class ProvingSystemRewards : public cellars_fixture_t {
protected:
    ProvingSystemRewards() : cellars_fixture_t("system_rewards", ground_t::proving) {}
};

TEST_F(ProvingSystemRewards, ACompanionsRacePointsFromAFallAreTold) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(generous_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)"));
    ASSERT_TRUE(find_race(wisp)) << "the wisp follows Mira\n" << log_text();
    clear_enemies();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    ASSERT_EQ(data::vyriki_value(wisp), 0);

    mira()->dir = facing_toward(foe->position());
    foe->set_hp(1, false);
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(150);
    ASSERT_FALSE(scene().units().contains(foe->id())) << log_text();
    shot("race_points");
    EXPECT_EQ(data::vyriki_value(wisp), common_points);
    EXPECT_THAT(log_text(), HasSubstr("kin draw 2 strength from the fall."));
}

} // namespace
} // namespace test
