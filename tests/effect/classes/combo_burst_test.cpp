/*
 * Steps a combo burst over its marks and counts what it lays: one disc, a stream of sparks and two
 * families of tube rings, each in its own colour. Marks are made up for after a long frame, so the
 * result does not depend on the frame rate. The rings are effects of their own and outlive the
 * burst that made them. A growing ground ring is checked separately through its maker.
 */
#include "effect/classes/combo_burst.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CCombo;
using testing::ElementsAre;
using testing::IsEmpty;

class ComboBurst : public effect_recorder_t {};

TEST_F(ComboBurst, AFirstLongFrameLaysTheDiscFiveSparksAndARingOfEachFamily) {
    auto* combo = new CCombo({0, 0, 0}, 0x64C85050, 0x78C83232, true, 5, 2);
    EXPECT_THAT(frame(0).sounds, ElementsAre("ef802"));
    // The disc is found by its lifetime of 0.7 s, so another billboard of the same lifetime in
    // group 5 would upset the count.
    const std::vector<CBillboard*> disc = billboards_living(5, 0.7);
    ASSERT_EQ(disc.size(), 1u);
    EXPECT_EQ(disc[0]->initial.color, 0xFFC85050u) << "the disc is opaque in the ring colour";
    EXPECT_FLOAT_EQ(disc[0]->initial.pos.y, 0.3f);
    EXPECT_FLOAT_EQ(disc[0]->initial.size.x, 4.0f);
    // 0.11 s lies between the marks at 0.10 and 0.12 s, which keeps the count of five clear of
    // rounding.
    frame(0.11);
    EXPECT_EQ(combo->RingsA(), 1);
    EXPECT_EQ(combo->RingsB(), 1);
    // Five marks of 0.02 s; each spark starts on a circle of 0.7 to 0.9 times 2 round the point.
    const auto sparks = billboards_of<CPrimitive>(5, [](const CPrimitive& p) { return p.faceAxis; });
    ASSERT_EQ(sparks.size(), 5u);
    for (const CPrimitive* spark : sparks) {
        const math::vec3_t off = spark->initial.pos - math::vec3_t{0, 0.3f, 0};
        EXPECT_NEAR(length(off), 0.8f * 2, 0.2f * 2 + 1e-4f);
        // The mask drops the alpha, so only the spark's RGB is compared with the second colour.
        EXPECT_EQ(spark->initial.color & 0x00FFFFFFu, 0xC83232u);
    }
    // The tubes keep their colour's RGB under 80 % and 62.5 % of its alpha; the first ring is clear.
    const std::vector<CEffectModel*> tubes = effects_of<CEffectModel>();
    ASSERT_EQ(tubes.size(), 2u);
    // Alpha 0x64 is 100, and 80 % of it is 80 or 0x50. For the second family 0x78 is 120, and 62.5
    // % of it is 75 or 0x4B. The first family's ring has to be made first for these indices to
    // hold.
    EXPECT_EQ(tubes[0]->initial.colorB, 0x50C85050u);
    EXPECT_EQ(tubes[0]->initial.colorA >> 24, 0u);
    EXPECT_EQ(tubes[1]->initial.colorB, 0x4BC83232u);
    EXPECT_EQ(tubes[1]->model.segments, 24u);
}

TEST_F(ComboBurst, OneFrameOverTheWholeLifeMakesTheFourRingsOfTheFirstFamilyAndEnds) {
    auto* combo = new CCombo({0, 0, 0}, 0x64C85050, 0x78C83232, false, 5, 1);
    EXPECT_THAT(frame(0).sounds, IsEmpty()) << "without its sound flag it is silent";
    frame(0.45);
    EXPECT_TRUE(effects_of<CCombo>().empty());
    (void)combo;
    // One step covers all the marks: four rings of the first family and three of the second, still
    // alive although the burst has left the table.
    EXPECT_EQ(effects_of<CEffectModel>().size(), 4u + 3u);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(ComboBurst, GroundRingsGrowFromTheirStartToTheirEndSize) {
    CPrimitive* ring = efEffect::SpawnGroundRingGrow({1, 0, 1}, 0.35, 0.5f, 2.0f, 0x78C83232, 5);
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->initial.size.x, 0.5f);
    EXPECT_EQ(ring->animSize.a, (math::vec2_t{2, 2}));
    EXPECT_FALSE(ring->useNormal);
    EXPECT_TRUE(ring->depthTest);
}

} // namespace
} // namespace test
