/*
 * Follows fireballs from launch to landing by stepping frames and counting what they leave behind.
 * A ball in flight is seen through its CBBAfter glow in group 5 and its puff count, and a landed
 * one through the CFire that takes its place. Once a ball may have landed, the checks go through
 * effects_of and no longer through the pointer from new.
 */
#include "effect/classes/fireball.h"

#include "effect/billboard.h"
#include "effect/classes/fire_bursts.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CFire;
using efEffect::CFireball;
using testing::ElementsAre;
using testing::IsEmpty;

class Fireball : public effect_recorder_t {};

TEST_F(Fireball, FliesTrailingSmokeAndBurstsWhereItLands) {
    auto* ball = new CFireball({0, 0, 0}, {10, 0, 0}, 0xC8C86432, 0.5, 1);
    EXPECT_THAT(frame(0).sounds, ElementsAre("ef703"));
    EXPECT_TRUE(ball->Launched());
    ASSERT_EQ(billboards_of<CBBAfter>(5).size(), 1u) << "the glow that leaves after-images";
    frame(0.1);
    EXPECT_EQ(ball->Puffs(), 5) << "a puff at each 0.02 s";
    EXPECT_FALSE(ball->Landed());
    EXPECT_THAT(effects_of<CFire>(), IsEmpty());
    // This step brings the age to 0.1 + 0.4 = 0.5 s, the whole flight time, so landing and its
    // sounds fall in this frame.
    EXPECT_THAT(frame(0.4).sounds, ElementsAre("ef063", "ef064", "ef704"));
    EXPECT_THAT(effects_of<CFireball>(), IsEmpty()) << "it has landed at 0.5 s";
    ASSERT_EQ(effects_of<CFire>().size(), 1u);
}

TEST_F(Fireball, WithoutAFlightTimeItHasLandedAtOnce) {
    // NaN compares false with everything, so it is tried beside zero and a negative time; each of
    // the three must leave one fire.
    for (const double flight : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        new CFireball({0, 0, 0}, {10, 0, 0}, 0xC8C86432, flight, 1);
    }
    frame(0);
    EXPECT_THAT(effects_of<CFireball>(), IsEmpty());
    EXPECT_EQ(effects_of<CFire>().size(), 3u);
}

TEST_F(Fireball, AnAimedBallWaitsForItsDelayAndAVolleyThrowsThreeInTurn) {
    auto* aimed = efEffect::SpawnFireballAimed({0, 0, 0}, {10, 0, 0}, 3, 2, 0.2);
    efEffect::SpawnFireballVolley({0, 0, 0}, {10, 0, 0}, 0);
    frame(0);
    EXPECT_FALSE(aimed->Launched());
    EXPECT_EQ(billboards_of<CBBAfter>(5).size(), 1u) << "only the volley's first ball flies at once";
    frame(0.15);
    // At 0.15 s the aimed ball is still inside its 0.2 s delay, so both glows belong to the
    // volley; the next step reaches 0.25 s and launches it.
    EXPECT_EQ(billboards_of<CBBAfter>(5).size(), 2u);
    EXPECT_FALSE(aimed->Launched());
    frame(0.1);
    EXPECT_TRUE(aimed->Launched());
    EXPECT_TRUE(run_to_end(5)) << "every ball lands and its fire burns out";
}

} // namespace
} // namespace test
