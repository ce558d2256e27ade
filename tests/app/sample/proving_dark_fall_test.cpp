// A foe that darkens the floor and dies outside any use takes its darkness along: on the proving ground's first floor a
// rat takes on the darkening condition and casts its gloom, Mira lays a wasting on it, and when the wasting takes its
// last hit point at its own turn the floor is light again.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// Lays the darkening condition, whose carrier keeps its side's darkness, on its user; then the gloom darkens the
/// floor for the user's side.
constexpr gameid::SKILL_ID darken_self = 0x10000540, gloom = 0x10000306;
constexpr gameid::CONDITION_ID darkening = 0x24000028;
/// A line of Mira's that lays on the foe ahead a wasting, which takes a hit point at each of its turns.
constexpr gameid::SKILL_ID wasting_line = 0x10000950;
constexpr gameid::CONDITION_ID wasting = 0x24000831;

class ProvingDarkFall : public cellars_fixture_t {
protected:
    ProvingDarkFall() : cellars_fixture_t("dark_fall", ground_t::proving) {}
};

TEST_F(ProvingDarkFall, ADarkeningFoeThatDiesAtItsTurnLeavesTheFloorLight) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    ASSERT_FALSE(scene().global_state().dkfh.has_value());
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    ASSERT_TRUE(resolve_use(*foe, darken_self));
    game->frames(60);
    ASSERT_TRUE(resolve_use(*foe, gloom));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(darkening)) << log_text();
    ASSERT_TRUE(scene().global_state().dkfh.has_value()) << "the rat's gloom darkens the floor";

    mira()->dir = facing_toward(foe->position());
    ASSERT_TRUE(resolve_use(*mira(), wasting_line));
    game->frames(150);
    ASSERT_TRUE(foe->has_condition(wasting)) << log_text();
    shot("dark_rat");

    // Mira swings at the air away from the rat, and at its turn the wasting takes its last hit point.
    foe->set_hp(1, false);
    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = (facing_toward(foe->position()) + 4) % 8;
    command("Return");
    game->frames(60);
    ASSERT_FALSE(scene().units().contains(foe->id())) << log_text();
    EXPECT_FALSE(scene().global_state().dkfh.has_value()) << "the floor is light again";
    shot("light_again");
}

} // namespace
} // namespace test
