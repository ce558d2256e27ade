/*
 * Runs an emitter that throws rays at fixed intervals, and spawns single streaks and sparks that
 * travel along eased paths. The emitter adds billboards to group 5 during its updates, so rays are
 * counted frame by frame, while the single quads are checked once at birth and again at a quarter
 * of their life. Random ray properties are tested against the limits of their draws.
 */
#include "effect/billboard.h"
#include "effect/classes/rays.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CConcentrate;

class RayBursts : public effect_recorder_t {};

TEST_F(RayBursts, RaysFollowTheIntervalMarks) {
    new CConcentrate({0, 0, 0}, 0x78FFFFFF, 5, 0.15, 0.005, 63, 0.2f);
    frame(0);
    EXPECT_EQ(billboards(5), 0u) << "the first update gets no time";
    std::size_t before = 0;
    double t = 0;
    for (int i = 1; i <= 6; ++i) {
        t += 1.0 / 60;
        // This is the number of live billboards, yet it equals the number ever made: the loop
        // covers 0.1 s and a ray lives at least 0.5 s.
        const std::size_t made = frame(1.0 / 60).billboards[5];
        const std::size_t this_frame = made - before;
        // 1/60 s holds 3.33 intervals of 0.005 s. The remainder carries over to the next frame, so
        // the total is 3 after one frame, 6 after two and 13 after four.
        EXPECT_TRUE(this_frame == 3 || this_frame == 4) << this_frame;
        EXPECT_EQ(made, static_cast<std::size_t>(std::floor(t / 0.005))) << "floor(t / interval) in all";
        before = made;
    }
    // The rays have the colour's alpha 0x78 times 200 to 254 over 255.
    for (const CBillboard* ray : CVertexMgr::Find(5)->Billboards()) {
        if (ray == nullptr) {
            continue;
        }
        const std::uint32_t alpha = ray->initial.color >> 24;
        // 0x78 is 120: 120 x 200 / 255 = 94.1 and 120 x 254 / 255 = 119.5, both cut to whole
        // numbers.
        EXPECT_GE(alpha, 94u);
        EXPECT_LE(alpha, 119u);
        EXPECT_EQ(ray->initial.color & 0x00ffffffu, 0x00ffffffu);
        EXPECT_GE(ray->initial.pivot.y, 1.1f);
        EXPECT_LT(ray->initial.pivot.y, 1.8f);
        EXPECT_GE(ray->lifetime, 0.5);
        EXPECT_LT(ray->lifetime, 0.9);
        EXPECT_FALSE(ray->depthTest);
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(RayBursts, WithoutDurationTheEmitterEndsAtOnce) {
    new CConcentrate({0, 0, 0}, 0x78FFFFFF, 5, 0, 0.005, 63, 0.2f);
    EXPECT_EQ(frame(0).effects, 0u);
    // An interval of 0 makes no rays however long it runs.
    new CConcentrate({0, 0, 0}, 0x78FFFFFF, 5, 1, 0, 63, 0.2f);
    frame(0);
    EXPECT_EQ(frame(0.5).billboards[5], 0u);
}

TEST_F(RayBursts, SparksAndStreaksTravelFromTheirPoint) {
    const math::vec3_t along{1, 0, 0};
    CPrimitive* streak = efEffect::SpawnBallStreak({0, 0, 0}, 0xFFFFFFFF, 1, 2, along, 10, 1.0);
    CBillboard* fly = efEffect::SpawnSparkFly({0, 0, 0}, 0xFFFFFFFF, 1.0, 2, 1, 0.5f, 3);
    CBillboard* gather = efEffect::SpawnSparkGather({0, 0, 0}, 0xFFFFFFFF, 2, 1, 0.5f, 3, 1.0);
    ASSERT_NE(streak, nullptr);
    ASSERT_NE(fly, nullptr);
    ASSERT_NE(gather, nullptr);
    EXPECT_EQ(streak->group, 2);
    EXPECT_TRUE(streak->faceAxis);
    EXPECT_EQ(streak->normal, along);
    EXPECT_EQ(streak->initial.size, (math::vec2_t{1.4f, 0.7f}));
    EXPECT_EQ(fly->initial.uv, (math::vec4_t{0, 0, 0.25f, 1}));
    // The second and fourth components are swapped against those of the flying spark, which turns
    // the texture end for end.
    EXPECT_EQ(gather->initial.uv, (math::vec4_t{0, 1, 0.25f, 0}));
    EXPECT_EQ(gather->initial.pivot, (math::vec2_t{0, 3}));
    frame(0);
    frame(0.25);
    // By square roots: half the way at a quarter of the life.
    EXPECT_NEAR(streak->current.pos.x, 5.0f, 1e-4f);
    // The pivot, not the position, carries the spark: sqrt(0.25) x 3 = 1.5.
    EXPECT_NEAR(fly->current.pivot.y, 1.5f, 1e-4f);
    // Squared: from 3 towards 0.4, a sixteenth of the way.
    EXPECT_NEAR(gather->current.pivot.y, 3 - 2.6f / 16, 1e-4f);
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
