// Mira's shove on the proving ground's first floor, a weak blow followed by a knockback of two cells, on a rat at its
// last hit point with another rat behind it: the blow fells the first, and the knockback still throws its body back as
// it throws a rat that stands, so that it shoves the rat behind along. FOLGRIN_SHOTS keeps a picture after the shove.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// The proving ground's strike that knocks its target two cells back.
constexpr std::int32_t shove = 0x10000500;

class ProvingFallenShove : public cellars_fixture_t {
protected:
    ProvingFallenShove() : cellars_fixture_t("fallen_shove", ground_t::proving) {}
};

TEST_F(ProvingFallenShove, ARatFelledByTheBlowIsStillKnockedBackAndShovesTheOneBehind) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    // A straight run of open cells below Mira: the two rats, and room for them to go back.
    ASSERT_TRUE(stand_above_open_column(5));
    const math::point_t at = mira()->position();
    const auto front = add_unit_at(rat, {at.x, at.y + 1});
    const auto behind = add_unit_at(rat, {at.x, at.y + 2});
    ASSERT_TRUE(front && behind);
    (void)front->set_hp(1, false);
    mira()->dir = 4;

    ASSERT_TRUE(resolve_use(*mira(), shove));
    game->frames(120);
    shot("after_the_shove");
    EXPECT_LT(front->hp(), 1.0) << "the blow felled the front rat\n" << log_text();
    EXPECT_FALSE(scene().units().contains(front->id()));
    // The rat in the way takes both cells of the push, and the body follows it by one.
    EXPECT_EQ(behind->position(), (math::point_t{at.x, at.y + 4})) << "the body shoved the rat behind it along";
    EXPECT_EQ(front->position(), (math::point_t{at.x, at.y + 2})) << "and followed it";
}

} // namespace
} // namespace test
