/*
 * Calls the flash, splash and burst helpers, some directly and some by number through
 * CreateEffect, and inspects the billboards they make at once. Most checks index those billboards
 * in the order they were made, so a change of spawn order in a helper shows up here even when the
 * picture is the same. A negative age is a start delay. Loops over several cases clear all effects
 * after each one, because the indices and counts start from an empty group.
 */
#include "effect/billboard.h"
#include "effect/classes/flash_hits.h"
#include "effect/engine/factory.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <limits>
#include <numbers>

namespace test {
namespace {

using testing::ElementsAre;

class FlashHits : public effect_recorder_t {
protected:
    static std::vector<CBillboard*> live(std::int32_t group = 5) {
        std::vector<CBillboard*> found;
        if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
            for (CBillboard* b : batcher->Billboards()) {
                // The batcher's list can hold null slots. Dropping them keeps the rest in order,
                // so an index into the result counts live billboards.
                if (b != nullptr) {
                    found.push_back(b);
                }
            }
        }
        return found;
    }
};

TEST_F(FlashHits, StretchWidensTheCoresByOnlyAThirdOfItsExcess) {
    struct case_t {
        float stretch;
        float g;
    };
    // Above 1 the width factor is 1 + 0.3 x (stretch - 1), so 3 gives 1.6; at or below 1 it stays
    // 1. The height takes the full stretch: at 3 the first core grows by 0.8 x 1.6 = 1.28 across
    // and 0.8 x 3 = 2.4 along.
    for (const auto& [stretch, g] : {case_t{0.5f, 1}, case_t{1, 1}, case_t{3, 1.6f}}) {
        efEffect::SpawnFlashHit({0, 0, 0}, 0xA0C85032, 2, 0.3f, 0xDCC85032, stretch, true, 0);
        const std::vector<CBillboard*> made = live();
        ASSERT_EQ(made.size(), 6u) << "a flash, three cores, two streaks";
        EXPECT_NEAR(made[1]->animSize.a.x, 0.8f * g, 1e-5f) << stretch;
        EXPECT_NEAR(made[1]->animSize.a.y, 0.8f * stretch, 1e-5f);
        EXPECT_NEAR(made[3]->animSize.a.x, 2.4f * g, 1e-5f);
        // Colour B has alpha 0xDC = 220, and half of it is 110 = 0x6E; the other three bytes stay
        // as they were.
        EXPECT_EQ(made[4]->initial.color, 0x6EC85032u) << "the streaks take half of colour B's alpha";
        EXPECT_EQ(made[5]->age, -0.05);
        EXPECT_EQ(made[5]->initial.pivot, (math::vec2_t{0, 3}));
        CEffect::ClearAll();
    }
}

TEST_F(FlashHits, BloodSplashesTakeTwoRowsOfTheSheet) {
    efEffect::SpawnBloodSplash({0, 0, 0}, 2);
    std::vector<std::int32_t> first;
    // The cast is unchecked, so it needs group 2 to hold nothing but sprites, which is why the
    // test clears the effects before the second splash.
    for (CBillboard* b : live(2)) {
        first.push_back(static_cast<CBBSprite*>(b)->anim.firstFrame);
    }
    EXPECT_THAT(first, ElementsAre(4, 12, 12, 12, 4, 12, 12, 12, 4, 12, 12, 12));
    CEffect::ClearAll();
    efEffect::SpawnBloodSplashBig({0, 0, 0}, 2);
    first.clear();
    for (CBillboard* b : live(2)) {
        first.push_back(static_cast<CBBSprite*>(b)->anim.firstFrame);
    }
    // Six pairs, one sprite from each row, then a single sprite that starts at frame 0.
    EXPECT_THAT(first, ElementsAre(4, 12, 4, 12, 4, 12, 4, 12, 4, 12, 4, 12, 0));
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(FlashHits, AnElementFlashMirrorsItsAngleByTheHeading) {
    EffectParam param;
    param.scale = {1, 1, 1};
    param.set_first(-90.0f);
    param.set_second(7.0f);
    // The negative x is the heading that causes the mirroring checked below.
    param.rotation = {-1, 0, 0};
    efEffect::SpawnElementFlash(param, 0.1);
    const std::vector<CBillboard*> made = live();
    ASSERT_EQ(made.size(), 4u);
    // -90 + 360 = 270, mirrored to 90 degrees; kind 7 takes the other colours.
    EXPECT_NEAR(made[0]->initial.rotation, std::numbers::pi_v<float> / 2, 1e-5f);
    EXPECT_EQ(made[0]->initial.color, 0x786464C8u);
    EXPECT_EQ(made[1]->initial.color, 0xC86464C8u);
    EXPECT_EQ(made[0]->age, -0.1);
    EXPECT_NEAR(made[3]->animPos.a.x, 4.0f, 1e-5f);
    EXPECT_TRUE(run_to_end(2));
}

TEST(ElementColourSets, UnknownKindsTakeTheOtherColoursAndNullPlacesAreSkipped) {
    std::uint32_t a = 0;
    std::uint32_t d = 0;
    // Kinds 0 and 7 lie on either side of the known kinds. The variable a is reused for all three
    // sets, so each value has to be checked before the next call overwrites it.
    for (const std::int32_t kind : {0, 7}) {
        efEffect::ElementColorSetA(kind, &a, nullptr, nullptr, &d);
        EXPECT_EQ(a, 0x8C6464C8u);
        EXPECT_EQ(d, 0xC86464C8u);
        efEffect::ElementColorSetB(kind, nullptr, &a, nullptr, nullptr);
        EXPECT_EQ(a, 0x506464C8u);
        efEffect::ElementColorSetC(kind, nullptr, &a, nullptr, nullptr);
        EXPECT_EQ(a, 0xC8C86432u);
    }
    efEffect::ElementColorSetC(6, nullptr, nullptr, &a, nullptr);
    EXPECT_EQ(a, 0x8C502814u);
}

TEST_F(FlashHits, ScatteredFlashesRepeatByTheirCountWithinABound) {
    struct case_t {
        float count;
        std::size_t bursts;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Counts below 1 and NaN fall back to one burst, and a huge count stops at 256, so a bad
    // parameter can neither make nothing nor flood the group.
    for (const auto& [count, bursts] :
         {case_t{1, 1}, case_t{0, 1}, case_t{4, 4}, case_t{nan, 1}, case_t{1e9f, 256}, case_t{-3, 1}}) {
        EffectParam param;
        param.number = 154;
        param.scale = {2, 2, 2};
        param.set_first(count);
        // The handle comes back empty although billboards were made, so they are reached through
        // the group instead.
        EXPECT_FALSE(CreateEffect(param));
        const std::vector<CBillboard*> made = live();
        ASSERT_EQ(made.size(), 4 * bursts) << count;
        // Green at 90 degrees, each burst 0.05 s after the one before.
        EXPECT_EQ(made[1]->initial.color, 0xC864F064u);
        EXPECT_NEAR(made[0]->initial.rotation, std::numbers::pi_v<float> / 2, 1e-5f);
        if (bursts >= 4) {
            // Each burst has four billboards, so index 12 opens the fourth burst, which waits 3 x
            // 0.05 = 0.15 s. With scale 2 the scatter is 2 to either side and half of that up and
            // down.
            EXPECT_NEAR(made[12]->age, -0.15, 1e-12);
            EXPECT_LE(std::abs(made[12]->initial.pos.x), 2.0f);
            EXPECT_LE(std::abs(made[12]->initial.pos.y), 1.0f);
        }
        EXPECT_EQ(take_sounds(), std::vector<std::string>{"sb024"}) << "the others wait their delay";
        // The first burst's sound has already played; each later burst keeps one waiting sound
        // effect.
        EXPECT_EQ(effects_of<CSoundEffect>().size(), bursts - 1);
        CEffect::ClearAll();
        // Every row expects the same sound again, so hold-offs are cleared along with the effects.
        ClearSoundHoldOffs();
    }
}

} // namespace
} // namespace test

namespace test {
namespace {

// Burst numbers whose colours come from an element's set; the rings are recognised by colour, not
// by index.
class PaletteBursts : public effect_recorder_t {};

TEST_F(PaletteBursts, ElementBurstsTakeTheirSetsColoursAndSounds) {
    struct row_t {
        std::int32_t number;
        std::uint32_t ring_colour;
        std::vector<std::string> sounds;
    };
    // Element 1: the rings take half the alpha of the set's second colour, 0xFFC83232 or (softer) 0x78C83232.
    const std::vector<row_t> rows{
        {297, 0x7FC83232, {"sb024"}},
        {299, 0x7FC83232, {"sb021", "sb023"}},
        {300, 0x3CC83232, {"sb024"}},
    };
    for (const row_t& row : rows) {
        EffectParam param;
        param.number = row.number;
        param.set_first(1.0f);
        EXPECT_TRUE(effect_recipe_ready(row.number));
        (void)CreateEffect(param);
        EXPECT_EQ(take_sounds(), row.sounds) << row.number;
        std::size_t rings = 0;
        if (CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (CBillboard* made : batcher->Billboards()) {
                // Null slots are skipped, and the full colour is compared, alpha included, so
                // billboards of the same hue but another alpha are not counted as rings.
                rings += made != nullptr && made->initial.color == row.ring_colour ? 1 : 0;
            }
        }
        EXPECT_EQ(rings, 2u) << row.number;
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
