/*
 * Steps storms and god powers through frames of chosen length and compares counts, colours and
 * sounds with times worked out by hand. Effects are created with new and looked up again through
 * effects_of, and their quads through quads_of(5). In the timed tests a frame(0) comes before the
 * first real step, so the later steps add up to the effect's age. The last test steps no frames
 * and reads the values the spawn helpers set.
 */
#include "effect/classes/fire_storm.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/thrust_hits.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CFireStorm;
using efEffect::CGodPower;
using testing::ElementsAre;

class FireStorm : public effect_recorder_t {};

TEST_F(FireStorm, AStormWindsItsSwirlsUpTheColumnWithSmokeAndPillars) {
    auto* storm = new CFireStorm({0, 0, 0}, false, 1);
    EXPECT_EQ(storm->SwirlCount(), 36);
    EXPECT_THAT(frame(0).sounds, ElementsAre("ef077", "ef933", "ef803", "ef063", "ef064", "ef072"));
    EXPECT_EQ(effects_of<CEffectModel>().size(), 3u) << "three ring pulses";
    // 0.1 s: five marks of 0.02 s make 25 swirl triples and 15 smoke puffs, and one pillar with eight drops.
    frame(0.1);
    EXPECT_EQ(storm->SwirlsMade(), 25);
    EXPECT_EQ(storm->Pillars(), 1);
    EXPECT_EQ(quads_of(5).size(), 75u + 15u + 9u);
    frame(0.1);
    // Another 0.1 s has room for 25 more swirls, but the count stops at the 36 of SwirlCount.
    EXPECT_EQ(storm->SwirlsMade(), 36);
    // 36 swirls take 0.144 s; the storm ends 0.4 s later.
    frame(0.34);
    // The age is now 0.1 + 0.1 + 0.34 = 0.54 s, just short of the end at 0.144 + 0.4 = 0.544 s;
    // the next 0.01 s passes it.
    EXPECT_EQ(effects_of<CFireStorm>().size(), 1u);
    frame(0.01);
    EXPECT_TRUE(effects_of<CFireStorm>().empty());
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(FireStorm, ATinyStormMakesNoSwirlsAndEndsAtFourTenths) {
    auto* storm = new CFireStorm({0, 0, 0}, true, 1.0f / 40);
    // With no swirls to wind, the 0.4 s tail starts at age 0, so the checks below stand at 0.39 s
    // and 0.41 s.
    EXPECT_EQ(storm->SwirlCount(), 0);
    frame(0);
    frame(0.39);
    EXPECT_EQ(storm->SwirlsMade(), 0);
    EXPECT_EQ(effects_of<CFireStorm>().size(), 1u);
    frame(0.02);
    EXPECT_TRUE(effects_of<CFireStorm>().empty());
}

TEST_F(FireStorm, AGodPowerChargesReleasesOnceAndClosesWithBallsAndRings) {
    auto* power = new CGodPower({0, 0, 0}, {0, 2, 0}, 6, 1);
    EXPECT_DOUBLE_EQ(power->PulseTime(), 0.9);
    auto pulses = effects_of<CEffectModel>();
    ASSERT_EQ(pulses.size(), 6u);
    // Pulses are 0.15 s apart and wait on a negative clock: the sixth starts at -5 x 0.15 = -0.75,
    // and six of them give the pulse time of 0.9 s.
    EXPECT_DOUBLE_EQ(pulses[5]->elapsed, -0.75);
    frame(0);
    int frames_run = 0;
    std::vector<std::string> sounds;
    // The bound of 100 frames keeps the loop finite if no thrust appears. Each pass overwrites
    // sounds, so afterwards it holds those of the release frame alone.
    while (effects_of<efEffect::CHitThrust2>().empty() && frames_run < 100) {
        sounds = frame(1.0 / 60).sounds;
        ++frames_run;
    }
    // Released in the frame whose age passes 0.9 s.
    EXPECT_NEAR(frames_run, 54, 1);
    const std::vector<efEffect::CHitThrust2*> thrusts = effects_of<efEffect::CHitThrust2>();
    ASSERT_EQ(thrusts.size(), 1u);
    EXPECT_TRUE(thrusts[0]->Cool());
    EXPECT_FLOAT_EQ(thrusts[0]->Scale(), 0.5f);
    EXPECT_TRUE(effects_of<efEffect::CHitThrust3>().empty()) << "the loud thrust, not the silent one";
    EXPECT_THAT(sounds, testing::IsSupersetOf({"ef704", "ef933", "ef044", "ef048", "ef082", "ef703", "ef931"}));
    EXPECT_EQ(power->Balls(), 1) << "the mark at 0.9 s itself";
    EXPECT_TRUE(run_to_end(3));
    // Straight up, the closing rings start at the point.
    new CGodPower({1, 0, 0}, {0, 1, 0}, 0, 1);
    frame(0);
    frame(0.11);
    bool ring_at_point = false;
    for (const CEffectModel* mesh : effects_of<CEffectModel>()) {
        ring_at_point = ring_at_point || mesh->initial.pos == math::vec3_t{1, 0, 0};
    }
    EXPECT_TRUE(ring_at_point);
}

TEST_F(FireStorm, AGodPowerWithoutPulsesNeverReleasesYetEnds) {
    auto* power = new CGodPower({0, 0, 0}, {1, 0, 0}, 0, 2);
    EXPECT_DOUBLE_EQ(power->PulseTime(), 0);
    frame(0);
    // Steps of a sixtieth give a release many frames to show itself; the loop below then looks for
    // sounds in every recorded frame.
    EXPECT_TRUE(run_to_end(2, 1.0 / 60));
    for (const effect_frame_t& f : frames) {
        EXPECT_TRUE(f.sounds.empty());
    }
    EXPECT_TRUE(effects_of<efEffect::CHitThrust2>().empty());
}

TEST_F(FireStorm, SplashDropsAndSmokeStayInTheirRanges) {
    efEffect::SpawnSplashPillar({0, 0, 0}, true, 1, 9, 1.0);
    const auto quads = quads_of(5);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0]->initial.color, 0x646464C8u);
    EXPECT_EQ(quads[0]->initial.pivot, (math::vec2_t{0, 1}));
    // Quad 0 is the pillar, so the drops start at 1. Alpha is the top byte and is random here,
    // hence the mask for the fixed colour and a separate range check.
    for (std::size_t i = 1; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i]->initial.color & 0xFFFFFFu, 0x6464C8u);
        EXPECT_GE(quads[i]->initial.color >> 24, 140u);
        EXPECT_LE(quads[i]->initial.color >> 24, 254u);
        EXPECT_FLOAT_EQ(quads[i]->animPos.b.y, -30);
    }
    CBillboard* puff = efEffect::SpawnSmokeRise({0, 0, 0}, 0x64C85032, 0.4, 2, 5, 4);
    ASSERT_NE(puff, nullptr);
    const float w = puff->initial.size.x;
    EXPECT_GE(w, 0.8f);
    EXPECT_LT(w, 1.2f);
    // The growth depends on the random width, so it is worked out from the width read back: a
    // width of 1 gives 2.4 x 1 x 4 = 9.6.
    EXPECT_FLOAT_EQ(puff->animSize.a.y, 2.4f * w * 4);
    EXPECT_FLOAT_EQ(puff->animPos.a.y, 5);
}

} // namespace
} // namespace test
