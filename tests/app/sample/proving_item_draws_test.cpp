// The draws of new items while a battle runs, on the proving ground. A script's reward after a fight: the reward's
// slots take weapons of the party's own kinds, protectors, accessories and three kinds of supplies from the floor's
// drops, and the proving ground's drops hold none of these (its one weapon is of no party member's kind), so the
// hundred rounds of draws find nothing to lay; however many draws the rounds took, the floor's later item draws are as
// they would have been without the reward. A script's new roll of a weapon's seals and level draws on the battle's
// engines, and leaves the game's own as they were.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "store/records/small_records.h"
#include "store/state/derived.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingItemDraws : public cellars_fixture_t {
protected:
    ProvingItemDraws() : cellars_fixture_t("item_draws", ground_t::proving) {}

    static std::size_t lying_items() {
        std::size_t count = 0;
        for (const auto& entry : scene().floor_objects()) {
            count += dynamic_cast<const battle::unit::litem_t*>(entry.object.get()) != nullptr ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ProvingItemDraws, ARewardThatFindsNothingLeavesTheFloorsItemDrawsAsTheyWere) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::size_t lying = lying_items();
    const auto engine = scene().item_rng.state();
    const auto acquiring = scene().acquire_rngs;

    game->lua("local any = -2147483648\nassert(_BTL_AddRewardItem(any, any, 4, 0.5, 0, false) == 0)");
    game->frames(60);
    EXPECT_EQ(lying_items(), lying);
    EXPECT_EQ(scene().item_rng.state(), engine);
    for (std::size_t index = 0; index < acquiring.size(); ++index) {
        EXPECT_EQ(scene().acquire_rngs[index].state(), acquiring[index].state()) << index;
    }
    wait_for_turn();
}

TEST_F(ProvingItemDraws, AWeaponRolledAgainByAScriptDrawsOnTheBattlesEngines) {
    constexpr std::int32_t first_floor = 1001;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(0x03000001, 1, 0, 0)");
    const auto battles = scene().acquire_rngs;
    const data::item_engines_t games = data::item_luck().engines;

    game->lua("assert(DAT_SetSelectEquopmentAutoLF(" + std::to_string(first_floor) + "))");
    bool drawn = false;
    for (std::size_t index = 0; index < battles.size(); ++index) {
        drawn = drawn || scene().acquire_rngs[index].state() != battles[index].state();
    }
    EXPECT_TRUE(drawn) << "the battle's engines rolled the weapon";
    EXPECT_TRUE(data::item_luck().engines == games) << "the game's own engines are left alone";
}

} // namespace
} // namespace test
