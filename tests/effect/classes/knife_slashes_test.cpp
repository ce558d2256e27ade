/*
 * Checks how the knife spawners lay their cuts out in time, angle and colour, and how the spinning
 * slash waits before it bursts. Delayed cuts exist from the moment of the call with a negative
 * elapsed time, so the fixture reads a whole flurry at once, without running a frame. The last
 * test needs no effects and feeds the pivot function directly.
 */
#include "effect/classes/knife_slashes.h"
#include "effect/classes/knife_streaks.h"
#include "effect/support/effect_fixtures.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <numbers>

namespace test {
namespace {

using efEffect::CKnifeSkill04;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::FloatNear;

constexpr float pi = std::numbers::pi_v<float>;

// A snapshot of one cut. The position, colour and angle are copied out, while the effect pointer
// stays for its elapsed time and holds only as long as that effect lives.
struct slash_t {
    math::vec3_t at;
    std::uint32_t colour;
    float angle;
    CEffect* effect;
};

class KnifeSlashes : public effect_recorder_t {
protected:
    /// The slashes made so far, in the order of their delays.
    std::vector<slash_t> slashes() const {
        std::vector<slash_t> found;
        for (efEffect::CKnifeSkill* cut : effects_of<efEffect::CKnifeSkill>()) {
            found.push_back({cut->Position(), cut->Colour(), cut->Angle(), cut});
        }
        // A larger elapsed time means a shorter wait, so descending order puts the first cut to
        // start in front. The stable sort leaves cuts with equal delays in the order in which
        // effects_of gave them.
        std::stable_sort(found.begin(), found.end(),
                         [](const slash_t& a, const slash_t& b) { return a.effect->elapsed > b.effect->elapsed; });
        return found;
    }

    std::vector<double> slash_delays() const {
        std::vector<double> delays;
        for (const slash_t& s : slashes()) {
            // An elapsed time of -0.2 reads as a delay of 0.2 s. This is the full delay only as
            // long as no frame has run since the spawn.
            delays.push_back(-s.effect->elapsed);
        }
        return delays;
    }
};

TEST_F(KnifeSlashes, ACrossWithoutCountOrIntervalIsTwoSlashesAFifthOfASecondApart) {
    // The count and the interval are both 0 here, which selects the defaults of two cuts and 0.2
    // s.
    efEffect::SpawnKnifeSkillCross({0, 0, 0}, 0, 1, 0);
    ASSERT_EQ(slashes().size(), 2u);
    EXPECT_FLOAT_EQ(slashes()[0].angle, pi / 4);
    EXPECT_FLOAT_EQ(slashes()[1].angle, 3 * pi / 4);
    EXPECT_EQ(slashes()[0].colour, 0x786464C8u);
    EXPECT_THAT(slash_delays(), ElementsAre(0.0, 0.2));
    // The second cut's sound waits just as long as the cut itself.
    EXPECT_THAT(waiting_sounds(), testing::Contains(testing::Pair("ef908", DoubleNear(0.2, 1e-12))));
}

TEST_F(KnifeSlashes, SlashesTakeThreeQuartersOfTheAlphaAndNoneComeWithoutACount) {
    efEffect::SpawnKnifeSkill({0, 0, 0}, 0, 1, true, 0xA06464C8, 0.03);
    EXPECT_TRUE(slashes().empty());
    EXPECT_TRUE(take_sounds().empty());
    EXPECT_EQ(live_effects(), 0u);
    efEffect::SpawnKnifeSkill({0, 0, 0}, 1, 1, false, 0xFF6464C8, 0.03);
    ASSERT_EQ(slashes().size(), 1u);
    // Three quarters of alpha 0xFF is 191.25, which is cut down to 191, or 0xBF. The colour bytes
    // stay as they were.
    EXPECT_EQ(slashes()[0].colour, 0xBF6464C8u);
    // Round the point at 1.4 times the scale and 0.7 above it.
    EXPECT_FLOAT_EQ(slashes()[0].at.y, 0.7f);
    EXPECT_NEAR(std::hypot(slashes()[0].at.x, slashes()[0].at.z), 1.4f, 1e-5f);
}

TEST_F(KnifeSlashes, FlurriesFallBackToTheirCountsAndIntervals) {
    // A negative interval falls back to 0.06 s just as 0 would, while the count of 3 is kept.
    efEffect::SpawnKnifeFlurrySlow({0, 0, 0}, 3, 1, -1);
    EXPECT_THAT(slash_delays(), ElementsAre(0.0, DoubleNear(0.06, 1e-12), DoubleNear(0.12, 1e-12)));
    // The helpers look at all live cuts, so the earlier flurry has to go before the next one is
    // counted.
    CEffect::ClearAll();
    efEffect::SpawnKnifeFlurrySlow({0, 0, 0}, 0, 1, 0);
    EXPECT_EQ(slashes().size(), 6u);
    CEffect::ClearAll();
    efEffect::SpawnKnifeFlurryFast({0, 0, 0}, -4, 1, 0);
    EXPECT_EQ(slashes().size(), 16u);
    // Sixteen cuts have fifteen gaps between them, so the last one waits 15 * 0.03 = 0.45 s.
    EXPECT_DOUBLE_EQ(-slashes()[15].effect->elapsed, 15 * 0.03);
}

TEST_F(KnifeSlashes, AHugeCountIsBounded) {
    // Without an upper bound this call would try to make INT_MAX effects. It stops at 256.
    efEffect::SpawnKnifeSkill({0, 0, 0}, INT_MAX, 1, false, 0xA06464C8, 0.0);
    EXPECT_EQ(slashes().size(), 256u);
}

TEST_F(KnifeSlashes, TheSpinningSlashBurstsAfterItsDelayOfUnpausedTime) {
    efEffect::SpawnKnifeSkill04({0, 0, 0}, 2, 0);
    EXPECT_THAT(take_sounds(), ElementsAre("ef907"));
    const auto cut = quads_of(5);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_FLOAT_EQ(cut[0]->initial.rotation, pi / 2);
    // The target angle lies 2 pi below the start, so the quad makes one full turn backwards.
    EXPECT_FLOAT_EQ(cut[0]->animRotation.a, pi / 2 - 2 * pi);
    ASSERT_EQ(effects_of<CKnifeSkill04>().size(), 1u);
    // Frozen, it waits however long the frames are.
    CEffect::UpdateMask = 0;
    frame(0);
    frame(0.5);
    EXPECT_EQ(effects_of<CKnifeSkill04>().size(), 1u);
    CEffect::UpdateMask = 0xffffffff;
    // The 0.5 s spent frozen do not count towards the delay. It is still waiting after 0.1 s of
    // running time and bursts within the next 0.1 s.
    frame(0.1);
    EXPECT_EQ(effects_of<CKnifeSkill04>().size(), 1u);
    EXPECT_THAT(frame(0.1).sounds, ElementsAre("ef909", "ef933", "ef044", "ef703"));
    EXPECT_TRUE(effects_of<CKnifeSkill04>().empty());
    EXPECT_TRUE(run_to_end(2));
}

TEST(KnifePivot, ThePivotCirclesFromTheStartAngleToTheEnd) {
    math::vec2_t out;
    const math::vec2_t angles{pi / 2, 5 * pi / 2};
    for (const auto& [age, x, y] : {std::tuple{0.0, 0.5f, 0.0f}, std::tuple{0.25, 0.0f, 0.5f},
                                    std::tuple{0.5, -0.5f, 0.0f}, std::tuple{1.0, 0.5f, 0.0f}}) {
        efEffect::TrackPivotOrbit(out, angles, age, 1.0, EaseLinear, {0.5f, 0}, {0.5f, 0});
        EXPECT_NEAR(out.x, x, 1e-5f) << age;
        EXPECT_NEAR(out.y, y, 1e-5f) << age;
    }
}

} // namespace
} // namespace test
