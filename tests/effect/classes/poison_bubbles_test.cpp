/*
 * Checks the poison bubbles, the flare marker, the blood burst and the ice thrust. The bubble
 * tests look first at the rotation that carries the spread plane onto the travel direction, then
 * at what is released over time. The flare is updated by hand because it is not registered, while
 * the burst and the thrust are read right after their spawn. Sounds are taken straight after
 * construction, before a second effect can add its own.
 */
#include "effect/classes/impact_meshes.h"
#include "effect/classes/poison_bubbles.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CBubblePoison;
using efEffect::CFlareBurst;
using testing::ElementsAre;

class PoisonBubbles : public effect_recorder_t {};

// Applies the effect's rotation to a vector as a direction, so a translation in the matrix would
// have no influence.
math::vec3_t turned(const CBubblePoison& bubbles, math::vec3_t v) {
    return math::transform_normal(v, bubbles.ToDirection());
}

TEST_F(PoisonBubbles, TheSpreadPlaneIsTurnedOntoTheDirection) {
    const CBubblePoison up({0, 0, 0}, {0, 1, 0}, 0xC832C832, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef807z", "ef703", "ef061"));
    EXPECT_NEAR(turned(up, {1, 0, 0}).x, 1, 1e-6f) << "straight up: no turn";
    const CBubblePoison down({0, 0, 0}, {0, -1, 0}, 0xC832C832, 1);
    // Straight down turns by pi about -x: the same plane, mirrored.
    EXPECT_NEAR(turned(down, {0, 0, 1}).z, -1, 1e-6f);
    EXPECT_NEAR(turned(down, {1, 0, 0}).x, 1, 1e-6f);
    // The turn takes +y onto the direction, so for a direction of +x the up vector must come out
    // as +x.
    const CBubblePoison side({0, 0, 0}, {1, 0, 0}, 0xC832C832, 1);
    EXPECT_NEAR(turned(side, {0, 1, 0}).x, 1, 1e-6f);
    // A direction longer than 1 gives |up x dir| above 1: the sine is clamped, so the turn is a quarter, not NaN.
    const CBubblePoison long_one({0, 0, 0}, {2, 0, 0}, 0xC832C832, 1);
    const math::vec3_t t = turned(long_one, {0, 1, 0});
    EXPECT_FALSE(std::isnan(t.x));
    EXPECT_NEAR(t.x, 1, 1e-6f);
}

TEST_F(PoisonBubbles, AQuarterSecondFrameReleasesTwentyBubblesAndTheyStopAfterASecond) {
    new CBubblePoison({0, 0, 0}, {0, 1, 0}, 0xC832C832, 2);
    frame(0);
    frame(0.25);
    const auto bubbles = billboards_of<CBBSprite>(2);
    // 20 bubbles in 0.25 s is a rate of 80 a second.
    ASSERT_EQ(bubbles.size(), 20u);
    for (const CBBSprite* bubble : bubbles) {
        EXPECT_EQ(bubble->anim.columns, 2u);
        // Along the direction by 0.8 to 1.2 of the scale, spread up to 0.6 of that sideways.
        EXPECT_GE(bubble->animPos.a.y, 1.6f - 1e-5f);
        EXPECT_LE(bubble->animPos.a.y, 2.4f + 1e-5f);
    }
    // The total is now 1 s, which ends the emitter.
    frame(0.75);
    EXPECT_TRUE(effects_of<CBubblePoison>().empty());
}

TEST_F(PoisonBubbles, AFlareMarkerDrawsNothingAndReportsItsShiftedRectangleWhileItLives) {
    auto flare = std::make_unique<CFlareBurst>(math::vec3_t{0, 0, 0}, 0.6, -0.1, 1.0f, 1.0f);
    EXPECT_FALSE(flare->IsRegistered());
    std::vector<math::rectf_t> rects;
    flare->AppendRects(rects);
    ASSERT_EQ(rects.size(), 1u);
    // 1.4 by 1.2 half extents, the anchor 0.6 of a half width to the left.
    EXPECT_NEAR(rects[0].left, -(1 - 0.6f) * 1.4f, 1e-5f);
    EXPECT_NEAR(rects[0].right, (1 + 0.6f) * 1.4f, 1e-5f);
    // From -0.1 this update leads to 0.4 of the 0.6 s, so the marker lives; the next 0.2 s brings
    // it to the end and Update returns false.
    EXPECT_TRUE(flare->Update(0.5));
    EXPECT_FALSE(flare->Update(0.2)) << "it ends with its marker";
}

TEST_F(PoisonBubbles, BloodBurstsAreTwentyFourSplashesRoundALargeOne) {
    efEffect::SpawnBloodBurst({0, 0, 0}, 3);
    EXPECT_THAT(take_sounds(), ElementsAre("ef098", "sb022", "sb023"));
    const auto splashes = billboards_of<CBBSprite>(2);
    ASSERT_EQ(splashes.size(), 25u);
    EXPECT_DOUBLE_EQ(splashes[0]->age, -0.28);
    // The splashes start 0.02 s apart after a common wait of 0.28 s, so the last of the 24 waits
    // 0.74 s.
    EXPECT_DOUBLE_EQ(splashes[23]->age, -(0.28 + 0.02 * 23));
    // Index 24 is the large splash, created after the ring of 24 that fills indices 0 to 23.
    EXPECT_FLOAT_EQ(splashes[24]->initial.size.x, 2.8f);
    EXPECT_EQ(splashes[24]->anim.mode, 2) << "holds its last frame";
    efEffect::SpawnBloodSprite({0, 0, 0}, 3);
    EXPECT_THAT(take_sounds(), ElementsAre("se089"));
}

TEST_F(PoisonBubbles, AnIceThrustIsACoolThrustOfHalfTheScaleAlongTheHeading) {
    EffectParam param;
    // The record's rotation is read as a heading vector here, and comes back unchanged as the
    // direction.
    param.rotation = {-1, 0, 0};
    param.scale = {4, 4, 4};
    efEffect::CHitThrust2* thrust = efEffect::SpawnIceThrust(param);
    ASSERT_NE(thrust, nullptr);
    EXPECT_TRUE(thrust->Cool());
    // Half of the record's scale of 4.
    EXPECT_EQ(thrust->Scale(), 2.0f);
    EXPECT_EQ(thrust->Direction(), (math::vec3_t{-1, 0, 0}));
    EXPECT_THAT(take_sounds(), ElementsAre("ef703", "ef095", "ef061", "sb006", "ef704", "ef933"));
    // Twelve shards and the 24 sparks of the fan.
    EXPECT_EQ(billboards_of<CBillboard>(5).size(), 12u + 24u);
}

} // namespace
} // namespace test
