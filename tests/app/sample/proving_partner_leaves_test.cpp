// The partner's condition runs out on the proving ground: Pip, who came to Mira's side with it, leaves with it, and
// her body fades off the stage.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// Mira's call brings her the partner's condition for five turns, and with it Pip.
constexpr gameid::SKILL_ID lantern_call = 0x10000307;
constexpr gameid::CONDITION_ID partnered = 0x24000032;

class ProvingPartnerLeaves : public cellars_fixture_t {
protected:
    ProvingPartnerLeaves() : cellars_fixture_t("partner_leaves", ground_t::proving) {}
};

// Once the condition has run its turns out, the floor has no double of Mira any more, and Pip's body has faded off
// the stage by the time Mira may act again.
TEST_F(ProvingPartnerLeaves, PipLeavesWhenThePartnersConditionRunsOut) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(resolve_use(*mira(), lantern_call));
    game->frames(120);
    ASSERT_TRUE(mira()->has_condition(partnered));
    const auto pip = scene().bogey();
    ASSERT_NE(pip, nullptr) << "Pip comes to Mira's side";
    const gameid::UNIT_ID pip_id = pip->id();
    ASSERT_TRUE(actor_of(*pip));

    int turns = 0;
    for (; turns < 12 && mira()->has_condition(partnered); ++turns) {
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
    ASSERT_FALSE(mira()->has_condition(partnered)) << "the condition ran out\n" << log_text();
    EXPECT_EQ(scene().bogey(), nullptr) << "Pip is no longer Mira's double";
    EXPECT_EQ(stage().stage().find_actor(pip_id), nullptr) << "Pip's body is off the stage";
    shot("pip_left");
}

} // namespace
} // namespace test
