/*
 * Follows the two-stream healing helix and the point cure from their opening sound to their
 * closing burst. The effects are made with plain new and looked up through effects_of once they
 * may have ended. Billboards of different parts share one batch, so the tests tell them apart by
 * time scale or lifetime. Frame lengths are mostly binary fractions, which add up without rounding
 * and keep the period counts exact.
 */
#include "effect/classes/healing_helix.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CHealing;
using efEffect::CPointCure;
using testing::ElementsAre;
using testing::IsEmpty;

class HealingHelix : public effect_recorder_t {
protected:
    // A time scale of 1.5 marks the crosses among all billboards of the batch. The value has an
    // exact binary form, so comparing with == is sound.
    static std::vector<CBillboard*> crosses() {
        return billboards_of<CBillboard>(5, [](const CBillboard& b) { return b.timeScale == 1.5; });
    }
    // Joins the sounds of every frame in order; those taken with take_sounds after construction
    // are checked separately.
    static std::vector<std::string> all_sounds(const std::vector<effect_frame_t>& run) {
        std::vector<std::string> heard;
        for (const effect_frame_t& f : run) {
            heard.insert(heard.end(), f.sounds.begin(), f.sounds.end());
        }
        return heard;
    }
};

TEST_F(HealingHelix, TheHelixMakesHundredAndFortyCrossesThenBurstsWithThirtyTwo) {
    auto* heal = new CHealing({0, 0, 0}, 1.0f, 0xC86464C8, 0, 0, 6, 4);
    EXPECT_THAT(take_sounds(), ElementsAre("ef071"));
    EXPECT_FLOAT_EQ(heal->CrossSize(), 1.5f) << "(6 - 3) / 6 + 1";
    frame(0);
    // The first period: the two streams stand on either side at the full radius, at the foot.
    frame(1.0 / 128);
    const std::vector<CBillboard*> first = crosses();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0]->initial.pos.x, -6, 1e-5f);
    EXPECT_NEAR(first[1]->initial.pos.x, 6, 1e-5f);
    EXPECT_EQ(first[0]->initial.color, 0x006464C8u) << "the crosses fade in from nothing";
    EXPECT_TRUE(first[0]->depthTest);
    frame(0.25);
    frame(0.25);
    // Frames of whole 128ths: 76 periods of 1/150 s in all, two crosses each (those after 7/15 s at the top), and
    // the burst.
    EXPECT_TRUE(effects_of<CHealing>().empty()) << "without sparkle bursts it ends with the burst";
    // The clock is at 65/128 s. The first 70 periods, up to 7/15 s, give the 140 crosses of the
    // climb, and the six later ones give 12 more, so 152 and the 32 of the burst.
    EXPECT_EQ(crosses().size(), 2u * 76 + 32);
    EXPECT_THAT(all_sounds(frames), IsEmpty()) << "without bursts no flash and no sound";
}

TEST_F(HealingHelix, AFlashSoundsLouderThanNoFlashAndTheSparklesCountTheirBursts) {
    struct case_t {
        float flash;
        const char* sound;
    };
    for (const auto& [flash, sound] : {case_t{3.6f, "ef112"}, case_t{0, "ef108"}}) {
        auto* heal = new CHealing({0, 0, 0}, 1.0f, 0xC8643296, 6, flash, 1, 2);
        EXPECT_THAT(take_sounds(), ElementsAre("ef071"));
        frame(0);
        // 59/128 s is 0.461 and 60/128 s is 0.469, on either side of 7/15 s = 0.467, so the
        // closing sound falls in the second, short frame alone.
        frame(59.0 / 128);
        frame(1.0 / 128);
        EXPECT_THAT(frames.back().sounds, ElementsAre(sound));
        EXPECT_EQ(heal->Bursts(), 0);
        // 0.125 s passes the marks at 0.05 and 0.10 s but not 0.15 s, hence two of the six bursts.
        frame(0.125);
        EXPECT_EQ(heal->Bursts(), 2) << "a burst each 0.05 s of the sparkle clock, which started with the frame";
        EXPECT_TRUE(run_to_end(2));
        CEffect::ClearAll();
        frames.clear();
    }
}

TEST_F(HealingHelix, ALevelOfNoughtEndsTheHealAndAColourWithoutAlphaEndsItAtOnce) {
    // The alpha byte is zero, so the very first update ends the heal, even one of no time.
    auto* heal = new CHealing({0, 0, 0}, 1.0f, 0x006464C8, 6, 0, 1, 2);
    frame(0);
    EXPECT_TRUE(effects_of<CHealing>().empty());
    heal = new CHealing({0, 0, 0}, 1.0f, 0xC86464C8, 6, 0, 1, 2);
    frame(0);
    frame(0.1);
    heal->Show(1);
    frame(0.05);
    EXPECT_EQ(effects_of<CHealing>().size(), 1u) << "a level of 1 only dims it";
    heal->Show(0);
    frame(0.05);
    EXPECT_TRUE(effects_of<CHealing>().empty());
}

TEST_F(HealingHelix, APointCureSwirlsThenFlashesAtFourTenthsAndEnds) {
    struct case_t {
        bool ring;
        std::size_t flashes;
        const char* sound;
    };
    for (const auto& [ring, flashes, sound] : {case_t{false, 1, "ef228"}, case_t{true, 3, "ef014"}}) {
        new CPointCure({0, 0, 0}, 0xC8C86496, ring, 1.0f, 2);
        EXPECT_THAT(take_sounds(), ElementsAre("ef70z"));
        frame(0);
        // 0.25 s holds eight whole steps of 0.03 s, the last at 0.24 s.
        frame(0.25);
        EXPECT_EQ(billboards_living(5, 0.5).size(), 8u) << "a swirl each 0.03 s";
        // The first of these two steps stops at 0.375 s, before the flash at 0.4 s, and the second
        // passes it.
        frame(0.125);
        frame(0.125);
        EXPECT_TRUE(effects_of<CPointCure>().empty());
        EXPECT_EQ(billboards_living(5, 0.7).size(), flashes);
        // The sparks live from 0.6 up to 0.7 s; a lifetime of exactly 0.7 belongs to the flashes
        // counted above and is left out.
        const auto sparks = billboards_of<CBillboard>(
            5, [](const CBillboard& b) { return b.lifetime >= 0.6 && b.lifetime < 0.7 + 1e-9 && b.lifetime != 0.7; });
        ASSERT_EQ(sparks.size(), 32u);
        EXPECT_EQ(sparks[0]->initial.color, 0x64C86496u) << "the sparks at half the alpha";
        EXPECT_TRUE(run_to_end(2));
        EXPECT_THAT(all_sounds(frames), testing::Contains(sound));
        CEffect::ClearAll();
        // The sound is searched for in all recorded frames, so the frames of the first case must
        // go before the second one runs.
        frames.clear();
    }
}

} // namespace
} // namespace test
