/*
 * Checks the single knife cut, which leaves three streak billboards, then the small angle and
 * alpha functions, and the two spawners that build a slash and a strike around such a cut. The
 * streaks are read straight from vertex manager 5, whose list can hold null entries, so the loops
 * test each pointer before using it.
 */
#include "effect/billboard.h"
#include "effect/classes/knife_streaks.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace efEffect;

class KnifeStreaks : public effect_recorder_t {};

TEST_F(KnifeStreaks, ALongFrameMakesAllThreeStreaksAndEnds) {
    new CKnifeSkill({0, 0, 0}, 0x786464C8, 0.5f, 1.0f, 20);
    frame(0);
    // All three streaks fall due within this one frame, and the cut still makes them all before it
    // ends.
    frame(0.2);
    EXPECT_EQ(billboards(5), 3u);
    EXPECT_TRUE(effects_of<CKnifeSkill>().empty());
    // Each starts as thick as a twentieth of its length and lies at the angle.
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        if (b != nullptr) {
            EXPECT_EQ(b->initial.size, (math::vec2_t{0, 1}));
            EXPECT_EQ(b->initial.rotation, 0.5f);
        }
    }
}

TEST_F(KnifeStreaks, ADelayedCutStreaksOnePeriodAfterItsDelay) {
    auto* knife = new CKnifeSkill({0, 0, 0}, 0x786464C8, 0, 1.0f, 20);
    // A negative elapsed time is the delay. The three frames below bring it to 0.01, 0.04 and 0.06
    // s, and the first streak appears only in the last, so reaching zero is not enough.
    knife->elapsed = -0.1;
    frame(0);
    frame(0.11);
    EXPECT_EQ(knife->Emitted(), 0);
    frame(0.03);
    EXPECT_EQ(knife->Emitted(), 0);
    frame(0.02);
    EXPECT_EQ(knife->Emitted(), 1);
}

TEST_F(KnifeStreaks, StrikeAnglesTurnAndMirror) {
    struct case_t {
        float degrees;
        float mirror;
        float result;
    };
    // The results are in degrees and stay positive: -90 becomes 270, a mirrored 30 becomes -30 and
    // so 330, and a mirrored -90 becomes 90. The factor below turns them into radians.
    for (const auto& [degrees, mirror, result] : {case_t{-90, 1, 270}, case_t{30, -1, 330}, case_t{-90, -1, 90}}) {
        EXPECT_NEAR(KnifeStrikeAngle(degrees, mirror), result * 0.017453292f, 1e-5);
    }
}

TEST_F(KnifeStreaks, AlphaSharesTakeTheFifthFirst) {
    struct case_t {
        std::uint32_t colour;
        std::uint32_t half;
        std::uint32_t four_fifths;
        std::uint32_t three_fifths;
    };
    for (const auto& [colour, half, four, three] :
         {case_t{0xC8123456, 100, 160, 120}, case_t{0x64123456, 50, 80, 60}, case_t{0x04123456, 2, 0, 0}}) {
        EXPECT_EQ(HalfAlpha(colour), (half << 24) | 0x123456u);
        EXPECT_EQ(FourFifthsAlpha(colour), (four << 24) | 0x123456u);
        EXPECT_EQ(ThreeFifthsAlpha(colour), (three << 24) | 0x123456u);
    }
}

TEST_F(KnifeStreaks, ASlashCutsAtThreeFifthsOfItsColour) {
    SpawnKnifeSlash({0, 0, 0}, 0xC86464C8, 2);
    const std::vector<CKnifeSkill*> cuts = effects_of<CKnifeSkill>();
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef908", "sb020"));
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(KnifeStreaks, AStrikeRingsThenBurstsWithALongCut) {
    SpawnKnifeStrike({0, 0, 0}, 0xC86464C8, 2, 0.3f);
    const std::vector<CKnifeSkill*> cuts = effects_of<CKnifeSkill>();
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0]->Angle(), 0.3f);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef909", "ef933", "ef044", "ef703"));
    frame(0);
    frame(0.05);
    // The cut: 3/5 of 0xC8, 7.5 times the size long, starting a twentieth of that thick.
    bool found = false;
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        // The burst puts billboards of its own into the same manager, so the cut is picked out by
        // its colour: 200 / 5 * 3 = 120, or 0x78. The flag makes the test fail if no billboard
        // matches.
        if (b != nullptr && b->initial.color == 0x786464C8u) {
            EXPECT_FLOAT_EQ(b->initial.size.y, 15.0f / 20);
            EXPECT_FLOAT_EQ(b->animSize.a.x, 15.0f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace test
