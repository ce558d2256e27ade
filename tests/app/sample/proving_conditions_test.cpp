// Two conditions of the proving ground: 0x24000028, whose carrier holds passive 131 and so keeps a darkness of its side
// on the floor, and 0x24000032, the partner's condition, whose line names Mira's partner rather than Mira. Each is laid
// by a use resolved on the running floor, whose orders play on its stage.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A rat's gloom darkens the floor for its side by 0.6 and gives the rat the darkening condition; Mira's call brings
/// her the partner's condition.
constexpr gameid::SKILL_ID gloom = 0x10000306, lantern_call = 0x10000307;
constexpr gameid::CONDITION_ID darkening = 0x24000028, partnered = 0x24000032;
constexpr gameid::UNIT_ID pip = 20;

class ProvingConditions : public cellars_fixture_t {
protected:
    ProvingConditions() : cellars_fixture_t("conditions", ground_t::proving) {}

    void uses(battle::unit::unit_t& user, gameid::SKILL_ID skill) {
        ASSERT_TRUE(resolve_use(user, skill));
        game->frames(120);
    }
};

// The rat's gloom darkens the floor for the enemies' side and leaves the rat carrying the darkening condition. The
// darkness outlasts the turn, as the rat holds passive 131 through its condition, and lifts when the rat falls.
TEST_F(ProvingConditions, TheDarkeningConditionKeepsTheFloorDarkUntilItsCarrierFalls) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat_unit = rat_ahead(1);
    ASSERT_TRUE(rat_unit);
    ASSERT_FALSE(scene().global_state().dkfh.has_value());

    ASSERT_NO_FATAL_FAILURE(uses(*rat_unit, gloom));
    EXPECT_TRUE(rat_unit->has_condition(darkening));
    EXPECT_TRUE(rat_unit->has_passive(131));
    EXPECT_EQ(scene().global_state().dkfh, (std::optional<std::array<float, 2>>{{0.0f, 0.6f}}));
    shot("dark");

    command("Return");
    EXPECT_TRUE(scene().global_state().dkfh.has_value());

    foe_fight_t fight(rat_unit);
    while (fight.goes_on()) {
        ASSERT_TRUE(fight.strike(*game));
    }
    ASSERT_FALSE(fight.stands());
    game->frames(60);
    EXPECT_FALSE(scene().global_state().dkfh.has_value());
    shot("light_again");
}

// The darkness and its carrier's condition go into the save of the player's turn: a player who comes back to the floor
// finds it as dark as before, and the rat still the one carrier of the condition.
TEST_F(ProvingConditions, ARestoredFloorIsAsDarkAsItWas) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat_unit = rat_ahead(1);
    ASSERT_TRUE(rat_unit);
    ASSERT_NO_FATAL_FAILURE(uses(*rat_unit, gloom));
    command("Return");
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    EXPECT_EQ(scene().global_state().dkfh, (std::optional<std::array<float, 2>>{{0.0f, 0.6f}}));
    std::vector<std::int32_t> carriers;
    for (const auto& [unit_id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit != nullptr && unit->has_condition(darkening)) {
            carriers.push_back(unit->record() != nullptr ? unit->record()->id : 0);
        }
    }
    EXPECT_THAT(carriers, testing::ElementsAre(rat));
    game->frames(60);
    shot("restored_dark");
}

// The partner's condition on Mira is told with her partner's name, Pip, not with hers, and brings Pip to her side:
// the partner of Mira's form is the fox.
TEST_F(ProvingConditions, ThePartnersConditionNamesMirasPartner) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(scene().bogey(), nullptr);
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), lantern_call));
    EXPECT_TRUE(mira()->has_condition(partnered));
    ASSERT_NE(scene().bogey(), nullptr) << "Pip comes to Mira's side";
    EXPECT_EQ(scene().bogey()->record()->id, pip);
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Pip[] comes close."));
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Mira[] comes close.")));
    shot("partnered");
}

} // namespace
} // namespace test
