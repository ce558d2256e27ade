// On the proving ground Mira has a skill that Pip takes part in. With Pip in the party, the skill leaves Pip at Mira's
// side, following her as her double, once the stage has shown it; with Mira alone, or with a skill of her own, nobody
// comes. FOLGRIN_SHOTS keeps a picture of Pip come to Mira's side.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/node/inputter.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t mira_race = 10;
constexpr std::int32_t pip_race = 20;
/// A skill of the party's second kind, that the partner takes part in, and one of Mira's own.
constexpr std::int32_t shared_skill = 0x14000001;
constexpr std::int32_t own_skill = 0x10000003;

class PartnerOnProvingGround : public cellars_fixture_t {
protected:
    PartnerOnProvingGround() : cellars_fixture_t("proving_partner", ground_t::proving) {}

    /// Mira uses the skill as a skill key uses it, and the floor plays the turn.
    void use(std::int32_t skill) {
        const std::shared_ptr<battle::main_t> run = scene().run();
        ASSERT_TRUE(run);
        inputter::state_t state;
        ASSERT_NE(battle::scene_hooks().use_skill(*run, state, skill), -1) << log.take();
        wait_for_turn();
        game->frames(60);
    }
};

TEST_F(PartnerOnProvingGround, ASharedSkillLeavesPipAtMirasSide) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->record()->id, mira_race);
    ASSERT_EQ(scene().bogey(), nullptr);

    // Alone, Mira has nobody to share the skill with.
    ASSERT_NO_FATAL_FAILURE(use(shared_skill));
    EXPECT_EQ(scene().bogey(), nullptr) << "Pip is not in the party yet";

    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    ASSERT_NO_FATAL_FAILURE(use(own_skill));
    EXPECT_EQ(scene().bogey(), nullptr) << "a skill of Mira's own brings nobody";

    ASSERT_NO_FATAL_FAILURE(use(shared_skill));
    const std::shared_ptr<battle::unit::bogey_unit_t> pip = scene().bogey();
    ASSERT_NE(pip, nullptr) << "the shared skill leaves Pip on the floor";
    EXPECT_EQ(pip->record()->id, pip_race);
    EXPECT_EQ(mira()->record()->id, mira_race) << "Mira is still the one the player moves";
    const Interface::bogey_link_t link = Interface::latest_bogey_link();
    EXPECT_EQ(link.carried, pip->id());
    EXPECT_EQ(link.carrier, mira()->id()) << "Pip follows Mira";
    EXPECT_TRUE(stage().stage().find_actor(pip->id())) << "and stands on the stage";
    shot("pip_at_her_side");

    // Pip is at her side already: the next shared skill brings no second Pip.
    ASSERT_NO_FATAL_FAILURE(use(shared_skill));
    EXPECT_EQ(scene().bogey(), pip);
    std::size_t pips = 0;
    for (const auto& [id, object] : scene().units()) {
        pips += object->record() != nullptr && object->record()->id == pip_race ? 1 : 0;
    }
    EXPECT_EQ(pips, 1u);
}

} // namespace
} // namespace test
