/*
 * Runs burning bursts, a bottle, a travelling fireball and a rising puff, and counts the smoke,
 * embers and flame rings they have made by a given time. Parts fall due at fixed marks, and a long
 * frame must make up for all the marks it passes. Because the parts share vertex groups, the tests
 * tell them apart by lifetime or by the function that moves them.
 */
#include "effect/classes/fire_bursts.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CFire;
using efEffect::CMolotov;
using efEffect::CMoveFire;
using efEffect::fire_burst_t;
using testing::ElementsAre;

class FireBursts : public effect_recorder_t {
protected:
    // A burst with all its parts switched on; a test sets single fields to 0 to drop one part and
    // leave the rest as they are.
    static fire_burst_t burst() {
        fire_burst_t b;
        b.emberSize = 0.5f;
        b.emberSpread = 2;
        b.emberCount = 3;
        b.emberInterval = 0.04;
        b.emberLife = 1.0;
        b.smokeColor = 0xA06464C8;
        b.emberColor = 0xC83232C8;
        b.smokeSize = 1;
        b.ringSize = 1;
        return b;
    }
};

TEST_F(FireBursts, ALongFrameMakesTheSmokeBothFlameRingsAndTheEmbersThatFellDue) {
    auto* fire = new CFire(burst(), true);
    frame(0);
    // 0.125 lies between marks, so rounding cannot add or lose one: twelve puffs by 0.12 s, and
    // embers at 0.04, 0.08 and 0.12 s.
    frame(0.125);
    EXPECT_EQ(billboards_living(3, 0.6).size(), 12u) << "a puff each 0.01 s, in the other group";
    EXPECT_EQ(fire->Embers(), 3) << "three marks of 0.04 s, and the count is three";
    EXPECT_EQ(fire->Rings(), 1);
    frame(0.1);
    EXPECT_EQ(fire->Rings(), 2);
    frame(0.3);
    EXPECT_TRUE(effects_of<CFire>().empty()) << "ends at half a second";
}

TEST_F(FireBursts, WithoutIntervalCountRingOrSpreadTheBurstLeavesThosePartsOut) {
    fire_burst_t b = burst();
    // An interval of 0 means no embers, even though the count is still 3.
    b.emberInterval = 0;
    b.ringSize = 0;
    auto* quiet = new CFire(b, false);
    b = burst();
    b.emberSpread = 0;
    auto* still = new CFire(b, false);
    frame(0);
    frame(0.3);
    EXPECT_EQ(quiet->Embers(), 0);
    EXPECT_EQ(quiet->Rings(), 0);
    // Smoke and flames lie in the same group, so embers are picked by their hopping track. All
    // three come from the second fire, as the first makes none.
    const auto embers =
        billboards_of<CBillboard>(5, [](const CBillboard& e) { return e.animPos.function == &TrackHop; });
    ASSERT_EQ(embers.size(), 3u);
    for (const CBillboard* ember : embers) {
        EXPECT_EQ(ember->animPos.a, (math::vec3_t{0, 0, 0})) << "embers without spread stay put";
    }
    (void)still;
}

TEST_F(FireBursts, TheBottleBurnsLongerWithThreeRingsAndNoDepthTest) {
    auto* bottle = new CMolotov(burst());
    frame(0);
    frame(0.7);
    EXPECT_EQ(bottle->Rings(), 3);
    for (const CBillboard* puff : billboards_living(5, 0.6)) {
        EXPECT_FALSE(puff->depthTest);
    }
    frame(0.125);
    EXPECT_TRUE(effects_of<CMolotov>().empty()) << "ends at 0.8 s";
}

TEST_F(FireBursts, ATravellingFireballEndsWithItsFirstPuffAtTheEnd) {
    struct case_t {
        double travel;
        std::size_t frames;
    };
    for (const auto& [travel, count] : {case_t{0.5, 10}, case_t{0.0, 2}, case_t{0.01, 2}}) {
        new CMoveFire({0, 0, 0}, {10, 0, 0}, 0xA0C85032, travel, 1);
        // The recorder adds to this list with each frame, so it is emptied to count this ball's
        // frames alone.
        frames.clear();
        // The limit of 100 turns a ball that never ends into a failed count instead of an endless
        // loop.
        while (!effects_of<CMoveFire>().empty() && frames.size() < 100) {
            frame(1.0 / 16);
        }
        EXPECT_EQ(frames.size(), count) << travel;
        EXPECT_THAT(frames[1].sounds, ElementsAre("ef044", "ef064"));
        CEffect::ClearAll();
    }
}

TEST_F(FireBursts, RisingSmokeTakesItsDepthTestAndStartAge) {
    CBillboard* puff = efEffect::SpawnRisingSmoke({0, 0, 0}, 0xA0C85032, 0.6, 2, false, -0.2, 5, 2);
    ASSERT_NE(puff, nullptr);
    EXPECT_FALSE(puff->depthTest);
    EXPECT_EQ(puff->age, -0.2);
    EXPECT_GE(puff->initial.size.x, 0.8f);
    EXPECT_LE(puff->initial.size.x, 1.2f);
    // It rises the size over its life by its speed, and 2.5 to 4 times more by its pull.
    const float rise = puff->animPos.a.y * 0.6f + puff->animPos.b.y * 0.36f / 2;
    // With the size of 2, the speed gives 2 and the pull 2.5 x 2 = 5 to 4 x 2 = 8, together 7 to
    // 10. The pull counts as half its value times the life squared, 0.6 x 0.6 = 0.36.
    EXPECT_GE(rise, 7.0f - 1e-4f);
    EXPECT_LE(rise, 10.0f + 1e-4f);
}

} // namespace
} // namespace test
