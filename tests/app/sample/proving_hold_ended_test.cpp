// A hold that a use ends, on the proving ground's first floor: a rat clings to Mira with the clinging line, and her
// unclasping balm takes the held condition from her side at once. The hold ends within the balm's performance, long
// before the condition would have run down, and the stage shows the rat leave her and stand on its own cell again.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/hugs.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// The condition that a foe's clinging line (`cling_to_mira`) lays on the player for three of her turns, while she
/// holds the clinger.
constexpr gameid::CONDITION_ID held_condition = 0x24000007;
/// Mira's unclasping balm: takes the held condition from every unit of her side.
constexpr gameid::SKILL_ID unclasping_balm = 0x10001447;

class ProvingHoldEnded : public cellars_fixture_t {
protected:
    ProvingHoldEnded() : cellars_fixture_t("proving_hold_ended", ground_t::proving) {}
};

TEST_F(ProvingHoldEnded, AUseThatTakesTheHeldConditionLetsTheClingerGoAtOnce) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    math::point_t cell{};
    const auto foe = cling_to_mira(rat, &cell);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(mira()->has_condition(held_condition)) << log_text();
    ASSERT_TRUE(mira()->holding());
    const auto rat_actor = stage().stage().find_actor(foe->id());
    ASSERT_TRUE(rat_actor);
    ASSERT_TRUE(Interface::is_clinging(*rat_actor)) << "the stage shows the rat on Mira";
    const std::size_t said = log_text().size();

    ASSERT_NO_FATAL_FAILURE(hand_over_use(unclasping_balm));
    game->frames(60);
    const std::string log = log_text().substr(said);
    EXPECT_FALSE(mira()->has_condition(held_condition)) << log;
    EXPECT_FALSE(mira()->holding());
    EXPECT_FALSE(foe->held_by());
    ASSERT_TRUE(scene().units().contains(foe->id()));
    EXPECT_EQ(foe->position(), cell) << "the rat stands where it clung from";
    EXPECT_FALSE(Interface::is_clinging(*rat_actor)) << "the rat never let go on the stage";
    EXPECT_THAT(log, testing::HasSubstr("Nothing clings to [80ffff]Mira[] any more."));
    shot("rat_let_go");
}

} // namespace
} // namespace test
