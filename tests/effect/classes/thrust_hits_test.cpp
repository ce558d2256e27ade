#include "effect/classes/impact_meshes.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/wind_thrust.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <numbers>

namespace test {
namespace {

using efEffect::CHitThrust3;
using testing::ElementsAre;
using testing::Pair;

class ThrustHits : public effect_recorder_t {};

// The RGB of a mesh's bottom ring.
std::uint32_t bottom_rgb(const CEffectModel& mesh) {
    return mesh.model.Vertices()[mesh.model.segments + 1].diffuse & 0xFFFFFFu;
}

TEST_F(ThrustHits, AThrustOpensTrainsAndFlashesByItsPeriodsAndEndsAtAThirdOfASecond) {
    auto* thrust = new CHitThrust3({0, 0, 0}, {0, 0, 2}, 0, 1);
    EXPECT_TRUE(take_sounds().empty()) << "silent";
    frame(0);
    frame(0.01);
    auto meshes = effects_of<CEffectModel>();
    ASSERT_EQ(meshes.size(), 2u) << "the opening cones at 0.005 s";
    EXPECT_EQ(meshes[0]->initial.pos, (math::vec3_t{0, 0, -4.5f})) << "2.25 directions behind the point";
    EXPECT_EQ(bottom_rgb(*meshes[0]), 0xC83232u) << "the warm tip";
    // 0.11 s: two train cones (every 0.045 s) and three flashes with their ground rings (every 0.035 s).
    frame(0.1);
    EXPECT_EQ(thrust->RingBursts(), 3);
    EXPECT_EQ(quads_of(5).size(), 3u);
    meshes = effects_of<CEffectModel>();
    ASSERT_EQ(meshes.size(), 2u + 2u + 3u);
    // The first train cone, made at 0.11 s of 0.35 s, sits 3 x 0.11 / 0.35 scales along the direction.
    EXPECT_NEAR(meshes[2]->initial.pos.z, 2 * 3 * 0.11f / 0.35f, 1e-5f);
    EXPECT_EQ(bottom_rgb(*meshes[2]), 0xFF6446u) << "the warm train tip";
    // A long last frame makes every flash that fell due in it, past the fourth, and ends the thrust.
    frame(0.3);
    EXPECT_TRUE(effects_of<CHitThrust3>().empty());
    EXPECT_EQ(quads_of(5).size(), 11u);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(ThrustHits, TheCoolTrainTipsAreBlue) {
    new CHitThrust3({0, 0, 0}, {1, 0, 0}, 1, 1);
    frame(0);
    frame(0.05);
    const auto meshes = effects_of<CEffectModel>();
    // The opening cones, a train cone at 0.045 s and a flash at 0.035 s.
    ASSERT_EQ(meshes.size(), 4u);
    EXPECT_EQ(bottom_rgb(*meshes[0]), 0x3232C8u);
    EXPECT_EQ(bottom_rgb(*meshes[2]), 0x1E91FFu);
}

TEST_F(ThrustHits, GlitterIsTwentyFourStreaksInTheColoursRGBOrWhite) {
    for (const auto& [colour, rgb] : {std::pair{0x00000000u, 0xFFFFFFu}, std::pair{0x12345678u, 0x345678u}}) {
        SCOPED_TRACE(colour);
        efEffect::SpawnGlitter({0, 0, 0}, colour, 2);
        const auto streaks = quads_of(5);
        ASSERT_EQ(streaks.size(), 24u);
        for (const CBillboard* streak : streaks) {
            EXPECT_EQ(streak->initial.color & 0xFFFFFFu, rgb);
            EXPECT_GE(streak->initial.color >> 24, 160u);
            EXPECT_LE(streak->initial.color >> 24, 239u);
            EXPECT_LE(streak->age, 0.0);
            EXPECT_GE(streak->age, -0.2);
        }
        CEffect::ClearAll();
    }
}

TEST_F(ThrustHits, AnglesThrustAlongTheGroundAndDelaysHoldTheThrustAndItsSounds) {
    const float pi = std::numbers::pi_v<float>;
    for (const auto& [angle, behind] :
         {std::pair{0.0f, math::vec3_t{0, 0, -2.25f}}, std::pair{pi / 2, math::vec3_t{-2.25f, 0, 0}}}) {
        efEffect::SpawnHitThrust3Angle({0, 0, 0}, 1, angle);
        EXPECT_THAT(take_sounds(), ElementsAre("ef704", "ef044"));
        frame(0);
        frame(0.01);
        const auto cones = effects_of<CEffectModel>();
        ASSERT_EQ(cones.size(), 2u);
        EXPECT_NEAR(cones[0]->initial.pos.x, behind.x, 1e-5f);
        EXPECT_NEAR(cones[0]->initial.pos.z, behind.z, 1e-5f);
        CEffect::ClearAll();
        (void)take_sounds();
    }
    efEffect::SpawnHitThrust3({0, 0, 0}, {0, 0, 1}, 1, 0.3);
    EXPECT_TRUE(take_sounds().empty());
    EXPECT_THAT(waiting_sounds(), ElementsAre(Pair("ef704", 0.3), Pair("ef044", 0.3)));
    EXPECT_DOUBLE_EQ(effects_of<CHitThrust3>()[0]->elapsed, -0.3);
}

TEST_F(ThrustHits, RingedAndThunderThrustsAreCoolWithRingsAndGlitter) {
    efEffect::SpawnThunderThrust({0, 0, 0}, 2, 0);
    EXPECT_THAT(take_sounds(), testing::IsSupersetOf({"ef704", "ef933", "ef061", "ef806"}));
    EXPECT_EQ(effects_of<CHitThrust3>().size(), 1u);
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(ThrustHits, ThePiercingWindThrustFiresGlitterBesideItsCoolThrust) {
    efEffect::SpawnShingaryusen({0, 0, 0}, 0);
    // The cool thrust is the blue mesh thrust of the impact meshes, which sounds for itself.
    EXPECT_EQ(effects_of<efEffect::CHitThrust2>().size(), 1u);
    EXPECT_THAT(take_sounds(), testing::IsSupersetOf({"ef704", "ef933"}));
    std::size_t glitter = 0;
    for (const CBillboard* quad : quads_of(5)) {
        glitter += (quad->initial.color & 0xFFFFFFu) == 0xFFFFFFu && quad->initial.color >> 24 >= 160 ? 1 : 0;
    }
    EXPECT_GE(glitter, 24u);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
