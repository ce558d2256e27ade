#include "effect/billboard.h"
#include "effect/classes/floor_emitters.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CFlowerLight;
using efEffect::CSquareTrap;
using efEffect::CYinyang;

class FloorEmitters : public effect_recorder_t {};

TEST_F(FloorEmitters, ASquareTrapScalesItsColoursAlphaForEachSquare) {
    new CSquareTrap({0, 0, 0}, 0xC832C832, 2);
    frame(0);
    frame(0.9);
    // Alpha 200: black squares at 200 x 120 / 255 = 94, coloured ones at 60 and growing ones at 140.
    const std::vector<const CBillboard*> dark = live_billboards(2);
    ASSERT_EQ(dark.size(), 4u);
    EXPECT_EQ(dark[0]->initial.color, 0x5E000000u);
    const std::vector<const CBillboard*> bright = live_billboards(5);
    ASSERT_EQ(bright.size(), 9u + 1u);
    EXPECT_EQ(bright[0]->initial.color, 0x3C32C832u);
    EXPECT_EQ(bright.back()->initial.color, 0x8C32C832u);
    EXPECT_EQ(bright.back()->animSize.a, (math::vec2_t{2, 2}));
}

TEST_F(FloorEmitters, ShowOffEndsAtTheNextUpdateWithoutEmitting) {
    auto* light = new CFlowerLight({0, 0, 0}, 1);
    frame(0);
    frame(0.1);
    const std::size_t before = live_billboards(5).size();
    EXPECT_GT(before, 0u);
    light->Show(0);
    frame(0.5);
    EXPECT_TRUE(effects_of<CFlowerLight>().empty());
    EXPECT_EQ(live_billboards(5).size(), before);
}

TEST_F(FloorEmitters, APauseMakesNothingAndTheResumeMakesNoBurst) {
    auto* trap = new CSquareTrap({0, 0, 0}, 0xC83232C8, 1);
    frame(0);
    trap->SetFlag(false, 0);
    for (int i = 0; i < 10; ++i) {
        frame(0.1);
    }
    EXPECT_TRUE(live_billboards(5).empty());
    EXPECT_EQ(effects_of<CSquareTrap>().size(), 1u);
    trap->SetFlag(true, 0);
    frame(0.1);
    // At most one mark of each period passed in that frame; the fifteen or so of the pause are not made up.
    EXPECT_EQ(live_billboards(5).size(), 1u);
    EXPECT_LE(live_billboards(2).size(), 1u);
    trap->Show(0);
    trap->Show(1);
    frame(0.1);
    EXPECT_EQ(effects_of<CSquareTrap>().size(), 1u) << "shown again before the update";
}

TEST_F(FloorEmitters, TheYinYangsRingsStreaksAndSparksTakeTurnsBetweenGroups) {
    new CYinyang({0, 0, 0}, 1);
    frame(0);
    frame(0.05);
    // The first streak and spark go to group 6: the streak at alpha 240, the spark at 90.
    const std::vector<const CBillboard*> first = live_billboards(6);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->initial.color, 0xF0808080u);
    EXPECT_EQ(first[1]->initial.color, 0x5A808080u);
    EXPECT_TRUE(live_billboards(5).empty());
    frame(0.05);
    const std::vector<const CBillboard*> second = live_billboards(5);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->initial.color, 0x60808080u);
    EXPECT_EQ(second[1]->initial.color, 0x3C808080u);
    frame(0.6);
    // The first ring, at 0.7 s, goes to group 6 at alpha 224.
    bool ring = false;
    for (const CBillboard* b : live_billboards(6)) {
        ring = ring || b->initial.color == 0xE0808080u;
    }
    EXPECT_TRUE(ring);
    // The sign turns at half a radian a second.
    const std::vector<const CBillboard*> signs = live_billboards(2);
    ASSERT_FALSE(signs.empty());
    EXPECT_NEAR(signs.back()->initial.rotation, 0.5f * 0.69f, 0.02f);
}

TEST_F(FloorEmitters, AtScaleZeroTheEmittersStillRun) {
    new CFlowerLight({0, 0, 0}, 0);
    frame(0);
    frame(0.1);
    const std::vector<const CBillboard*> all = live_billboards(5);
    ASSERT_EQ(all.size(), 4u);
    for (const CBillboard* b : all) {
        EXPECT_EQ(b->initial.size.x, 0.0f);
    }
}

} // namespace
} // namespace test
