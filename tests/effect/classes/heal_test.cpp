/*
 * Checks the spiral heal and the short cross heal by counting the billboards they leave and the
 * sounds they play. Heals are either constructed directly or made by number through CreateEffect,
 * then stepped with frames whose sums land just short of or just past a tick. Checks after an end
 * go through effects_of or the held handle, not through the raw pointer. Many counts are
 * differences from an earlier frame, because motes outlive the heal that made them.
 */
#include "effect/billboard.h"
#include "effect/classes/heal.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CHeal;
using efEffect::CSimpleHeal;
using testing::ElementsAre;

class Heal : public effect_recorder_t {
protected:
    // Returns a fresh list on each call, so a test calls it again after a frame to see the motes
    // that frame added.
    static std::vector<const CBillboard*> motes() { return live_billboards(5); }
};

TEST_F(Heal, TheSpiralNarrowsToNothingAndItsFirstMotesStandAcrossTheTarget) {
    auto* heal = new CHeal({0, 0, 0}, 0xC828C828, 1, 0, false, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef071"));
    EXPECT_FLOAT_EQ(heal->Radius(0), 3.0f);
    // The radius reaches zero at 0.7 s and must stay there for later times, not turn negative.
    EXPECT_FLOAT_EQ(heal->Radius(0.7), 0.0f);
    EXPECT_FLOAT_EQ(heal->Radius(2.0), 0.0f);
    frame(0);
    frame(0.05);
    // Two ticks of 0.02 s, two motes each; the first pair at the radius on either side, at the target's height.
    const std::vector<const CBillboard*> made = motes();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_NEAR(made[0]->initial.pos.x, -3.0f, 1e-5f);
    EXPECT_NEAR(made[1]->initial.pos.x, 3.0f, 1e-5f);
    EXPECT_NEAR(made[0]->initial.pos.y, 0.0f, 1e-5f);
    EXPECT_EQ(made[0]->initial.color, 0xC828C828u) << "the plain form keeps the colour's alpha";
    // The clock stands at 0.69 s, so the heal is still there; the next 0.02 s carries it over 0.7
    // s.
    frame(0.64);
    EXPECT_EQ(effects_of<CHeal>().size(), 1u);
    frame(0.02);
    EXPECT_TRUE(effects_of<CHeal>().empty()) << "the plain form ends at 0.7 s, without a burst";
}

TEST_F(Heal, SparklingHealsBurstThenFlashAsManyTimesAsTheyAreTold) {
    for (const std::int32_t flashes : {0, 3}) {
        auto* heal = new CHeal({0, 0, 0}, 0xC828C828, 1, flashes, true, 1);
        frame(0);
        // Stopping at 0.69 s leaves 34 ticks done, the last at 0.68 s. The next frame ends at 0.71
        // s and holds both the tick at 0.70 s and the burst.
        frame(0.69);
        const std::size_t before = motes().size();
        const effect_frame_t burst = frame(0.02);
        // One more tick of motes (two) and the 32 crosses.
        EXPECT_EQ(motes().size(), before + 2 + 32) << flashes;
        // With no flashes to come the burst is also the end; otherwise the heal moves on to phase
        // 1 and stays alive.
        if (flashes == 0) {
            EXPECT_TRUE(effects_of<CHeal>().empty());
            continue;
        }
        EXPECT_EQ(heal->Phase(), 1);
        EXPECT_THAT(burst.sounds, ElementsAre("ef108"));
        const std::size_t burst_count = motes().size();
        // The steps after the burst add up to 0.06, 0.11 and 0.16 s, so each passes one more flash
        // tick, and each tick makes two flashes.
        frame(0.06);
        frame(0.05);
        EXPECT_EQ(effects_of<CHeal>().size(), 1u);
        frame(0.05);
        EXPECT_TRUE(effects_of<CHeal>().empty()) << "three ticks";
        // Six flashes of a star and a halo each.
        EXPECT_EQ(motes().size(), burst_count + 12);
        CEffect::ClearAll();
    }
}

TEST_F(Heal, TwinklingMotesFlickerToHalfToAllOfTheAlpha) {
    new CHeal({0, 0, 0}, 0xC828C828, 1, 0, true, 1);
    frame(0);
    frame(0.1);
    for (const CBillboard* made : motes()) {
        // The alpha byte of the colour is zero because the alpha is carried by animAlpha as a
        // fraction. From 0xC8, which is 200, it lies between 100 and 199.
        EXPECT_EQ(made->initial.color, 0x0028C828u);
        EXPECT_GE(made->animAlpha.a * 255, 100.0f - 1e-3f);
        EXPECT_LE(made->animAlpha.a * 255, 199.0f + 1e-3f);
    }
}

TEST_F(Heal, ShowAndSetPositionSteerTheNextUpdate) {
    auto* heal = new CHeal({0, 0, 0}, 0xC828C828, 1, 0, false, 1);
    frame(0);
    // Hiding takes effect only at an update, so a Show(1) before the next frame cancels it.
    heal->Show(0);
    heal->Show(1);
    frame(0.01);
    EXPECT_EQ(effects_of<CHeal>().size(), 1u) << "shown again before the update";
    const math::vec3_t moved{10, 0, 0};
    heal->SetPosition(&moved);
    frame(0.02);
    const std::vector<const CBillboard*> made = motes();
    ASSERT_FALSE(made.empty());
    // The newest mote circles x = 10 at a radius of at most 3, so it lies beyond 7, while motes
    // made before the move stay within 3 of the origin.
    EXPECT_GT(made.back()->initial.pos.x, 5.0f);
    heal->Show(0);
    frame(0.01);
    EXPECT_TRUE(effects_of<CHeal>().empty());
}

TEST_F(Heal, TheShortHealRainsCrossesForFourTenthsWithTwoPairsOfFlashes) {
    EffectParam param;
    param.number = 281;
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held.is_owned());
    ASSERT_NE(dynamic_cast<CSimpleHeal*>(held.get()), nullptr);
    // The caller owns what CreateEffect returned, and the effect has to enter the table before
    // frames can update it.
    held.enter_table();
    frame(0);
    frame(0.05);
    EXPECT_EQ(motes().size(), 5u) << "a cross every hundredth";
    frame(0.06);
    EXPECT_EQ(motes().size(), 11u + 4) << "six more crosses and a pair of flashes";
    // The clock is at 0.39 s, and the next step takes it to 0.41 s, past the end.
    frame(0.28);
    EXPECT_FALSE(held.ended());
    frame(0.02);
    EXPECT_TRUE(held.ended()) << "ends at 0.4 s";
}

TEST_F(Heal, HealNumbersTakeTheirColoursAndTheHeldOnesAreWatched) {
    for (const auto& [number, colour] : {std::pair{318, 0xC828C828u}, std::pair{319, 0xC85014F0u},
                                         std::pair{348, 0xC85050F0u}, std::pair{349, 0xC89664F0u}}) {
        EffectParam param;
        param.number = number;
        held_effect_t held = CreateEffect(param);
        // Numbers 318 and 319 give back an empty handle although their heal runs all the same, as
        // the motes below show; 348 and 349 give one to watch.
        EXPECT_EQ(static_cast<bool>(held), number >= 348) << number;
        frame(0);
        frame(0.03);
        ASSERT_FALSE(motes().empty());
        EXPECT_EQ(motes().front()->initial.color, colour) << number;
        // Running to the end clears this number's motes, so that front() in the next round is a
        // mote of the next colour.
        EXPECT_TRUE(run_to_end(3));
    }
}

} // namespace
} // namespace test
