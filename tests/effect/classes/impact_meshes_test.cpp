/*
 * Runs three impact effects through chosen frame lengths and checks how many models, ground rings
 * and sounds come out. The frame lengths add up to moments just before and just after an effect's
 * end. While an effect is known to be alive the tests read its counters through the pointer from
 * new, and once it may be gone they ask effects_of instead.
 */
#include "effect/classes/impact_meshes.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CDirImpact;
using efEffect::CHitThrust2;
using efEffect::CWaveImpact;
using testing::ElementsAre;

class ImpactMeshes : public effect_recorder_t {
protected:
    static std::size_t meshes() { return effects_of<CEffectModel>().size(); }
};

TEST_F(ImpactMeshes, ALongFrameOfAThrustMakesEveryConeAndBurstThatFellDue) {
    auto* thrust = new CHitThrust2({0, 0, 0}, {1, 0, 0}, false, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef704", "ef933"));
    frame(0);
    frame(0.2);
    // The two opening cones, four cones of the train (0.045 s) and five flash bursts (0.035 s), all five even though
    // the fourth is the last that the thrust asks for.
    EXPECT_EQ(thrust->RingBursts(), 5);
    // A cone and a burst each add one model here, so the sum is 2 + 4 + 5 = 11.
    EXPECT_EQ(meshes(), 2u + 4u + 5u);
    EXPECT_EQ(billboards_living(5, 0.4).size(), 5u) << "a ground ring a burst";
    const std::vector<CEffectModel*> made = effects_of<CEffectModel>();
    EXPECT_EQ(made[0]->initial.pos, (math::vec3_t{-2.25f, 0, 0})) << "the cones open behind the point";
    EXPECT_EQ(made[0]->initial.colorA, 0x64FF6446u) << "warm body colour, ring alpha 100";
    EXPECT_TRUE(made[0]->alignToAxis);
    frame(0.1);
    EXPECT_EQ(thrust->RingBursts(), 5);
    // The frames now add up to 0.36 s. At 0.3 s the thrust was still there to be asked for its
    // bursts.
    frame(0.06);
    EXPECT_TRUE(effects_of<CHitThrust2>().empty()) << "ends at 0.35 s";
}

TEST_F(ImpactMeshes, AThrustWithoutDirectionStaysUprightAtThePoint) {
    new CHitThrust2({1, 2, 3}, {0, 0, 0}, true, 1);
    frame(0);
    frame(0.05);
    // A zero direction gives nothing to step back along, so the meshes sit exactly on the point
    // and not 2.25 behind it as in the test above.
    for (const CEffectModel* mesh : effects_of<CEffectModel>()) {
        EXPECT_EQ(mesh->initial.pos, (math::vec3_t{1, 2, 3}));
        EXPECT_FALSE(mesh->alignToAxis);
    }
    for (const CBillboard* ring : billboards_living(5, 0.4)) {
        EXPECT_FALSE(static_cast<const CPrimitive*>(ring)->useNormal);
    }
}

TEST_F(ImpactMeshes, ADirectedImpactStopsAtFourPulsesAndEndsWithItsEighthWave) {
    auto* impact = new CDirImpact({0, 0, 0}, {0, 0, 1}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef073", "ef044"));
    EXPECT_EQ(meshes(), 1u) << "the opening cone";
    frame(0);
    frame(0.3);
    EXPECT_EQ(impact->Pulses(), 4);
    EXPECT_EQ(impact->Waves(), 7);
    // 0.3 + 0.05 s brings the eighth wave, and the impact goes in that same frame. The pulses had
    // already stopped at four, so the total is 1 + 4 + 8 = 13 models.
    frame(0.05);
    EXPECT_TRUE(effects_of<CDirImpact>().empty());
    EXPECT_EQ(meshes(), 1u + 4u + 8u);
}

TEST_F(ImpactMeshes, AWaveImpactWidensThreeRingsATenthApart) {
    auto* wave = new CWaveImpact({0, 0, 0}, 5);
    EXPECT_THAT(take_sounds(), ElementsAre("ef073"));
    // The first ring comes from the constructor, before any frame has run. The other two fall due
    // by 0.15 s and 0.25 s.
    EXPECT_EQ(wave->Emitted(), 1);
    frame(0);
    frame(0.15);
    EXPECT_EQ(wave->Emitted(), 2);
    frame(0.1);
    EXPECT_TRUE(effects_of<CWaveImpact>().empty());
    EXPECT_EQ(meshes(), 3u);
}

} // namespace
} // namespace test
