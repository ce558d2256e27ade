// A blow of several effect lines on the proving ground: Mira's mending blow strikes the rat ahead of her for a fixed 1
// with its own record; its two further lines heal their target by 10 and, marked to come before the blow's own record,
// strike for a fixed 4. Every line takes effect in the one use: the rat's hit points go down by 4 and 1 and up by 10,
// past its maximum, since a line's change of hit points is not held to the maximum, and the log tells of the wound and
// of the healing. A line of the kind that does nothing strikes its target and leaves it as it was.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID mending_blow = 0x10001D40, empty_swing = 0x10001D43;
constexpr double own_blow = 1, marked_blow = 4, heal = 10;

class ProvingEffectLines : public cellars_fixture_t {
protected:
    ProvingEffectLines() : cellars_fixture_t("effect_lines", ground_t::proving) {}
};

TEST_F(ProvingEffectLines, EveryLineOfABlowTakesEffectInTheOneUse) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    const double full = foe->max_hp();
    ASSERT_GT(full, own_blow + marked_blow) << "the rat outlives both wounds";
    ASSERT_EQ(foe->hp(), full);
    const std::size_t said = log_text().size();

    ASSERT_NO_FATAL_FAILURE(hand_over_use(mending_blow));
    game->frames(30);
    shot("mending_blow");
    const std::string log = log_text().substr(said);
    ASSERT_TRUE(scene().units().contains(foe->id())) << log;
    EXPECT_DOUBLE_EQ(foe->hp(), full - marked_blow - own_blow + heal) << log;
    EXPECT_THAT(log, testing::HasSubstr("Cellar Rat[] takes"));
    EXPECT_THAT(log, testing::HasSubstr("Cellar Rat[] recovers"));
}

TEST_F(ProvingEffectLines, ALineThatDoesNothingLeavesItsTargetAsItWas) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    const double full = foe->max_hp();
    const std::size_t said = log_text().size();

    ASSERT_NO_FATAL_FAILURE(hand_over_use(empty_swing));
    const std::string log = log_text().substr(said);
    ASSERT_TRUE(scene().units().contains(foe->id())) << log;
    EXPECT_EQ(foe->hp(), full) << log;
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Cellar Rat[] takes"))) << log;
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Cellar Rat[] recovers"))) << log;
}

} // namespace
} // namespace test
