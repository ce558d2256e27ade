/*
 * Runs the status clouds through frames and compares their puffs with distances given in multiples
 * of the effect's size. The emitters differ in when they start: poison, failed item, downer and
 * cure show parts on a frame of zero length, while blindness is read after 0.1 s. Each emitter is
 * also run to its end, and the puffs it made may outlive it. The evasion ring is made complete by
 * one call. Most effects stand at the origin, so the distance of a puff from the centre is simply
 * the hypot of its x and z.
 */
#include "effect/billboard.h"
#include "effect/classes/status_clouds.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class StatusClouds : public effect_recorder_t {};

TEST_F(StatusClouds, APoisonCloudWellsUpForItsDuration) {
    new efEffect::CBatPoison({0, 0, 0}, 2, 0.6, 0xA0C86496, 0x78C86496, 5);
    frame(0);
    std::vector<const CBillboard*> made = live_billboards(2);
    ASSERT_EQ(made.size(), 5u) << "the first puffs at once";
    for (const CBillboard* puff : made) {
        EXPECT_EQ(puff->initial.color, 0xA0C86496u);
        // Within a disc of radius 1.5 sizes, at most a size up, rising four sizes.
        EXPECT_LE(std::hypot(puff->initial.pos.x, puff->initial.pos.z), 3.0f + 1e-5f);
        EXPECT_LE(puff->initial.pos.y, 2.0f);
        // The rise is measured from each puff's own start height, which varies: four sizes of 2
        // are 8.
        EXPECT_NEAR(puff->animPos.a.y - puff->initial.pos.y, 8.0f, 1e-5f);
        // 0x78 / 255 of alpha at the end.
        EXPECT_NEAR(puff->animColor.a.w, 120.0f / 255, 1e-5f);
    }
    frame(0.1);
    // Five puffs from the first frame and two bursts of five make 15; none has run out yet.
    EXPECT_EQ(live_billboards(2).size(), 15u) << "two bursts fell due in 0.1 s";
    frame(0.45);
    EXPECT_EQ(effects_of<efEffect::CBatPoison>().size(), 1u) << "0.55 s is before its end";
    frame(0.05);
    EXPECT_THAT(effects_of<efEffect::CBatPoison>(), IsEmpty()) << "0.6 s ends it";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(StatusClouds, AFailedItemCloudSinksAndSpreads) {
    new efEffect::CBatFailItem({0, 0, 0}, 1, 0.8, 0xA0B4B4B4, 0x78B4B4B4);
    frame(0);
    const std::vector<const CBillboard*> made = live_billboards(2);
    ASSERT_EQ(made.size(), 3u);
    for (const CBillboard* puff : made) {
        EXPECT_FLOAT_EQ(puff->initial.pos.y, 3.0f);
        EXPECT_NEAR(puff->animPos.a.y, 0.0f, 1e-5f) << "it sinks three sizes";
        // The distance is that of the end place from the centre, so it is a lower bound: a puff
        // that starts off centre may end further out.
        EXPECT_GE(std::hypot(puff->animPos.a.x, puff->animPos.a.z), 2.0f - 1e-4f) << "and spreads two";
    }
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(StatusClouds, ADownerDropsItsWavesAQuarterSecondApart) {
    new efEffect::CDowner({0, 0, 0}, 3, 2, 0xC8969632);
    EXPECT_THAT(take_sounds(), ElementsAre("ef064", "ef098"));
    // Keep this pointer only while the downer is running. It is last read at 0.25 s, before the
    // long frame that takes the effect off the list.
    auto* downer = effects_of<efEffect::CDowner>().front();
    frame(0);
    // Eight streaks and a ring.
    EXPECT_EQ(live_billboards(5).size(), 9u);
    const CBillboard* streak = live_billboards(5).front();
    // On a circle of 0.6 sizes, two and a half sizes up, falling 2.2 sizes.
    EXPECT_NEAR(std::hypot(streak->initial.pos.x, streak->initial.pos.z), 1.2f, 1e-5f);
    // With a size of 2 the start height is 2.5 x 2 = 5, and the fall of 2.2 x 2 = 4.4 leaves 0.6.
    EXPECT_FLOAT_EQ(streak->initial.pos.y, 5.0f);
    EXPECT_NEAR(streak->animPos.a.y, 0.6f, 1e-5f);
    frame(0.2);
    // 0.2 s is short of the first quarter second, so only the wave of the first frame counts; 0.05
    // s more reaches 0.25 s and the second.
    EXPECT_EQ(downer->waves_made(), 1);
    frame(0.05);
    EXPECT_EQ(downer->waves_made(), 2);
    // One long frame makes the last wave and ends it.
    frame(1.0);
    EXPECT_THAT(effects_of<efEffect::CDowner>(), IsEmpty());
    EXPECT_TRUE(run_to_end(2));

    new efEffect::CDowner({0, 0, 0}, 0, 2, 0xC8969632);
    frame(0);
    EXPECT_THAT(effects_of<efEffect::CDowner>(), IsEmpty()) << "no waves end it at once";
}

TEST_F(StatusClouds, ACureSparklesInPairsOnATurningCircle) {
    new efEffect::CCureBadStatus({0, 0, 0}, 2, 0x78FFFFFF, 1);
    EXPECT_THAT(take_sounds(), IsEmpty()) << "it sounds when it starts";
    frame(0);
    EXPECT_THAT(frames.back().sounds, ElementsAre("ef109"));
    // The glow and the first pair, opposite each other on a circle of the size.
    std::vector<const CBillboard*> made = live_billboards(5);
    // The order is glow, then pair by pair, so index 3 below is the first sparkle of the second
    // pair as long as the first three are still alive.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->initial.pos, (math::vec3_t{0, 2, 0}));
    EXPECT_NEAR(made[1]->initial.pos.x, 2.0f, 1e-5f);
    EXPECT_NEAR(made[2]->initial.pos.x, -2.0f, 1e-5f);
    frame(0.04);
    // The second pair 0.08 of a turn on: two turns a second for 0.04 s.
    made = live_billboards(5);
    ASSERT_EQ(made.size(), 5u);
    EXPECT_NEAR(std::atan2(made[3]->initial.pos.z, made[3]->initial.pos.x), 0.08 * 2 * 3.14159265, 1e-4);
    // 0.04 + 0.97 = 1.01 s, just past the end at a speed of 1.
    frame(0.97);
    EXPECT_THAT(effects_of<efEffect::CCureBadStatus>(), IsEmpty()) << "it ends after 1 s";

    // NaN needs its own case because it fails every ordered comparison: a test for speed <= 0
    // alone would let it through.
    for (const double speed : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        new efEffect::CCureBadStatus({0, 0, 0}, 2, 0x78FFFFFF, speed);
        frame(0);
        EXPECT_THAT(effects_of<efEffect::CCureBadStatus>(), IsEmpty()) << speed;
    }
}

TEST_F(StatusClouds, ABlindnessWindsABandOfCloudRoundTheHead) {
    new efEffect::CBatBlind({0, 0, 0}, 2, 0xA0C86432, 0);
    frame(0);
    frame(0.1);
    // Three puffs in 0.1 s, two sizes up on a circle of one size, the last at 1.5 turns a second for 0.1 s.
    const std::vector<const CBillboard*> made = live_billboards(2);
    ASSERT_EQ(made.size(), 3u);
    for (const CBillboard* puff : made) {
        EXPECT_FLOAT_EQ(puff->initial.pos.y, 4.0f);
        EXPECT_NEAR(std::hypot(puff->initial.pos.x, puff->initial.pos.z), 2.0f, 1e-4f);
        EXPECT_EQ(puff->initial.color, 0xA0C86432u);
    }
    // The angle is 0.1 s x 1.5 = 0.15 of a turn. It stays under half a turn, where atan2 would
    // wrap to negative values.
    EXPECT_NEAR(std::atan2(made[2]->initial.pos.z, made[2]->initial.pos.x), 0.15 * 2 * 3.14159265, 1e-4);
    frame(0.95);
    EXPECT_THAT(effects_of<efEffect::CBatBlind>(), IsEmpty()) << "it ends after 1 s";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(StatusClouds, EvasionPuffsMakeARingAtTheirHeight) {
    efEffect::SpawnBallPuffs5({1, 0, 1}, 2.5f, 3);
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 10u);
    for (const CBillboard* puff : made) {
        EXPECT_FLOAT_EQ(puff->initial.pos.y, 3.0f);
        // The centre is off the origin, so this also shows that the given place is added to the
        // ring.
        EXPECT_NEAR(std::hypot(puff->initial.pos.x - 1, puff->initial.pos.z - 1), 2.5f, 1e-4f);
        EXPECT_EQ(puff->initial.color, 0x50C8F0FFu);
    }
}

} // namespace
} // namespace test
