/*
 * Checks spinning hits, wind quads, ball bursts and ground cones by the models and billboards they
 * create. The rotating hit is the one effect here that is run through frames, since its swirls
 * appear over time; the others are read straight after the spawn call. Parts are picked out by
 * class or by lifetime, so a changed lifetime also changes which parts a test sees. Several checks
 * rely on the order of creation.
 */
#include "effect/classes/spinning_hits.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CRotateHit;
using testing::ElementsAre;

class SpinningHits : public effect_recorder_t {};

TEST_F(SpinningHits, TwoBandsTurnOppositeWaysWhileTwelveSwirlsAppear) {
    new CRotateHit({0, 0, 0}, 0xC8C83232, 0.3, 10);
    const std::vector<CEffectModel*> bands = effects_of<CEffectModel>();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0]->animAngle.a, -bands[1]->animAngle.a);
    EXPECT_FLOAT_EQ(bands[0]->animAngle.a, 0.9424779f);
    EXPECT_EQ(bands[0]->initial.colorA >> 24, 255u);
    EXPECT_EQ(bands[0]->initial.colorB >> 24, 50u);
    EXPECT_EQ(bands[0]->animScale.a, (math::vec3_t{14, 1.5f, 14}));
    frame(0);
    // 0.3125 s is past the 0.3 s life, so the hit ends in the same frame that makes its swirls,
    // and the swirls outlive it. 0.3125 / 0.025 = 12.5 lies between two marks, so rounding cannot
    // change the count.
    frame(0.3125);
    EXPECT_TRUE(effects_of<CRotateHit>().empty()) << "its time is up";
    const auto swirls = billboards_of<CPrimitive>(5);
    ASSERT_EQ(swirls.size(), 12u) << "one a 0.025 s, all in the one long frame";
    for (const CPrimitive* swirl : swirls) {
        EXPECT_EQ(swirl->initial.pos, (math::vec3_t{0, 1, 0}));
        EXPECT_TRUE(swirl->useNormal);
        EXPECT_EQ(swirl->initial.color & 0x00FFFFFFu, 0xFFFFFFu);
        EXPECT_GE(swirl->initial.color >> 24, 100u);
        EXPECT_LT(swirl->initial.color >> 24, 150u);
        EXPECT_GE(swirl->animSize.a.x, 8.0f);
        EXPECT_LE(swirl->animSize.a.x, 17.0f);
    }
}

TEST_F(SpinningHits, WindQuadsLieFlatUnlessGivenANormal) {
    const math::vec3_t up{0, 1, 0};
    CPrimitive* flat = efEffect::SpawnWindQuad(0.5f, 0x64FFFFFF, nullptr, 0.4, {0, 0, 0}, 1, 3);
    CPrimitive* turned = efEffect::SpawnWindQuad(0.5f, 0x64FFFFFF, &up, 0.4, {0, 0, 0}, 1, 3);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(turned, nullptr);
    // A null normal leaves useNormal off; a given one turns it on, even when it points straight
    // up.
    EXPECT_FALSE(flat->useNormal);
    EXPECT_TRUE(turned->useNormal);
    EXPECT_EQ(flat->animSize.a, (math::vec2_t{3, 3}));
}

TEST_F(SpinningHits, TheColourFlagOfABurstCountsOnlyItsLowByte) {
    struct case_t {
        std::int32_t flag;
        std::uint32_t colour;
    };
    // 0x100 is not zero, but its low byte is, so it must give the same colour as 0. A test of the
    // whole integer would give it the colour of 1.
    for (const auto& [flag, colour] : {case_t{1, 0xC8C86432}, case_t{0x100, 0xC86464C8}, case_t{0, 0xC86464C8}}) {
        efEffect::SpawnSpinHitBurst({0, 0, 0}, flag);
        EXPECT_THAT(take_sounds(), ElementsAre("ef060", "ef061", "ef073", "ef810"));
        const std::vector<CRotateHit*> hits = effects_of<CRotateHit>();
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0]->Colour(), colour) << flag;
        EXPECT_EQ(hits[0]->Size(), 12.0f);
        // Without this the next case would find two hits and fail its count.
        CEffect::ClearAll();
    }
}

TEST_F(SpinningHits, ABallBurstIsAGlowADiscARingAndEightSparksFromItsStartAge) {
    efEffect::SpawnBallBurst2({1, 0, 0}, false, 3, 6, 1, 0.3, -0.1);
    // The lifetime of 0.3 s passed to the spawn call selects the parts. They come in order: glow,
    // disc, ring, then the eight sparks, 3 + 8 = 11.
    const std::vector<CBillboard*> made = billboards_living(5, 0.3);
    ASSERT_EQ(made.size(), 11u);
    for (const CBillboard* b : made) {
        // The start age is passed with its sign, so -0.1 means a wait of 0.1 s.
        EXPECT_EQ(b->age, -0.1);
        EXPECT_FALSE(b->depthTest);
    }
    EXPECT_EQ(made[0]->initial.color, 0xC8C86432u);
    EXPECT_EQ(made[0]->animSize.a, (math::vec2_t{6, 6}));
    EXPECT_NE(dynamic_cast<CPrimitive*>(made[1]), nullptr) << "the disc lies on the ground";
    EXPECT_EQ(made[2]->animSize.a, (math::vec2_t{12, 12})) << "the ring is twice as wide";
}

TEST_F(SpinningHits, ConesShootAlongTheGroundAngleOneAfterAnother) {
    efEffect::SpawnSpinHitCones({0, 0, 0}, 0);
    EXPECT_THAT(take_sounds(), ElementsAre("ef073", "ef810", "ef703", "ef044"));
    std::vector<double> ages;
    for (const CEffectModel* mesh : effects_of<CEffectModel>()) {
        // The lifetime singles out the cones from any other mesh. If none matched, the checks in
        // this block would not run, but the list of four ages below would then fail.
        if (mesh->lifetime == 0.3) {
            EXPECT_EQ(mesh->initial.pos, (math::vec3_t{0, 0, 6}));
            EXPECT_EQ(mesh->animPos.a, (math::vec3_t{0, 0, 18}));
            ages.push_back(mesh->elapsed);
        }
    }
    EXPECT_THAT(ages, ElementsAre(0.0, -0.08, -0.16, testing::DoubleNear(-0.24, 1e-12)));
}

} // namespace
} // namespace test
