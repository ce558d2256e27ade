#include "effect/classes/uppers.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using efEffect::CUpper;
using efEffect::RainbowColors;
using testing::ElementsAre;

class Uppers : public effect_recorder_t {};

std::size_t rainbow_index(std::uint32_t colour) {
    return static_cast<std::size_t>(std::ranges::find(RainbowColors, colour & 0xFFFFFFu) - RainbowColors.begin());
}

// Each colour is the next one of the rainbow after the one before it.
void expect_cycle(const std::vector<std::uint32_t>& colours) {
    ASSERT_FALSE(colours.empty());
    const std::size_t first = rainbow_index(colours.front());
    ASSERT_LT(first, RainbowColors.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i] & 0xFFFFFFu, RainbowColors[(first + i) % RainbowColors.size()]) << i;
    }
}

TEST_F(Uppers, ABlackUpperOfGroupFiveRunsThroughTheRainbowAndEndsWithItsSixtiethStreak) {
    new CUpper({1, 0, 2}, 0xC8000000, 0, false, 5, 2);
    frame(0);
    // A frame a little over 0.3 s passes six ring marks and more than sixty streak marks.
    frame(0.31);
    EXPECT_TRUE(effects_of<CUpper>().empty());
    std::vector<std::uint32_t> rings;
    for (const CEffectModel* ring : effects_of<CEffectModel>()) {
        rings.push_back(ring->initial.colorB);
        EXPECT_EQ(ring->initial.colorA >> 24, 0u) << "the top edge is clear";
        EXPECT_EQ(ring->initial.colorB >> 24, 160u);
        // A height factor of 0 counts as 1: four times the size.
        EXPECT_FLOAT_EQ(ring->initial.scale.y, 8.0f);
        EXPECT_FLOAT_EQ(ring->initial.scale.x, 1.4f);
    }
    EXPECT_EQ(rings.size(), 6u);
    expect_cycle(rings);
    std::vector<std::uint32_t> streaks;
    for (const CBillboard* streak : quads_of(5)) {
        streaks.push_back(streak->initial.color);
        EXPECT_EQ(streak->initial.color >> 24, 200u);
    }
    EXPECT_EQ(streaks.size(), 60u);
    expect_cycle(streaks);
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(Uppers, OutsideGroupFiveABlackUpperStaysBlackAndAFlatOneRisesLess) {
    new CUpper({0, 0, 0}, 0xC8000000, 0.3f, false, 2, 1);
    frame(0);
    frame(0.31);
    const auto rings = effects_of<CEffectModel>();
    ASSERT_EQ(rings.size(), 6u);
    for (const CEffectModel* ring : rings) {
        EXPECT_EQ(ring->initial.colorB, 0xA0000000u);
        EXPECT_NEAR(ring->initial.scale.y, 4 * 0.3f, 1e-6f);
    }
    const auto streaks = quads_of(2);
    ASSERT_EQ(streaks.size(), 60u);
    for (const CBillboard* streak : streaks) {
        EXPECT_EQ(streak->initial.color, 0xC8000000u);
        // It flies to three times the step from its start to its rise, which is at most 1.5 x 0.3 high.
        EXPECT_LE(streak->animPos.a.y, 3 * 1.5f * 0.3f + 1e-5f);
        EXPECT_GT(streak->animPos.a.y, 0.0f);
    }
}

TEST_F(Uppers, SpawnersPickColourGroupDelayAndSounds) {
    efEffect::SpawnUpperOrange({0, 0, 0}, 1);
    // A second upper in the same frame is not heard again.
    efEffect::SpawnUpperRed({0, 0, 0}, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef064", "ef109", "ef802"));
    CEffect::ClearAll();
    efEffect::SpawnDarkUpperFlat({0, 0, 0}, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef026", "ef098", "sb022", "sb023"));
    const auto uppers = effects_of<CUpper>();
    ASSERT_EQ(uppers.size(), 6u);
    std::vector<double> delays;
    for (const CUpper* upper : uppers) {
        EXPECT_EQ(upper->group, CEffect::never_drawn_group);
        delays.push_back(upper->elapsed);
    }
    EXPECT_THAT(delays, ElementsAre(0.0, 0.0, -0.3, -0.3, -0.6, -0.6));
    frame(0);
    frame(0.31);
    // The first pair's rings: black and red, at 0.3 of the height, in group 2.
    for (const CEffectModel* ring : effects_of<CEffectModel>()) {
        EXPECT_THAT(ring->initial.colorB, testing::AnyOf(0xA0000000u, 0xA0C83232u));
        EXPECT_EQ(ring->group, 2);
    }
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
