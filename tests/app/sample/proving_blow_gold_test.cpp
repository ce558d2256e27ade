// The gold of a foe that falls to Mira's blow, on the proving ground's first floor: a rat that carries gold leaves it
// in the party's purse when her blow fells it, and the blow's own line names the rat with the gold it left.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/script_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// The gold that the rat carries, and the script value of the party's gold.
constexpr std::int32_t carried_gold = 25;
constexpr std::uint32_t gold_value = 3;

class ProvingBlowGold : public cellars_fixture_t {
protected:
    ProvingBlowGold() : cellars_fixture_t("proving_blow_gold", ground_t::proving) {}
};

TEST_F(ProvingBlowGold, AFoeFelledByABlowLeavesItsGoldAndTheLogSaysHowMuch) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(foe.get());
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->add_carried_amount(carried_gold), carried_gold);
    (void)foe->set_hp(1, false);
    const std::int32_t purse = std::max(data::ivalue_at(gold_value), 0);

    mira()->dir = facing_toward(foe->position());
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(150);
    shot("gold_left");
    ASSERT_FALSE(scene().units().contains(foe->id())) << "the rat fell\n" << log_text();
    EXPECT_EQ(data::ivalue_at(gold_value), purse + carried_gold);
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Cellar Rat[] leaves 25 gold behind."));
}

} // namespace
} // namespace test
