/*
 * Checks effects that lay down further quads or meshes as time passes. Each test creates its
 * effect, runs a zero-length frame first, then steps time by known amounts and counts or measures
 * what is live. Magic squares leave spinning quads, auras leave streaks and ring bands, and the
 * ground circle is a single quad that changes size. Where Show is used, its effect appears at the
 * next frame, so a frame always follows the call before the result is read.
 */
#include "effect/billboard.h"
#include "effect/classes/magic_circle.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CMagicSquare;
using efEffect::CSkill;

class MagicCircles : public effect_recorder_t {};

TEST_F(MagicCircles, ACircleLaysAQuadAMarkAtTheSpinOfItsFrame) {
    auto* circle = new CMagicSquare({0, 0, 0}, 0x506464C8, 2, 1.0, 3);
    frame(0);
    // Three separate frames are needed because a mark takes the spin of the frame that lays it: at
    // 2 radians a second the three start at 0.2, 0.4 and 0.6.
    for (int i = 0; i < 3; ++i) {
        frame(0.1);
    }
    const std::vector<const CBillboard*> quads = live_billboards(5);
    ASSERT_EQ(quads.size(), 3u);
    double t = 0;
    for (const CBillboard* quad : quads) {
        t += 0.1;
        EXPECT_NEAR(quad->initial.rotation, 2 * t, 1e-5);
        EXPECT_NEAR(quad->animRotation.a, 2 * t + 0.4, 1e-5) << "0.4 further over its 0.5 s";
        EXPECT_EQ(quad->initial.pos, (math::vec3_t{0, 0.3f, 0}));
    }
    // Shown, it outlives its duration; hidden again, it ends.
    circle->Show(1);
    // This brings the time to 1.3 s, past the 1.0 s duration, so it is Show(1) that keeps the
    // circle alive.
    frame(1.0);
    EXPECT_EQ(effects_of<CMagicSquare>().size(), 1u);
    circle->Show(0);
    frame(0.1);
    EXPECT_TRUE(effects_of<CMagicSquare>().empty());
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(MagicCircles, AnAuraMakesFourRingsAtMostThenEnds) {
    new CSkill({0, 0, 0}, 0xC8C85032, 2, 3, 12);
    frame(0);
    // Speed 2: a streak every 0.01 s and a ring every 0.05 s; one long frame still makes only four rings.
    frame(0.3);
    EXPECT_TRUE(effects_of<CSkill>().empty());
    EXPECT_EQ(effects_of<CEffectModel>().size(), 4u);
    std::size_t streaks = 0;
    std::size_t rings = 0;
    // Group 5 mixes streaks and ring quads. A streak is told by its alpha of 0x78 together with
    // faceAxis, which is read only once the alpha has matched; the rest count as rings.
    for (const CBillboard* quad : live_billboards(5)) {
        (quad->initial.color >> 24 == 0x78 && static_cast<const CPrimitive*>(quad)->faceAxis ? streaks : rings) += 1;
    }
    EXPECT_EQ(rings, 4u);
    // 0.3 s at one per 0.01 s gives all 30 streaks, while the same time would allow six rings and
    // the limit holds them at four.
    EXPECT_EQ(streaks, 30u);
    for (const CEffectModel* band : effects_of<CEffectModel>()) {
        EXPECT_EQ(band->initial.colorA >> 24, 0u) << "the top edge is clear";
        // The band's lower colour keeps the aura's red, green and blue and halves its alpha: 0xC8
        // is 200, 0x64 is 100.
        EXPECT_EQ(band->initial.colorB, 0x64C85032u);
        EXPECT_EQ(band->initial.scale, (math::vec3_t{2.1f, 12, 2.1f}));
    }
    // Show(0) ends an aura at its next update; without a speed it ends at once.
    auto* stopped = new CSkill({0, 0, 0}, 0xC8C85032, 1, 3, 12);
    stopped->Show(0);
    new CSkill({0, 0, 0}, 0xC8C85032, 0, 3, 12);
    frame(0);
    EXPECT_TRUE(effects_of<CSkill>().empty());
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(MagicCircles, AGroundCircleChangesSize) {
    EXPECT_TRUE(efEffect::SpawnGroundCircle({1, 0, 1}, 1.0, 2, 6, 0xFFFFFFFF, 2, false));
    const std::vector<const CBillboard*> circles = live_billboards(2);
    ASSERT_EQ(circles.size(), 1u);
    frame(0);
    frame(0.5);
    // Halfway through its 1.0 s the size is halfway from 2 to 6, which is 4.
    EXPECT_NEAR(circles[0]->current.size.x, 4.0f, 1e-4f);
    EXPECT_FALSE(circles[0]->depthTest);
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
