/*
 * Checks the streak strikes and the heavier bursts built on them by making each one, stepping time
 * with frame() and counting which effects, billboards and sounds exist afterwards. The order
 * matters: frame(0) spends the first update, which gets no time, and take_sounds() is read
 * straight after an effect is made, so that its list holds only that effect's sounds. Effects stay
 * in a shared table until they end or ClearAll() empties it, so counts add up over calls within a
 * test.
 */
#include "effect/classes/explosion.h"
#include "effect/classes/streak_strikes.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CDownHitEx;
using efEffect::CIbukiSkill1;
using testing::ElementsAre;

class StreakStrikes : public effect_recorder_t {
protected:
};

TEST_F(StreakStrikes, ALongFrameLaysAllThreeStreaksAndEndsTheStrike) {
    new CIbukiSkill1({0, 0, 0}, 0x786464C8, -0.1f, 70);
    frame(0);
    frame(0.125);
    EXPECT_TRUE(effects_of<CIbukiSkill1>().empty());
    // One frame of 0.125 s has to make up for several smaller ones, so all three streaks must
    // exist although the strike itself has already ended.
    const std::vector<CBillboard*> streaks = billboards_living(5, 0.2);
    ASSERT_EQ(streaks.size(), 3u);
    EXPECT_EQ(streaks[0]->initial.size, (math::vec2_t{0, 3}));
    EXPECT_EQ(streaks[0]->animSize.a, (math::vec2_t{70, 0})) << "it stretches sideways as it flattens";
    EXPECT_FLOAT_EQ(streaks[0]->initial.rotation, -0.1f);
}

TEST_F(StreakStrikes, OnlyHeavyBlowsThrowTheirFanAndLastHalfASecond) {
    struct case_t {
        float size;
        std::vector<std::string> sounds;
        std::size_t frames_alive;
    };
    // A size of 2 ends in the first update, so the loop below never runs; 2.5 lives 8 frames of
    // 1/16 s, which is 0.5 s.
    for (const auto& [size, sounds, alive] : {case_t{2.0f, {"ef073", "ef060", "ef061"}, 0},
                                              case_t{2.5f, {"ef073", "ef060", "ef061", "ef803", "ef078b"}, 8}}) {
        new CDownHitEx({0, 0, 0}, size);
        EXPECT_THAT(take_sounds(), testing::ElementsAreArray(sounds));
        EXPECT_EQ(effects_of<efEffect::CExplode>().size(), 1u);
        EXPECT_EQ(billboards_of<CBillboard>(5, [](const CBillboard& b) { return b.lifetime >= 0.8; }).size(), 24u);
        std::size_t frames_alive = 0;
        std::size_t streaks_at_a_quarter = 0;
        frame(0);
        // The bound of 100 frames makes a blow that never ends fail the count below instead of
        // hanging the test.
        while (!effects_of<CDownHitEx>().empty() && frames_alive < 100) {
            frame(1.0 / 16);
            if (++frames_alive == 4) {
                streaks_at_a_quarter = billboards_of<CPrimitive>(2).size();
            }
        }
        EXPECT_EQ(frames_alive, alive) << size;
        if (alive > 0) {
            // Rising streaks for the first quarter second, a hundred a second.
            EXPECT_EQ(streaks_at_a_quarter, 25u);
        }
        // Without this, the first case's explosion and fan would still be in the table and the
        // counts of 1 and 24 would fail for the second.
        CEffect::ClearAll();
    }
}

TEST_F(StreakStrikes, DownHitRingsOfSizeNoughtTakeSixAndEndInAHeavyBlow) {
    // A size of 0 is replaced by 6, and the blow gets half of it: 3, which is above the 2.5 that
    // already sounds ef078b in the test before.
    efEffect::SpawnDownHitRings({0, 0, 0}, 0);
    const std::vector<CDownHitEx*> blows = effects_of<CDownHitEx>();
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_THAT(take_sounds(), testing::Contains("ef078b")) << "half of 6 is heavy";
}

TEST_F(StreakStrikes, TheYellowBurstBurstsAsASparkBallWithLightningAndTheOrangeOneDoesNot) {
    efEffect::SpawnStreakBurstSmall({0, 0, 0}, false, 4);
    EXPECT_THAT(take_sounds(), testing::Not(testing::Contains("ef909")));
    EXPECT_TRUE(effects_of<CLightningRun>().empty());
    efEffect::SpawnStreakBurstSmall({0, 0, 0}, true, 0);
    EXPECT_THAT(take_sounds(), testing::IsSupersetOf({"ef909", "ef933", "ef082"})) << "its impact sound and rings";
    EXPECT_EQ(effects_of<CLightningRun>().size(), 30u) << "a thunder value above 0";
    // Nothing is cleared between the two bursts, so this counts the strikes of both. The lightning
    // needs no such care, as it was checked to be empty before the second burst.
    const std::vector<CIbukiSkill1*> strikes = effects_of<CIbukiSkill1>();
    EXPECT_EQ(strikes.size(), 2u);
    const auto sparks = billboards_of<CBillboard>(5, [](const CBillboard& b) { return b.lifetime == 0.4; });
    std::size_t yellow = 0;
    for (const CBillboard* spark : sparks) {
        yellow += spark->initial.color == 0xC8969632u ? 1 : 0;
    }
    EXPECT_EQ(yellow, 32u);
}

} // namespace
} // namespace test
