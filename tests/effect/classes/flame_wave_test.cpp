/*
 * Checks the wave effect by its meshes, which are a cone and then pairs of waves, and by its
 * billboards in group 5. The first two tests build CAzusaSkill7 directly and step time to see how
 * many rounds come due and where they stand. The last goes through SpawnAzusaSkill7 and reads the
 * trail without stepping a frame, since all of it is made at the call with staggered negative
 * ages.
 */
#include "effect/billboard.h"
#include "effect/classes/flame_wave.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CAzusaSkill7;
using testing::ElementsAre;

class FlameWave : public effect_recorder_t {
protected:
    // Find gives null while the group has no batcher, which counts here as no streaks.
    static std::size_t streaks() {
        const CVertexMgr* batcher = CVertexMgr::Find(5);
        return batcher != nullptr ? batcher->BillboardCount() : 0;
    }
};

TEST_F(FlameWave, OpensWithAConeAndEndsWithItsTenthPairOfWaves) {
    auto* wave = new CAzusaSkill7({0, 0, 0}, {0, 0, 1}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef073", "ef044", "ef082", "ef703", "ef810", "ef933"));
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u);
    frame(0);
    frame(0.05);
    // Five streaks of 0.01 s and two rounds of 0.02 s in the first 0.05 s.
    EXPECT_EQ(streaks(), 5u);
    EXPECT_EQ(wave->waves_sent(), 2);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u + 4u);
    // The age reaches 0.3 s, enough for fifteen rounds of 0.02 s, but the tenth at 0.2 s is the
    // last: 10 x 2 = 20 waves beside the cone.
    frame(0.25);
    EXPECT_TRUE(effects_of<CAzusaSkill7>().empty());
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u + 20u) << "later rounds of the long frame are not made";
}

TEST_F(FlameWave, WavesMarchAlongTheHeadingATenthOfTheScaleApart) {
    new CAzusaSkill7({0, 0, 0}, {1, 0, 0}, 10);
    frame(0);
    frame(0.04);
    const std::vector<CEffectModel*> meshes = effects_of<CEffectModel>();
    // Mesh 0 is the cone, 1 and 2 are pair 0, and 3 and 4 are pair 1. At scale 10, pair 0 stands
    // at 2 x 10 / 10 = 2 and starts at 2 + 0.4 x 10 = 6.
    ASSERT_EQ(meshes.size(), 5u);
    // Pair k stands at (k + 2) s / 10 along the heading and comes in from 0.4 s further.
    EXPECT_FLOAT_EQ(meshes[1]->animPos.a.x, 2.0f);
    EXPECT_FLOAT_EQ(meshes[1]->initial.pos.x, 6.0f);
    EXPECT_FLOAT_EQ(meshes[3]->animPos.a.x, 3.0f);
    EXPECT_TRUE(meshes[1]->alignToAxis);
    EXPECT_EQ(meshes[1]->axis, (math::vec3_t{1, 0, 0}));
    EXPECT_EQ(meshes[1]->initial.colorB >> 24, 150u);
    EXPECT_EQ(meshes[1]->initial.colorA >> 24, 0u);
}

TEST_F(FlameWave, TheTrailRunsAlongTheHeadingAndAScaleOfZeroIsSix) {
    struct case_t {
        float heading;
        math::vec3_t along;
    };
    for (const auto& [heading, along] : {case_t{0, {0, 0, 1}}, case_t{std::numbers::pi_v<float> / 2, {1, 0, 0}}}) {
        efEffect::SpawnAzusaSkill7({0, 0, 0}, heading, 0, false);
        const std::vector<CAzusaSkill7*> waves = effects_of<CAzusaSkill7>();
        ASSERT_EQ(waves.size(), 1u);
        // Two rings and a wide one, then 256 sparks within 1.7 scales of the line 5 scales long.
        const auto& made = CVertexMgr::Find(5)->Billboards();
        ASSERT_EQ(made.size(), 3u + 256u);
        EXPECT_FLOAT_EQ(made[2]->animSize.a.x, 36.0f);
        const math::vec3_t last = made[258]->initial.pos;
        EXPECT_NEAR(dot(last, along), 30.0f * 255 / 256, 10.2f);
        EXPECT_LE(made[258]->age, -0.2 * 255 / 256 + 1e-9);
        // The next case indexes the billboards from 0 and expects a single wave, so nothing of
        // this one may stay alive.
        CEffect::ClearAll();
        (void)take_sounds();
    }
}

} // namespace
} // namespace test
