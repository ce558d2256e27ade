// Conditions that a use ends on the proving ground's first floor: a companion that holds a clinging rat is sent back
// by Mira's ember call, and its held condition goes with it before it leaves; and a rat that hides under the hiding
// condition is brought out of it by the blow that strikes it.

#include "app/sample/cellars_fixture.h"
#include "battle/resolve/cells.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::int32_t cinder = 42;
constexpr gameid::SKILL_ID ember_call = 0x1000002D;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// A foe's line with which it clings to the companion that it faces, laying the held condition on the companion.
constexpr gameid::SKILL_ID clinging_line = 0x10002281;
/// A line that lays the hiding condition on the unit faced, which a blow ends.
constexpr gameid::SKILL_ID hiding_veil = 0x10002280;
constexpr gameid::CONDITION_ID held_condition = 0x24000007;
constexpr gameid::CONDITION_ID hiding_condition = 0x24000019;

class ProvingHoldAndHitConditions : public cellars_fixture_t {
protected:
    ProvingHoldAndHitConditions() : cellars_fixture_t("hold_and_hit_conditions", ground_t::proving) {}
};

// A rat clings to the wisp, so that the wisp holds it under the held condition. Mira's ember call sends the wisp back:
// its held condition is taken off first, the rat is let go, and Cinder comes in the wisp's place.
TEST_F(ProvingHoldAndHitConditions, ACompanionSentBackWhileItHoldsAClingerLetsItGo) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    gameid::UNIT_ID wisp_id = 0;
    std::shared_ptr<battle::unit::unit_t> foe;
    {
        const auto companion = find_race(wisp);
        ASSERT_TRUE(companion) << "the wisp walks with Mira";
        wisp_id = companion->id();
        const std::optional<math::point_t> beside = bare_cell_beside(companion->position());
        ASSERT_TRUE(beside) << "no room beside the wisp";
        foe = add_unit_at(rat, *beside);
        ASSERT_TRUE(foe && foe->position() == *beside);
        foe->dir = battle::logic::direction_of(companion->area_center() - foe->area_center());
        ASSERT_TRUE(resolve_use(*foe, clinging_line));
        game->frames(120);
        ASSERT_TRUE(companion->has_condition(held_condition)) << "the rat clings to the wisp\n" << log_text();
        ASSERT_TRUE(companion->holding() && companion->holding()->held.lock() == foe);
    }

    hand_over_use(ember_call);
    shot("sent_back_holding");
    EXPECT_FALSE(scene().units().contains(wisp_id)) << "the wisp went back";
    EXPECT_TRUE(find_race(cinder)) << "Cinder stands on the floor\n" << log_text();
    EXPECT_FALSE(foe->held_by()) << "nobody holds the rat any more";
    EXPECT_FALSE(foe->has_condition(held_condition));
    EXPECT_THAT(log_text(), testing::HasSubstr("Nothing clings to [80ffff]Wisp[] any more."))
        << "the hold's end is told";
}

// Mira's veil lays the hiding condition on the rat before her; her plain blow then strikes it, and the hit ends the
// hiding while the rat stands.
TEST_F(ProvingHoldAndHitConditions, ABlowEndsTheHidingOfTheFoeThatItStrikes) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t cell = south_of_mira();
    clear_cell(cell);
    const auto foe = add_unit_at(rat, cell);
    ASSERT_TRUE(foe && foe->position() == cell);
    mira()->dir = facing_toward(cell);
    ASSERT_TRUE(resolve_use(*mira(), hiding_veil));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(hiding_condition)) << "the veil hides the rat\n" << log_text();

    const double before = foe->hp();
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(120);
    shot("struck_out_of_hiding");
    ASSERT_LT(foe->hp(), before) << "the blow strikes the rat\n" << log_text();
    ASSERT_GE(foe->hp(), 1.0) << "the rat stands after the blow";
    EXPECT_FALSE(foe->has_condition(hiding_condition)) << "the hit ends the hiding\n" << log_text();
}

} // namespace
} // namespace test
