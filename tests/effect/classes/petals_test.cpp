/*
 * Checks petal showers and the healing effects built from them, from rising crosses and from
 * helixes. Most tests count the billboards in a batcher group: petals go to the group passed in,
 * here 2, and crosses and rain to group 5. Since emission depends on elapsed time, each timed test
 * starts with a zero-length frame and then chooses steps that land just before or after a change.
 * ClearAll between cases empties the groups so that counts start again from zero.
 */
#include "effect/billboard.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/petals.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CAreaHealing;
using efEffect::CSakura;
using testing::ElementsAre;

class Petals : public effect_recorder_t {
protected:
    static std::size_t made(std::int32_t group) {
        // A group may have no batcher at all, which counts as nothing made.
        const CVertexMgr* batcher = CVertexMgr::Find(group);
        return batcher != nullptr ? batcher->BillboardCount() : 0;
    }
};

TEST_F(Petals, AShowerStopsAtItsMaximumEvenInALongFrame) {
    struct case_t {
        std::int32_t maximum;
        std::size_t petals;
    };
    // Ten petals a hundredth: a frame of 0.1 s asks for 100.
    for (const auto& [maximum, petals] : {case_t{0, 1}, case_t{1, 1}, case_t{72, 72}, case_t{500, 100}}) {
        new CSakura(u"sakura", {0, 5, 0}, 0.5f, 0xD2FFFFFF, 10, maximum, 0, 2, true, 2.0, 0);
        frame(0);
        frame(0.1);
        EXPECT_EQ(made(2), petals) << maximum;
        EXPECT_EQ(effects_of<CSakura>().empty(), maximum <= 100) << maximum;
        // Without this the next case would count these petals as its own and find this shower
        // among the live ones.
        CEffect::ClearAll();
    }
}

TEST_F(Petals, APetalFliesOutOneUnitAndUpThenLandsOnTheGround) {
    new CSakura(u"sakura", {0, 5, 0}, 0.5f, 0xD2FFFFFF, 10, 1, -1, 2, true, 2.0, 0.25);
    frame(0);
    // 0.2 s falls short of the 0.25 s delay; the 0.06 s after it passes the delay.
    frame(0.2);
    EXPECT_EQ(made(2), 0u) << "it waits out its delay";
    frame(0.06);
    // The update that ends the delay is the shower's first, which gets no time.
    frame(0.02);
    ASSERT_EQ(made(2), 1u);
    const CBillboard* petal = CVertexMgr::Find(2)->Billboards()[0];
    const math::vec3_t start = petal->initial.pos;
    // The petal starts on a sphere of radius 1 round the source, and the check on y below limits
    // that to the upper half.
    EXPECT_NEAR(length(start - math::vec3_t{0, 5, 0}), 1.0f, 1e-5f);
    EXPECT_GE(start.y, 5.0f);
    // The lifetime is the given 2.0 s varied by up to a tenth either way.
    EXPECT_GE(petal->lifetime, 1.8);
    EXPECT_LT(petal->lifetime, 2.2);
    // It lands at the ground height, 1.3 of the spread's share out along its start direction.
    EXPECT_FLOAT_EQ(petal->animPos.b.y, -1.0f);
    // A settling petal lies at the landing point from 60 % of its life on, at its own size.
    math::vec3_t at;
    (void)petal->animPos.run(at, start, 0.7 * petal->lifetime, petal->lifetime);
    EXPECT_EQ(at, petal->animPos.b);
    math::vec2_t size;
    (void)petal->animSize.run(size, petal->initial.size, 0.7 * petal->lifetime, petal->lifetime);
    EXPECT_EQ(size, petal->initial.size);
}

TEST_F(Petals, TheCrossSizeGrowsWithTheRadiusBeyondThree) {
    struct case_t {
        float radius;
        float size;
    };
    // Radius 3 is the boundary and still gives the base size of 1.5; the growth shows at 9, where
    // the size has doubled.
    for (const auto& [radius, size] : {case_t{2, 1.5f}, case_t{3, 1.5f}, case_t{9, 3.0f}}) {
        CAreaHealing heal({0, 0, 0}, 1.5f, 0, 0, 0, 1, radius, 2);
        EXPECT_FLOAT_EQ(heal.cross_size(), size) << radius;
    }
}

TEST_F(Petals, AnAreaHealRisesForSevenFifteenthsThenFlashesAndBurstsSixTimes) {
    auto* heal = efEffect::SpawnAreaHealing({0, 0, 0}, 4, 3);
    EXPECT_THAT(take_sounds(), ElementsAre("ef071"));
    frame(0);
    frame(0.1);
    // 300 crosses a second, blue-white and starting clear.
    EXPECT_EQ(made(5), 30u);
    const CBillboard* cross = CVertexMgr::Find(5)->Billboards()[0];
    EXPECT_EQ(cross->initial.color, 0x006464C8u);
    EXPECT_DOUBLE_EQ(cross->timeScale, 1.5);
    // The rise ends at 7/15 s, about 0.467. This frame stops at 0.4 s and the next reaches 0.5 s,
    // so the flash sound falls in that one.
    frame(0.3);
    const effect_frame_t flash = frame(0.1);
    EXPECT_THAT(flash.sounds, ElementsAre("ef112"));
    // The crossing frame's tenth of a second holds two bursts.
    EXPECT_EQ(heal->bursts(), 2);
    frame(0.1);
    EXPECT_EQ(heal->bursts(), 4);
    frame(0.1);
    EXPECT_TRUE(effects_of<CAreaHealing>().empty());
}

TEST_F(Petals, WithoutAFlashSizeTheHealOnlySounds) {
    // The sixth argument is 0 here, where the next test passes 1. The change at 7/15 s still
    // comes, but with another sound.
    new CAreaHealing({0, 0, 0}, 1, 0, 0, 0, 0, 4, 3);
    frame(0);
    frame(0.4);
    EXPECT_THAT(frame(0.1).sounds, ElementsAre("ef108"));
}

TEST_F(Petals, ShowingAnAreaHealAtZeroHidesItsNewCrossesButNotItsFlashes) {
    auto* heal = new CAreaHealing({0, 0, 0}, 1, 0, 0, 0, 1, 4, 3);
    frame(0);
    // Show(0) comes before the frame that makes crosses, so they are born with a starting alpha of
    // 0.
    heal->Show(0);
    frame(0.1);
    // Hidden crosses are still created; they are just given no opacity.
    for (const CBillboard* cross : CVertexMgr::Find(5)->Billboards()) {
        EXPECT_FLOAT_EQ(cross->animAlpha.a, 0.0f);
    }
    EXPECT_THAT(frame(0.4).sounds, ElementsAre("ef112"));
}

TEST_F(Petals, LeafHealingShowersThreeTimesAndBoundsItsPetals) {
    efEffect::SpawnLeafHealing({0, 0, 0}, 2, 4);
    ASSERT_EQ(effects_of<CSakura>().size(), 3u);
    ASSERT_EQ(effects_of<CAreaHealing>().size(), 1u);
    for (int i = 0; i < 10; ++i) {
        frame(0.1);
    }
    EXPECT_TRUE(effects_of<CSakura>().empty());
    // The petal limit follows the scale: 9 x 2 = 18 for each of the three showers, 54 in all. One
    // second is enough for them to reach it and end.
    EXPECT_EQ(made(2), 3u * 18u) << "9 s petals from each shower";
    CEffect::ClearAll();
    // A scale that is not a number throws no petals beyond the first.
    efEffect::SpawnLeafHealing({0, 0, 0}, std::nanf(""), 4);
    // The point is that the effect still finishes in bounded time, which an unlimited petal count
    // would prevent.
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(Petals, SpiralHealsAreHelixesAndTheRainStartsItLate) {
    efEffect::SpawnHealingPresetA({0, 0, 0}, 2, 3);
    efEffect::SpawnHealingPresetB({0, 0, 0}, 2, 3);
    ASSERT_EQ(effects_of<efEffect::CHealing>().size(), 2u);
    for (const efEffect::CHealing* heal : effects_of<efEffect::CHealing>()) {
        EXPECT_EQ(heal->elapsed, 0.0) << "the presets heal at once";
        EXPECT_EQ(heal->Bursts(), 0) << "the plain spiral";
    }
    CEffect::ClearAll();
    efEffect::SpawnHealingRain({0, 0, 0}, 2, 3);
    const std::vector<efEffect::CHealing*> rain = effects_of<efEffect::CHealing>();
    ASSERT_EQ(rain.size(), 1u);
    // A negative elapsed time is a delay, so the helix waits while the 80 billboards of the rain
    // are there from the start.
    EXPECT_LT(rain[0]->elapsed, 0.0);
    EXPECT_EQ(made(5), 80u) << "forty streaks and forty sparkles";
    EXPECT_TRUE(run_to_end(10));
}

} // namespace
} // namespace test
