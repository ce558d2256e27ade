/*
 * Checks the small pieces that hits are built from: colour tables, glows, balls, streaks, rings
 * and flashes, and the element hit that combines them. Each spawn function fills the batch at
 * once, and the tests read the billboards by their place in it, so the order in which a function
 * makes its parts matters. A negative age means a part is still waiting to start. Stepped frames
 * then check motion, colour and delayed sounds.
 */
#include "effect/billboard.h"
#include "effect/classes/hit_sparks.h"
#include "effect/color.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HitSparks : public effect_recorder_t {
protected:
    // The order of the batch is kept by the tests below, which take parts by index.
    static std::vector<const CBillboard*> live() { return live_billboards(5); }
};

TEST(ElementColours, UnknownKindsTakeTheLastColumn) {
    EXPECT_EQ(efEffect::ElementHitColor(2), 0xC86464C8u);
    EXPECT_EQ(efEffect::ElementGlowColor(5), 0xC86496u);
    EXPECT_EQ(efEffect::ElementGlowEndColor(6), 0xC86432u);
    // These values lie on both sides of the kinds 1 to 6, negative and far too large ones
    // included, and none may read outside the table.
    for (const std::int32_t kind : {0, 7, -1, 1000}) {
        EXPECT_EQ(efEffect::ElementHitColor(kind), 0xC8C86432u);
        EXPECT_EQ(efEffect::ElementGlowColor(kind), 0xC86432u);
        EXPECT_EQ(efEffect::ElementGlowEndColor(kind), 0xC85032u);
    }
}

TEST_F(HitSparks, AGlowRunsStraightToItsEndColourInThreeLayers) {
    // The colours are passed with no alpha; each layer brings its own, 0xC8, 0x64 and 0xF0.
    efEffect::SpawnGlow({0, 0, 0}, 0x00C86432, 2, 0x00C83232, 0.2, 0);
    const std::vector<const CBillboard*> layers = live();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->initial.color, 0xC8C86432u);
    EXPECT_EQ(layers[1]->initial.color, 0x64C86432u);
    EXPECT_EQ(layers[2]->initial.color, 0xF0C86432u);
    EXPECT_EQ(layers[1]->initial.size, (math::vec2_t{2.8f, 2.8f}));
    EXPECT_EQ(layers[1]->initial.rotation, 0.1f);
    frame(0);
    frame(0.1);
    // Half way: green from 0x64 to 0x32 is 0x4B, alpha half of 0xC8.
    EXPECT_EQ((layers[0]->current.color >> 8) & 0xff, 0x4Bu);
    // The tolerance of one step allows for rounding to a whole alpha value.
    EXPECT_NEAR(static_cast<double>(layers[0]->current.color >> 24), 100, 1);
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(HitSparks, SprayedBallsBurstOutThenSinkSteadily) {
    efEffect::SpawnBallSpray({0, 0, 0}, 0xC8C86432, 1, 0);
    const std::vector<const CBillboard*> all = live();
    ASSERT_EQ(all.size(), 19u) << "16 balls and the three layers of the glow";
    const CBillboard* ball = all[0];
    EXPECT_EQ(ball->animPos.b, (math::vec3_t{0, -20, 0}));
    frame(0);
    frame(0.25);
    // Velocity x sqrt(age) and a fall of 10 x age.
    EXPECT_NEAR(ball->current.pos.y, ball->animPos.a.y * 0.5f - 2.5f, 1e-4f);
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(HitSparks, DriftingBallsFallHarderForLargerHits) {
    struct case_t {
        float scale;
        float pull;
    };
    // The pull is already at its limit at a scale of 4, so 6 gives the same 33.
    for (const auto& [scale, pull] : {case_t{1, 3}, case_t{4, 33}, case_t{6, 33}}) {
        efEffect::SpawnBallDrift({0, 0, 0}, 0xC8C86432, scale);
        const std::vector<const CBillboard*> balls = live();
        ASSERT_EQ(balls.size(), 16u);
        EXPECT_FLOAT_EQ(balls[0]->animPos.b.y, -pull) << scale;
        // Removes this scale's balls, or the next round would find more than 16.
        CEffect::ClearAll();
    }
}

TEST_F(HitSparks, StreaksLastByTheirTimeScaleAndLieAlongTheirPath) {
    // Six streaks are made first and twelve sparks after them, which is why the loop below splits
    // at index 6.
    efEffect::SpawnHitStreaks({0, 0, 0}, 0xF0C83232, 1, 6, 0.5f, 2.0, 0);
    efEffect::SpawnHitSparks({0, 0, 0}, 0xC8C86432, 0.1f, 1, 1.0, 0.2);
    const std::vector<const CBillboard*> all = live();
    ASSERT_EQ(all.size(), 18u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The static_cast checks nothing at run time; it holds only while both functions make
        // CPrimitive objects.
        const auto* streak = static_cast<const CPrimitive*>(all[i]);
        EXPECT_TRUE(streak->useNormal && streak->faceAxis);
        if (i < 6) {
            // The base life is 0.35 s: a time scale of 2.0 gives 0.7 here, and 1.0 leaves the
            // sparks at 0.35.
            EXPECT_DOUBLE_EQ(streak->lifetime, 0.7);
            EXPECT_LE(streak->age, 0.0);
            EXPECT_GE(streak->age, -0.1);
            // In the ground plane, and its end width a third of its start.
            EXPECT_EQ(streak->normal.y, 0.0f);
            EXPECT_NEAR(streak->animSize.a.x * 3, streak->initial.size.x, 1e-5f);
        } else {
            EXPECT_DOUBLE_EQ(streak->lifetime, 0.35);
            // The sparks wait for the 0.2 s passed in, plus up to 0.05 s of spread.
            EXPECT_LE(streak->age, -0.2);
            EXPECT_GE(streak->age, -0.25);
        }
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(HitSparks, RingsComeInPairsFiveHundredthsApart) {
    efEffect::SpawnHitRings({0, 0, 0}, 0xF0C85032, 1, 3, 1.0f, 0.1);
    std::vector<double> ages;
    for (const CBillboard* b : live()) {
        // Only the rings live 0.3 s, so the lifetime picks them out from whatever else the
        // function makes.
        if (b->lifetime == 0.3) {
            ages.push_back(b->age);
            EXPECT_EQ(b->initial.color, 0x78C85032u) << "half the alpha";
        }
    }
    using testing::DoubleNear;
    // The three starts come twice in a row: delay 0.1 plus 0, 0.05 and 0.10 s. The two rings of a
    // pair therefore start together but lie three places apart.
    EXPECT_THAT(ages, ElementsAre(DoubleNear(-0.1, 1e-12), DoubleNear(-0.15, 1e-12), DoubleNear(-0.2, 1e-12),
                                  DoubleNear(-0.1, 1e-12), DoubleNear(-0.15, 1e-12), DoubleNear(-0.2, 1e-12)));
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(HitSparks, ACrossFlashShrinksOntoThePointWithItsSounds) {
    efEffect::SpawnTripleCrossFlash({0, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef014", "ef044", "ef109b"));
    const std::vector<const CBillboard*> flashes = live();
    ASSERT_EQ(flashes.size(), 3u);
    // The last flash starts 0.2 s late, and its sound has to wait with it.
    EXPECT_EQ(flashes[2]->age, -0.2);
    frame(0);
    // The clock runs through 0.06, 0.12 and 0.22 s: the first step is too early for a further
    // sound, and each of the next two brings one.
    EXPECT_THAT(frame(0.06).sounds, IsEmpty());
    EXPECT_THAT(frame(0.06).sounds, ElementsAre("ef044"));
    EXPECT_THAT(frame(0.1).sounds, ElementsAre("ef044"));
    frame(0.15);
    // Past 0.3 of its life the first has shrunk from 12 to 2.
    EXPECT_NEAR(flashes[0]->current.size.x, 2.0f, 1e-4f);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(HitSparks, AnElementHitTakesItsKindFromTheFirstValue) {
    EffectParam param;
    param.position = {0, 0, 0};
    param.scale = {4, 4, 4};
    // The fraction is dropped, so 2.7 means kind 2 and not 3.
    param.set_first(2.7f);
    efEffect::SpawnElementHit(param);
    EXPECT_THAT(take_sounds(), ElementsAre("sb000"));
    const std::vector<const CBillboard*> all = live();
    ASSERT_EQ(all.size(), 19u);
    EXPECT_EQ(all[0]->initial.color, 0xC86464C8u) << "kind 2";
    // The 16 balls take the indexes 0 to 15, so 16 is the first layer of the glow, with that
    // layer's alpha of 0xC8.
    EXPECT_EQ(all[16]->initial.color, 0xC86464C8u) << "the glow from 0x6464C8";
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
