/*
 * Checks the basic spawn functions for billboards, flat or turned primitives, and mesh rings. The
 * tests keep the returned pointers and read the current size, colour and scale from them after
 * stepping time. Growth follows a root of the elapsed share of the lifetime, while the fade starts
 * late and multiplies the alpha that was passed in. The pointers are read only while their
 * particles are still alive.
 */
#include "effect/billboard.h"
#include "effect/classes/particles.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

class BasicParticles : public effect_recorder_t {
protected:
    // Colours are packed with alpha in the top byte, so a shift by 24 leaves a value from 0 to
    // 255.
    static std::uint32_t alpha_of(const CBillboard& billboard) { return billboard.current.color >> 24; }
};

TEST_F(BasicParticles, BillboardsGrowByTheirCurveAndFadeOverTheLastThirtyPercent) {
    CBillboard* plain = efEffect::SpawnBillboard(u"circle_11", 0.4, {0, 0, 0}, 8, 0xFF808080, 5);
    CBillboard* grow = efEffect::SpawnBillboardGrow(u"circle_11", 0.4, {0, 0, 0}, 8, 0x80808080, 5);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(grow, nullptr);
    EXPECT_FALSE(plain->depthTest);
    EXPECT_EQ(plain->group, 5);
    frame(0);
    // A quarter of the 0.4 s life has passed, which gives the roots simple values: 0.5 for the
    // plain curve and about 0.707 for the growing one.
    frame(0.1);
    // 8 x sqrt(0.25) and 8 x 0.25^(1/4).
    EXPECT_NEAR(plain->current.size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(grow->current.size.x, 5.657f, 1e-3f);
    // The fade scales the given alpha: 0x80 starts at 128.
    EXPECT_EQ(alpha_of(*plain), 255u);
    EXPECT_EQ(alpha_of(*grow), 128u);
    // The age is now 0.27 s, just short of 70 % of 0.4 s, where the fade sets in.
    frame(0.17);
    EXPECT_EQ(alpha_of(*plain), 255u) << "opaque until 0.28 s";
    frame(0.07);
    // At 0.34 s: (1 - 0.85) / 0.3 = one half.
    EXPECT_NEAR(static_cast<double>(alpha_of(*plain)), 127.5, 1.0);
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(BasicParticles, ADelayedBillboardLivesItsWholeLifetimeLater) {
    CBillboard* late = efEffect::SpawnBillboard(u"circle_04", 0.4, {0, 0, 0}, 8, 0xFFFFFFFF, 5);
    // A negative age is the delay: time must first bring it up to 0, and the lifetime counts from
    // there.
    late->age = -0.1;
    frame(0);
    frame(0.1);
    EXPECT_NEAR(late->age, 0.0, 1e-12);
    frame(0.35);
    EXPECT_EQ(billboards(5), 1u) << "0.35 s of its 0.4 s have passed";
    // The age would reach 0.45 s here, beyond the 0.4 s lifetime, although 0.55 s have passed
    // since the spawn.
    frame(0.1);
    EXPECT_EQ(billboards(5), 0u);
}

TEST_F(BasicParticles, PrimitivesLieFlatOrTurnOntoTheirNormal) {
    // The vector has length 1, as 0.36 + 0.64 = 1, and the primitive is expected to keep it
    // unchanged.
    const math::vec3_t up_right{0.6f, 0.8f, 0};
    CPrimitive* flat = efEffect::SpawnPrimitive(u"circle_11", 0.4, {0, 0, 0}, 2, 0xFFFFFFFF, nullptr);
    CPrimitive* turned = efEffect::SpawnPrimitive(u"circle_11", 0.4, {0, 0, 0}, 2, 0xFFFFFFFF, &up_right);
    CPrimitive* ground = efEffect::SpawnPrimitiveFlat(u"circle_11", 0.4, {0, 0, 0}, 2, 0xFFFFFFFF, 2);
    for (CPrimitive* quad : {flat, turned, ground}) {
        ASSERT_NE(quad, nullptr);
        EXPECT_TRUE(quad->depthTest);
        EXPECT_FALSE(quad->faceAxis);
    }
    EXPECT_EQ(flat->group, 5);
    // Without a normal the quad still holds straight up as its value; useNormal is what tells it
    // from a turned one.
    EXPECT_FALSE(flat->useNormal);
    EXPECT_EQ(flat->normal, (math::vec3_t{0, 1, 0}));
    EXPECT_TRUE(turned->useNormal);
    EXPECT_EQ(turned->normal, up_right);
    EXPECT_EQ(ground->group, 2);
    EXPECT_FALSE(ground->useNormal);
}

TEST_F(BasicParticles, MeshRingsWidenByASquareRoot) {
    CEffectModel* facing = efEffect::SpawnMeshRing({0, 0, 0}, 0x506464C8, 10, 0x6432C832, 1, 0.4);
    CEffectModel* lying = efEffect::SpawnMeshRing2({0, 0, 0}, 0x506464C8, 10, 0x6432C832, 1, 0.4);
    ASSERT_NE(facing, nullptr);
    ASSERT_NE(lying, nullptr);
    // The two rings take the same arguments and differ in placement: one faces the camera and
    // ignores depth, the other lies in the scene and is depth tested.
    EXPECT_TRUE(facing->faceCamera);
    EXPECT_FALSE(facing->depthTest);
    EXPECT_FALSE(lying->faceCamera);
    EXPECT_TRUE(lying->depthTest);
    EXPECT_EQ(facing->uv, (math::vec4_t{0, 0, 8, 1}));
    EXPECT_EQ(facing->model.segments, 32u);
    frame(0);
    frame(0.2);
    // Outer radius size x sqrt(1/2) at half its life, height squashed to 0.
    EXPECT_NEAR(facing->scale.x, 7.071f, 1e-3f);
    EXPECT_EQ(facing->scale.y, 0.0f);
    EXPECT_TRUE(run_to_end(1));
}

} // namespace
} // namespace test
