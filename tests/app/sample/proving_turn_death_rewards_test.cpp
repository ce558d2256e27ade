// A fall outside any use has nobody who felled it: on the proving ground's floor whose every fall to a blow gives the
// companions their race's points, a rat on which Mira has laid a wasting dies of it at its own turn, and Mira and the
// wisp share its experience, told in the log, but the wisp's kin draw nothing from the fall.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/valets/youriki.h"

#include <gmock/gmock.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// Every fall to a blow on it gives race points.
constexpr std::int32_t generous_floor = 9058;
constexpr std::int32_t wisp = 40;
/// A line of Mira's that lays on the foe ahead a wasting, which takes a hit point at each of its turns.
constexpr gameid::SKILL_ID wasting_line = 0x10000950;
constexpr gameid::CONDITION_ID wasting = 0x24000831;

class ProvingTurnDeathRewards : public cellars_fixture_t {
protected:
    ProvingTurnDeathRewards() : cellars_fixture_t("turn_death_rewards", ground_t::proving) {}
};

TEST_F(ProvingTurnDeathRewards, AFoeThatDiesAtItsTurnGivesExperienceAndNoRacePoints) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(generous_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)"));
    ASSERT_TRUE(find_race(wisp)) << "the wisp follows Mira\n" << log_text();
    clear_enemies();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    ASSERT_EQ(data::vyriki_value(wisp), 0);

    mira()->dir = facing_toward(foe->position());
    ASSERT_TRUE(resolve_use(*mira(), wasting_line));
    game->frames(150);
    ASSERT_TRUE(foe->has_condition(wasting)) << log_text();
    ASSERT_EQ(data::vyriki_value(wisp), 0) << "the line itself fells nobody";

    // Mira swings at the air away from the rat, and at its turn the wasting takes its last hit point.
    foe->set_hp(1, false);
    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = (facing_toward(foe->position()) + 4) % 8;
    command("Return");
    game->frames(60);
    ASSERT_FALSE(scene().units().contains(foe->id())) << log_text();
    shot("fallen_to_poison");
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Wisp[] gained 2 experience."));
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] gained 2 experience."));
    EXPECT_EQ(data::vyriki_value(wisp), 0);
    EXPECT_THAT(log_text(), Not(HasSubstr("strength from the fall")));
}

} // namespace
} // namespace test
