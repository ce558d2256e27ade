/*
 * Builds lightning bolts, thunder balls and beams, moves time on by hand, and reads back their
 * points, colours and pixels. Spawned effects live in the table of CEffect, which UpdateAll
 * advances and DrawGroup draws. The timed tests begin with a step of 0, so the steps after it add
 * up to the effect's age. A handle turns false once its effect is gone, so it is what the tests
 * ask after the end, not the raw pointer.
 */
#include "effect/beam.h"
#include "effect/lightning.h"
#include "effect/support/effect_fixtures.h"
#include "effect/view.h"

#include <gmock/gmock.h>

namespace test {
namespace {

class Lightning : public effect_view_fixture_t {};

// The zeros for jitter and segments ask for the defaults: a bolt 10 long gets a jitter of 1 and 2
// segments, hence three points.
TEST_F(Lightning, ABoltTakesItsDefaultsFromItsLength) {
    auto* bolt = SpawnLightningVolt({0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 1, 0, 0, 1);
    ASSERT_NE(bolt, nullptr);
    EXPECT_FLOAT_EQ(bolt->jitter, 1);
    EXPECT_EQ(bolt->segments, 2);
    EXPECT_EQ(bolt->lastVisible, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(bolt->period), 0.03f);
    // The curve runs through the control point; the jagged path keeps both ends.
    EXPECT_EQ(bolt->smooth[1], (math::vec3_t{5, 0, 0}));
    EXPECT_EQ(bolt->jagged[0], (math::vec3_t{0, 0, 0}));
    EXPECT_EQ(bolt->jagged[2], (math::vec3_t{10, 0, 0}));
    // The middle point may stray from the curve by no more than the jitter.
    EXPECT_LE(length(bolt->jagged[1] - bolt->smooth[1]), 1);
}

TEST_F(Lightning, SegmentCountsStayWithinTheStrip) {
    // BuildPath writes the corrected count back: 40 falls to 32, 0 and -3 rise to 1, and 7 stays.
    // So many segments have one point more, which makes the index below the far end.
    for (const auto& [asked, built] : {std::pair{40, 32}, {0, 1}, {-3, 1}, {7, 7}}) {
        CEffectThunder bolt({}, {1, 0, 0}, {2, 0, 0}, 1, 0.5f, 0);
        bolt.segments = asked;
        bolt.BuildPath();
        EXPECT_EQ(bolt.segments, built);
        EXPECT_EQ(bolt.jagged[static_cast<std::size_t>(built)], (math::vec3_t{2, 0, 0}));
    }
}

TEST_F(Lightning, AStripWithoutWidthIsNotMade) {
    // NaN is there because every ordered comparison with it is false: a test for width <= 0 would
    // let it through.
    for (const float width : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(SpawnLightningVolt({}, {5, 0, 0}, {10, 0, 0}, width, 0, 0, 1), nullptr);
        EXPECT_EQ(SpawnLightningRun("thunder_00", {}, {5, 0, 0}, {10, 0, 0}, width, 0, 0, 1, 0.25f), nullptr);
    }
    EXPECT_EQ(CEffect::TableSize(), 0u);
}

TEST_F(Lightning, ARunningBoltShowsItsTrail) {
    auto* run = SpawnLightningRun("thunder_00", {}, {5, 0, 0}, {10, 0, 0}, 1, 0, 8, 1, 0.25f);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->taper);
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.5);
    // f = 0.5 x 1.25 = 0.625: points 3 to 5 of 8.
    EXPECT_EQ(run->firstVisible, 3);
    EXPECT_EQ(run->lastVisible, 5);
}

TEST_F(Lightning, AFadingBoltStopsFlickeringNearItsEnd) {
    auto* volt = SpawnLightningVolt({}, {5, 0, 0}, {10, 0, 0}, 1, 0, 0, 1);
    const CEffect::handle_t handle = volt->Handle();
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.85);
    // 0.15 of the life is left, and 0.15 x 255 = 38.25 is cut to 38.
    EXPECT_EQ(volt->color >> 24, 38u);
    EXPECT_EQ(volt->endColor >> 24, 38u);
    EXPECT_EQ(volt->period, 0);
    // A copy, so that the next step can be seen to leave the path alone.
    const auto shape = volt->jagged;
    CEffect::UpdateAll(0.1);
    EXPECT_EQ(volt->jagged, shape);
    // The age is now 1.05, past the lifetime of 1.
    CEffect::UpdateAll(0.1);
    EXPECT_FALSE(handle);
}

TEST_F(Lightning, ABallThrowsThirtyFiveBoltsASecond) {
    const CEffect::handle_t ball = SpawnThunderBall({}, 18, 1, true, 1)->Handle();
    CEffect::UpdateAll(0);
    int frames = 0;
    // The limit of 100 keeps a ball that never ends from hanging the test.
    while (ball && frames < 100) {
        CEffect::UpdateAll(0.1);
        ++frames;
    }
    EXPECT_FALSE(ball);
    std::size_t bolts = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        bolts += dynamic_cast<CLightningVolt*>(CEffect::TableEntry(slot)) ? 1 : 0;
    }
    EXPECT_EQ(bolts, 35u);
    EXPECT_EQ(frames, 6);
}

TEST_F(Lightning, ABoltIsDrawnAlongItsPath) {
    // A jitter of 0.01 keeps the path straight enough to check fixed pixels.
    auto* bolt = SpawnLightningVolt({-5, 0, 0}, {0, 0, 0}, {5, 0, 0}, 1, 0.01f, 4, 10);
    bolt->color = 0xffffffff;
    CEffect::UpdateAll(0);
    clear();
    CEffect::DrawGroup(5, 1);
    keep_screenshot("bolt");
    EXPECT_NE(pixel(32, 32) & 0xffffff, 0u);
    EXPECT_NE(pixel(20, 32) & 0xffffff, 0u);
    EXPECT_EQ(pixel(32, 40), 0xff000000u);
}

class Beams : public effect_view_fixture_t {};

// Of 200 points the first 71 are dropped, so 71 to 199 remain.
TEST_F(Beams, KeepTheirLast129Points) {
    CEffectBeam beam(0xffffffff, false, 0.5f, 1, 0);
    for (int i = 0; i < 200; ++i) {
        beam.PushPoint({static_cast<float>(i), 0, 0});
    }
    EXPECT_EQ(beam.PointCount(), 129);
    EXPECT_EQ(beam.points[0], (math::vec3_t{71, 0, 0}));
    EXPECT_EQ(beam.points[128], (math::vec3_t{199, 0, 0}));
    // One texture length per unit, carried across the dropped points.
    EXPECT_FLOAT_EQ(beam.texcoords[0], 71);
    EXPECT_FLOAT_EQ(beam.texcoords[128], 199);
    // Moves the newest point without adding one; its texture coordinate follows.
    beam.MoveHead({201, 0, 0});
    EXPECT_FLOAT_EQ(beam.texcoords[128], 201);
}

TEST_F(Beams, DrawARibbonOnceThereAreTwoPoints) {
    auto* beam = new CEffectBeam(0xffffffff, false, 2, 10, 0);
    beam->PushPoint({-8, 0, 0});
    CEffectView::Capture();
    beam->Draw();
    EXPECT_EQ(lit_pixels(), 0);
    beam->PushPoint({0, 0, 0});
    beam->PushPoint({8, 0, 0});
    CEffect::UpdateAll(0);
    CEffect::DrawGroup(5, 1);
    keep_screenshot("beam");
    // Full width (6.4 pixels each side) at the new points, none at the expired tail.
    EXPECT_EQ(pixel(32, 32), 0xffffffffu);
    // Five pixels off the middle is inside the 6.4; the check at row 40 is eight off and outside.
    EXPECT_EQ(pixel(32, 37), 0xffffffffu);
    EXPECT_EQ(pixel(57, 36), 0xffffffffu);
    EXPECT_EQ(pixel(32, 40), 0xff000000u);
    EXPECT_EQ(pixel(8, 36), 0xff000000u);
}

TEST_F(Beams, EndOnceEveryPointHasExpired) {
    const CEffect::handle_t beam = (new CEffectBeam(0xffffffff, true, 1, 0.5, 0))->Handle();
    static_cast<CEffectBeam*>(beam.get())->PushPoint({});
    static_cast<CEffectBeam*>(beam.get())->PushPoint({1, 0, 0});
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.3);
    EXPECT_TRUE(beam);
    // Brings the age to 0.6, past the 0.5 that a point lasts.
    CEffect::UpdateAll(0.3);
    CEffect::UpdateAll(0.1);
    EXPECT_FALSE(beam);
}

TEST_F(Beams, AWidthOfNothingDrawsNothing) {
    auto* beam = new CEffectBeam(0xffffffff, false, 0, 10, 0);
    beam->PushPoint({-8, 0, 0});
    beam->PushPoint({8, 0, 0});
    // Dividing a distance by this width would not give a finite number, so the coordinate stays 0.
    EXPECT_FLOAT_EQ(beam->texcoords[1], 0);
    CEffect::UpdateAll(0);
    clear();
    CEffect::DrawGroup(5, 1);
    EXPECT_EQ(lit_pixels(), 0);
}

} // namespace
} // namespace test
