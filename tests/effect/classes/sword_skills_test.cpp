#include "effect/classes/rotate_attack.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/classes/smoke.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/sword_skills.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>

namespace test {
namespace {

using efEffect::CSwordSkill04;
using efEffect::CSwordSkill05;

class SwordSkills : public effect_recorder_t {
protected:
    /// Where the orange smoke puffs of a spiral are, in the order they were made.
    static std::vector<math::vec3_t> puffs(double lifetime) {
        std::vector<math::vec3_t> found;
        for (const CBillboard* quad : quads_of(5)) {
            if (quad->initial.color == 0xC8C85032u && quad->lifetime == lifetime) {
                found.push_back(quad->initial.pos);
            }
        }
        return found;
    }
};

TEST_F(SwordSkills, APillarRaisesSixRingsAndEndsWithTheLast) {
    new CSwordSkill04({0, 0, 0}, 2);
    EXPECT_EQ(take_sounds().size(), 8u);
    auto quads = quads_of(5);
    ASSERT_EQ(quads.size(), 4u) << "the beam and three discs";
    EXPECT_EQ(quads[0]->initial.uv, (math::vec4_t{0.25f, 0, 0.5f, 10})) << "20 / 2 repeats along the beam";
    EXPECT_EQ(quads[0]->initial.pivot, (math::vec2_t{0, 1}));
    EXPECT_FLOAT_EQ(quads[3]->animSize.a.x, 2 * 1.44f);
    frame(0);
    // One long frame past 0.6 s: all six rings, and the pillar ends before any smoke of that frame.
    frame(0.61);
    EXPECT_TRUE(effects_of<CSwordSkill04>().empty());
    EXPECT_EQ(effects_of<CEffectModel>().size(), 6u);
    EXPECT_EQ(quads_of(5).size(), 4u);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(SwordSkills, APillarOfScaleZeroDoesNotTileItsBeamEndlessly) {
    new CSwordSkill04({0, 0, 0}, 0);
    const auto quads = quads_of(5);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0]->initial.uv.w, 0.0f);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(SwordSkills, TheSpiralMakesTwoPuffsAStepAndTurnsTwiceInASecond) {
    auto* spiral = new CSwordSkill05({0, 0, 0}, 2);
    frame(0);
    frame(0.0501);
    EXPECT_EQ(spiral->StepsMade(), 10);
    const std::vector<math::vec3_t> made = puffs(0.5);
    ASSERT_EQ(made.size(), 20u);
    // The first step is at radius s straight ahead, its twin opposite.
    EXPECT_NEAR(made[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(made[1].z, -1.0f, 1e-5f);
    EXPECT_TRUE(run_to_end(2, 1.0 / 60));
}

TEST_F(SwordSkills, RotatedFlashesLieAlongTheScreensAxisTurnedByTheAngle) {
    // The test view looks along +z; at 2 pi / 5 the line of flashes is the x axis.
    efEffect::SpawnRotatedFlashes({0, 1, 0}, 0x8CDC4669, 2, 2 * std::numbers::pi_v<float> / 5, 0xC8DC4669);
    std::vector<float> xs;
    for (const CBillboard* quad : quads_of(5)) {
        EXPECT_NEAR(quad->initial.pos.y, 1.0f, 1e-5f);
        EXPECT_NEAR(quad->initial.pos.z, 0.0f, 1e-5f);
        xs.push_back(quad->initial.pos.x);
    }
    EXPECT_THAT(xs, testing::Contains(testing::FloatNear(-1.2f, 1e-5f)));
    EXPECT_THAT(xs, testing::Contains(testing::FloatNear(1.2f, 1e-5f)));
}

TEST_F(SwordSkills, TheSpiralOfSmokeTurnsByTheSignOfTheAnglesCosine) {
    efEffect::SpawnSwordSpiral({0, 0, 0}, 1, 0);
    ASSERT_EQ(puffs(0.3).size(), 160u);
    const math::vec3_t forward = puffs(0.3)[4];
    CEffect::ClearAll();
    efEffect::SpawnSwordSpiral({0, 0, 0}, 1, std::numbers::pi_v<float>);
    const std::vector<math::vec3_t> mirrored = puffs(0.3);
    ASSERT_EQ(mirrored.size(), 160u);
    // The first arm of the second ring, mirrored across the screen's vertical.
    EXPECT_NEAR(mirrored[4].x, -forward.x, 1e-5f);
    EXPECT_NEAR(mirrored[4].y, forward.y, 1e-5f);
    EXPECT_NE(forward.x, 0.0f);
}

TEST_F(SwordSkills, TheSecondSkillLaysRingsARotatingAttackTheSpiralAndSixPulses) {
    efEffect::SpawnSwordSkill05({0, 0, 0}, 3);
    EXPECT_EQ(effects_of<efEffect::CRotateAttack>().size(), 1u);
    // The attack's ring bands are as large as the skill and stop 0.3 s before its 1.3 s.
    const std::vector<efEffect::CRotateHit*> bands = effects_of<efEffect::CRotateHit>();
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_FLOAT_EQ(bands[0]->Size(), 3.0f);
    EXPECT_EQ(effects_of<CSwordSkill05>().size(), 1u);
    // The pulses wait 0.2 s each after the first; the attack's two cones start at once.
    std::vector<double> delays;
    for (const CEffectModel* model : effects_of<CEffectModel>()) {
        if (model->elapsed < 0) {
            delays.push_back(model->elapsed);
        }
    }
    ASSERT_EQ(delays.size(), 5u);
    EXPECT_NEAR(*std::min_element(delays.begin(), delays.end()), -1.0, 1e-12);
    EXPECT_THAT(take_sounds(),
                testing::ElementsAre("ef060", "ef073", "ef704", "ef810", "ef933", "ef063", "ef064", "ef072"));
    EXPECT_THAT(waiting_sounds(), testing::ElementsAre(testing::Pair("ef810", testing::DoubleNear(0.3, 1e-12)),
                                                       testing::Pair("ef810", testing::DoubleNear(0.6, 1e-12))));
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(SwordSkills, TheImpactSmokeIsASparkBurstAndTwoSmokeRingsAlreadyUnderWay) {
    efEffect::SpawnSwordImpactSmoke({0, 0, 0}, 4);
    const auto bursts = effects_of<efEffect::CSkillHit10>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->elapsed, 0.0) << "at once";
    const auto smokes = effects_of<efEffect::CSmoke>();
    ASSERT_EQ(smokes.size(), 2u);
    EXPECT_DOUBLE_EQ(smokes[1]->elapsed, 0.2);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
