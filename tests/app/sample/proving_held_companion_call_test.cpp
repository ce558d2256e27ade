// A call that replaces a companion who is held: on the proving ground the wisp clings to a rat, and Mira's ember call
// then brings Cinder onto the cell where the wisp was held, once its hold has been settled there.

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
constexpr std::int32_t ember_call = 0x1000002D;
/// The line with which a unit leaps onto the foe that it faces and clings to it, which then holds it.
constexpr std::int32_t clinging_leap = 0x10001980;

class ProvingHeldCompanionCall : public cellars_fixture_t {
protected:
    ProvingHeldCompanionCall() : cellars_fixture_t("held_companion_call", ground_t::proving) {}
};

// The wisp leaps onto a rat beside it and clings there, so that the rat holds it. Mira's ember call sends the wisp
// back and brings Cinder onto the cell where the wisp was held, and the rat holds nobody after it.
TEST_F(ProvingHeldCompanionCall, ACallBringsItsCompanionOntoTheCellWhereTheHeldOneWas) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    gameid::UNIT_ID wisp_id = 0;
    math::point_t held_at{};
    std::shared_ptr<battle::unit::unit_t> foe;
    {
        // Held only here: a unit that the test keeps would stay registered for its kind.
        const auto companion = find_race(wisp);
        ASSERT_TRUE(companion) << "the wisp walks with Mira";
        wisp_id = companion->id();
        const std::optional<math::point_t> beside = bare_cell_beside(companion->position());
        ASSERT_TRUE(beside) << "no room beside the wisp";
        foe = add_unit_at(rat, *beside);
        ASSERT_TRUE(foe && foe->position() == *beside);
        companion->dir = battle::logic::direction_of(foe->area_center() - companion->area_center());
        ASSERT_TRUE(resolve_use(*companion, clinging_leap));
        game->frames(120);
        const auto hold = companion->held_by();
        ASSERT_TRUE(hold) << "the wisp clings to the rat\n" << log_text();
        EXPECT_EQ(hold->holder.lock(), foe);
        held_at = hold->held_position();
    }

    hand_over_use(ember_call);
    shot("called_over_the_hold");
    EXPECT_FALSE(scene().units().contains(wisp_id)) << "the wisp went back";
    const auto newt = find_race(cinder);
    ASSERT_TRUE(newt) << "Cinder stands on the floor\n" << log_text();
    EXPECT_EQ(newt->position(), held_at) << "Cinder comes where the wisp was held";
    EXPECT_FALSE(foe->holding() && foe->holding()->held.lock()) << "the rat holds nobody any more";
    EXPECT_THAT(log_text(), testing::HasSubstr("Wisp steps back, and [80ffff]Cinder[] comes in its place."));
}

} // namespace
} // namespace test
