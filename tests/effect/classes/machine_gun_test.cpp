/*
 * Checks a gun shot built directly and one built from an effect record. The first test makes the
 * shot, reads the sounds and the ball its constructor left behind, then enters it in the table so
 * that frames can advance and end it. The second reads the shot straight after the spawn, without
 * running a frame.
 */
#include "effect/billboard.h"
#include "effect/classes/machine_gun.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CMachineGun;
using testing::ElementsAre;

class MachineGun : public effect_recorder_t {};

TEST_F(MachineGun, AShotCarriesItsBallAlongTheLengthAndReportsHalfItsBeam) {
    held_effect_t held = held_effect_t::owned(std::make_unique<CMachineGun>(math::vec3_t{5, 0, 0}, 10, 0.25, 0, -1, 2));
    auto* shot = static_cast<CMachineGun*>(held.get());
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->IsRegistered()) << "made outside the table";
    EXPECT_THAT(take_sounds(), ElementsAre("ef044"));
    const auto balls = quads_of(5);
    ASSERT_EQ(balls.size(), 1u);
    // The ball's target is an absolute position: the shot starts at x = 5 and runs 10 units the
    // other way, 5 - 10 = -5.
    EXPECT_EQ(balls[0]->animPos.a, (math::vec3_t{-5, 0, 0})) << "10 units towards -x";
    held.enter_table();
    frame(0);
    frame(0.1);
    const math::rectf_t beam = shot->Beam()->ScreenRect();
    std::vector<math::rectf_t> rects;
    shot->AppendRects(rects);
    ASSERT_EQ(rects.size(), 1u);
    // The reported rectangle drops a fifth of the beam's height at top and bottom, leaving the
    // middle 60 %.
    const float h = beam.bottom - beam.top;
    EXPECT_FLOAT_EQ(rects[0].top, beam.top + 0.2f * h);
    EXPECT_FLOAT_EQ(rects[0].bottom, beam.bottom - 0.2f * h);
    // Fired towards -x, it keeps the right half.
    EXPECT_FLOAT_EQ(rects[0].left, beam.left + (beam.right - beam.left) / 2);
    EXPECT_FLOAT_EQ(rects[0].right, beam.right);
    // The frames now add up to 0.3 s, past the 0.25 s given to the constructor, so the holder must
    // give back null.
    frame(0.2);
    EXPECT_TRUE(held.ended());
    EXPECT_EQ(held.get(), nullptr);
}

TEST_F(MachineGun, TheShotOfARecordIsHandedBackWithItsMuzzleFlash) {
    EffectParam param;
    param.position = {0, 1, 0};
    param.scale = {2, 2, 2};
    param.rotation.x = 1;
    param.set_first(6);
    param.start_time = -0.1;
    std::unique_ptr<CMachineGun> shot = efEffect::SpawnMachineGunShot(param);
    ASSERT_NE(shot, nullptr);
    EXPECT_DOUBLE_EQ(shot->elapsed, -0.1);
    EXPECT_FLOAT_EQ(shot->Beam()->initial.size.y, 0.5f);
    EXPECT_EQ(shot->Beam()->initial.pivot, (math::vec2_t{-1, 0}));
    // Two flashes, five skill sparks and the glow, with the shot's ball.
    EXPECT_EQ(quads_of(5).size(), 9u);
    // The ball comes last in the group, so back() finds it; its target is the record's x of 0 plus
    // the length 6, at the record's height 1.
    EXPECT_EQ(quads_of(5).back()->animPos.a, (math::vec3_t{6, 1, 0}));
}

} // namespace
} // namespace test
