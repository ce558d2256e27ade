// A hero who takes the floor over asks for her own passives: what the hero before her held, on a level record that
// stays the same, does not stand in for hers.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A floor of one row of rooms whose record spreads nothing over its cells.
constexpr std::int32_t plain_floor = 9030;
/// Worn, the watchful charm holds passives 152 and 153, each naming Mira's Second Wind (10 HP) at a sure chance.
constexpr std::int32_t watchful_charm = 0x05000880;

class ProvingLoosePlayer : public cellars_fixture_t {
protected:
    ProvingLoosePlayer() : cellars_fixture_t("proving_loose_player", ground_t::proving) {}

    [[nodiscard]] static std::size_t second_winds() {
        const std::string log = log_text();
        std::size_t count = 0;
        for (std::size_t at = log.find("recovers 10 HP"); at != std::string::npos;
             at = log.find("recovers 10 HP", at + 1)) {
            ++count;
        }
        return count;
    }
};

// Pip goes down first and walks the floor, so the scene has asked for the player's passives and found neither; Mira,
// who then puts on the watchful charm, takes the floor over with the switch key. Her step up to a rat catches her
// Second Wind once for each of the charm's two passives, as it does when she went down herself.
TEST_F(ProvingLoosePlayer, TheHeroWhoTakesOverAfterAWalkCatchesHerOwnPassives) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "BTL_EnterPlayer(20)\n    _BTL_SetActivePlayer(20)"));
    ASSERT_EQ(scene().player()->record()->id, 20);
    ASSERT_TRUE(stand_above_open_column(4));
    step_south();
    wait_for_turn();
    ASSERT_FALSE(scene().player_passive_flags().passive_152) << "Pip holds neither passive";

    // Mira puts the charm on while Pip stands on the floor; the level record stays as it was.
    game->lua("_DAT_MakeItem(" + std::to_string(watchful_charm) +
              ", 1, 0, 16); assert(DAT_AddItem()); assert(DAT_Equip(10))");
    command("Z");
    game->frames(60);
    ASSERT_EQ(scene().player()->record()->id, 10);
    ASSERT_TRUE(mira()->has_passive(152) && mira()->has_passive(153));
    ASSERT_TRUE(stand_above_open_column(4));
    const math::point_t start = mira()->position();
    const auto foe = add_unit_at(rat, {start.x, start.y + 2});
    ASSERT_TRUE(foe);
    mira()->set_hp(10, true);
    const std::size_t before = second_winds();
    step_south();
    wait_for_turn();
    EXPECT_EQ(second_winds() - before, 2u) << log_text();
}

} // namespace
} // namespace test
