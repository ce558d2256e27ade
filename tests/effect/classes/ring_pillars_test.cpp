/*
 * Builds pillars, columns and circles out of flat rings and rising streaks and inspects the quads
 * right after spawning, without running a frame. Staggering therefore shows up as negative ages,
 * the delay each quad has yet to wait. Rings and streaks share group 5 and are told apart by their
 * dynamic type. Sounds and billboards pile up between spawns, so each is emptied before the next
 * count.
 */
#include "effect/billboard.h"
#include "effect/classes/ring_pillars.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;

class RingPillars : public effect_recorder_t {
protected:
    // Rings lie flat as world quads; streaks face the screen.
    static std::pair<std::size_t, std::size_t> rings_and_streaks() {
        // CPrimitive derives from CBillboard, so the cast succeeds for rings only. Group 5 must
        // already have a batcher, as the result of Find is used unchecked: spawn first, then call.
        std::size_t rings = 0;
        std::size_t streaks = 0;
        for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
            if (b != nullptr) {
                (dynamic_cast<const CPrimitive*>(b) != nullptr ? rings : streaks) += 1;
            }
        }
        return {rings, streaks};
    }
};

TEST_F(RingPillars, APillarIsTenRingsAndTwentyStreaksAndACircleSixtyAndThirty) {
    efEffect::SpawnRingPillar({0, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef805", "ef071", "ef108"));
    EXPECT_EQ(rings_and_streaks(), (std::pair<std::size_t, std::size_t>{10, 20}));
    CEffect::ClearAll();
    efEffect::SpawnRingPillarCircle({0, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef805", "ef071", "ef108", "ef107"));
    // Sixty rings make six pillars' worth, but the streaks do not scale alike: 30, not 120.
    EXPECT_EQ(rings_and_streaks(), (std::pair<std::size_t, std::size_t>{60, 30}));
}

TEST_F(RingPillars, AColumnIsNineUnitsHighWhateverItsSizeAndBuildsUpFromTheBottom) {
    for (const float size : {1.0f, 5.0f}) {
        efEffect::SpawnRingColumn({0, 0, 0}, u"s_ring0", size, 9);
        const auto& rings = CVertexMgr::Find(5)->Billboards();
        ASSERT_EQ(rings.size(), 10u);
        for (std::size_t i = 0; i < rings.size(); ++i) {
            // Ten rings share the height of 9 in steps of 0.9, so the topmost sits at 8.1.
            EXPECT_FLOAT_EQ(rings[i]->initial.pos.y, 0.9f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(rings[i]->initial.size.x, size);
            // The delay grows with the height: the bottom ring starts at once, the top one after 9
            // x 0.06 = 0.54 s.
            EXPECT_DOUBLE_EQ(rings[i]->age, -0.06 * static_cast<double>(i));
            EXPECT_FLOAT_EQ(rings[i]->animRotation.a, 0.06f * static_cast<float>(i) + 0.4f);
        }
        CEffect::ClearAll();
    }
}

TEST_F(RingPillars, AStreakOfNoRadiusRisesOnTheAxisAfterItsDelay) {
    efEffect::SpawnRisingStreak({1, 0, 2}, 0, 9, 0.5f, 0.45);
    const CBillboard* streak = CVertexMgr::Find(5)->Billboards()[0];
    // With a radius of 0, x and z stay those of the given point; the start height of 1.8 is a
    // fifth of the height 9.
    EXPECT_EQ(streak->initial.pos, (math::vec3_t{1, 1.8f, 2}));
    EXPECT_DOUBLE_EQ(streak->age, -0.45);
    EXPECT_EQ(streak->animSize.a, (math::vec2_t{0.5f, 2.0f}));
    // It rises 0.8 to 1.6 heights.
    EXPECT_GE(streak->animPos.a.y, 1.8f + 7.2f - 1e-4f);
    // The target is an absolute position that includes the start height, so it lies between 9 and
    // 16.2.
    EXPECT_LE(streak->animPos.a.y, 1.8f + 14.4f + 1e-4f);
    EXPECT_GE(streak->lifetime, 0.8);
    EXPECT_LT(streak->lifetime, 1.2);
}

} // namespace
} // namespace test
