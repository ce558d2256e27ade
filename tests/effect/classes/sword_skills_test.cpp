#include "effect/classes/blow_hooks.h"
#include "effect/classes/smoke.h"
#include "effect/classes/sword_skills.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <numbers>

namespace test {
namespace {

using efEffect::CSwordSkill04;
using efEffect::CSwordSkill05;

class SwordSkills : public effect_recorder_t {
protected:
    ~SwordSkills() override { efEffect::BlowHooks() = {}; }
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
    std::vector<math::vec3_t> puffs;
    efEffect::BlowHooks().risingSmoke = [&](const math::vec3_t& at, std::uint32_t, double, float, bool, double, float,
                                            std::int32_t) -> CBillboard* {
        puffs.push_back(at);
        return nullptr;
    };
    auto* spiral = new CSwordSkill05({0, 0, 0}, 2);
    frame(0);
    frame(0.0501);
    EXPECT_EQ(spiral->StepsMade(), 10);
    ASSERT_EQ(puffs.size(), 20u);
    // The first step is at radius s straight ahead, its twin opposite.
    EXPECT_NEAR(puffs[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(puffs[1].z, -1.0f, 1e-5f);
    EXPECT_TRUE(run_to_end(2, 1.0 / 60));
    EXPECT_NEAR(static_cast<double>(puffs.size()), 400, 2);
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
    std::vector<math::vec3_t> puffs;
    efEffect::BlowHooks().risingSmoke = [&](const math::vec3_t& at, std::uint32_t, double, float, bool, double, float,
                                            std::int32_t) -> CBillboard* {
        puffs.push_back(at);
        return nullptr;
    };
    efEffect::SpawnSwordSpiral({0, 0, 0}, 1, 0);
    ASSERT_EQ(puffs.size(), 160u);
    const math::vec3_t forward = puffs[4];
    puffs.clear();
    CEffect::ClearAll();
    efEffect::SpawnSwordSpiral({0, 0, 0}, 1, std::numbers::pi_v<float>);
    ASSERT_EQ(puffs.size(), 160u);
    // The first arm of the second ring, mirrored across the screen's vertical.
    EXPECT_NEAR(puffs[4].x, -forward.x, 1e-5f);
    EXPECT_NEAR(puffs[4].y, forward.y, 1e-5f);
    EXPECT_NE(forward.x, 0.0f);
}

TEST_F(SwordSkills, TheSecondSkillLaysRingsARotatingAttackTheSpiralAndSixPulses) {
    std::vector<std::pair<double, float>> attacks;
    efEffect::BlowHooks().rotateAttack = [&](const math::vec3_t&, std::uint32_t spark, std::uint32_t cone,
                                             std::uint32_t hit, double duration, float hit_size, float size) {
        EXPECT_EQ(spark, 0xC8C83232u);
        EXPECT_EQ(cone, 0xC8C84132u);
        EXPECT_EQ(hit, 0xC8C83232u);
        attacks.emplace_back(duration, hit_size * 3 + size);
    };
    efEffect::SpawnSwordSkill05({0, 0, 0}, 3);
    EXPECT_THAT(attacks, testing::ElementsAre(testing::Pair(1.3, 6.0f)));
    EXPECT_EQ(effects_of<CSwordSkill05>().size(), 1u);
    std::vector<double> pulses;
    for (const CEffectModel* pulse : effects_of<CEffectModel>()) {
        pulses.push_back(pulse->elapsed);
    }
    ASSERT_EQ(pulses.size(), 6u);
    EXPECT_NEAR(pulses[5], -1.0, 1e-12);
    EXPECT_THAT(take_sounds(),
                testing::ElementsAre("ef060", "ef073", "ef704", "ef810", "ef933", "ef063", "ef064", "ef072"));
    EXPECT_THAT(waiting_sounds(), testing::ElementsAre(testing::Pair("ef810", testing::DoubleNear(0.3, 1e-12)),
                                                       testing::Pair("ef810", testing::DoubleNear(0.6, 1e-12))));
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(SwordSkills, TheImpactSmokeIsASparkBurstAndTwoSmokeRingsAlreadyUnderWay) {
    std::vector<float> bursts;
    efEffect::BlowHooks().skillHitSparks = [&](const math::vec3_t&, float size, double delay) {
        EXPECT_EQ(delay, 0.0);
        bursts.push_back(size);
    };
    efEffect::SpawnSwordImpactSmoke({0, 0, 0}, 4);
    EXPECT_THAT(bursts, testing::ElementsAre(4.0f));
    const auto smokes = effects_of<efEffect::CSmoke>();
    ASSERT_EQ(smokes.size(), 2u);
    EXPECT_DOUBLE_EQ(smokes[1]->elapsed, 0.2);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
