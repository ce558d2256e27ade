// A blow of several effect lines on the proving ground: Mira's mending blow strikes the rat ahead of her for a fixed 1
// with its own record; its two further lines heal their target by 10 and, marked to come before the blow's own record,
// strike for a fixed 4. Every line takes effect in the one use: the rat's hit points go down by 4 and 1 and up by 10,
// past its full hit points, since a line's change of hit points is not held to the maximum, and the log tells of the
// wound and of the healing. An enemy's maximum follows hit points raised above it, so the rat's footer shows the new
// figure with its gauge full, and what the rules read as its hit points is that figure. Mira's maximum does not follow:
// a heal past it leaves her hit points, her panel and her footer at her maximum. A line of the kind that does nothing
// strikes its target and leaves it as it was.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID mending_blow = 0x10001D40, empty_swing = 0x10001D43;
constexpr double own_blow = 1, marked_blow = 4, heal = 10;
/// Heals its user by 20.
constexpr gameid::SKILL_ID bun = 0x02000001;

class ProvingEffectLines : public cellars_fixture_t {
protected:
    ProvingEffectLines() : cellars_fixture_t("effect_lines", ground_t::proving) {}

    /// The unit's footer: its gauge's percentage and the number it shows, if any.
    static std::pair<std::int32_t, std::u16string> footer_of(const battle::unit::unit_t& unit) {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(unit.id());
        if (!actor || !actor->footer() || !actor->footer()->hp_drawer()) {
            return {-1, u"no footer"};
        }
        const Interface::footer_t& footer = *actor->footer();
        return {footer.hp_drawer()->tracker.target(), footer.text_drawer() ? footer.text_drawer()->text.str() : u""};
    }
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

    const double now = full - marked_blow - own_blow + heal;
    EXPECT_DOUBLE_EQ(foe->max_hp(), now) << "the maximum follows the hit points";
    EXPECT_DOUBLE_EQ(foe->base_max_hp(), full);
    EXPECT_DOUBLE_EQ(foe->effective_hp(), now);
    EXPECT_FALSE(foe->in_pinch());
    const auto [percent, number] = footer_of(*foe);
    EXPECT_EQ(percent, 100);
    const std::string digits = std::to_string(static_cast<std::int32_t>(now));
    EXPECT_EQ(number, std::u16string(digits.begin(), digits.end()));
}

TEST_F(ProvingEffectLines, AHealPastMirasMaximumLeavesHerAtIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto player = mira();
    const double full = player->max_hp();
    ASSERT_DOUBLE_EQ(player->effective_hp(), full);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(bun));
    game->frames(60);
    shot("healed_past_full");
    EXPECT_DOUBLE_EQ(player->max_hp(), full);
    EXPECT_DOUBLE_EQ(player->effective_hp(), full);
    const Interface::pc_drawer_t* panel = stage().cockpit().pc_drawer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->max_hp(), static_cast<std::int32_t>(full));
    EXPECT_EQ(panel->hp().target(), static_cast<std::int32_t>(full));
    EXPECT_EQ(footer_of(*player).first, 100);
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
