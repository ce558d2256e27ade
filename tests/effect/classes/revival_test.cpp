/*
 * Drives the revival effect, which raises shafts of light round a circle, one every 0.1 s at speed
 * 1, and ends at 1.5 s. The tests step time with frames and compare the effect's own count of
 * shafts with the marks passed. Its speed divides both times, so doubling it halves the spacing
 * and the length.
 */
#include "effect/billboard.h"
#include "effect/classes/revival.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Revival : public effect_recorder_t {};

TEST_F(Revival, ShaftsRiseOneAfterAnotherRoundTheCircle) {
    auto* revival = new efEffect::CRevival({0, 0, 0}, 2, 4, 3, 1);
    frame(0);
    EXPECT_THAT(frames.back().sounds, ElementsAre("ef107"));
    // The first shaft needs no waiting: it comes with the first update, at age 0.
    EXPECT_EQ(revival->rays_made(), 1);
    const CVertexMgr* glows = CVertexMgr::Find(5);
    ASSERT_NE(glows, nullptr);
    // The ring, the column and the first shaft, at angle 0 on the circle of radius 3, growing five sizes up.
    const CBillboard* shaft = glows->Billboards()[2];
    ASSERT_NE(shaft, nullptr);
    EXPECT_EQ(shaft->initial.pos, (math::vec3_t{3, 0, 0}));
    EXPECT_FLOAT_EQ(shaft->animSize.a.y, 5.0f);
    EXPECT_FLOAT_EQ(shaft->animPos.a.y, 5.0f) << "its centre rises with it, so its foot stays on the ground";
    frame(0.1);
    EXPECT_EQ(revival->rays_made(), 2);
    frame(0.25);
    // The age is now 0.35 s, past the marks at 0, 0.1, 0.2 and 0.3.
    EXPECT_EQ(revival->rays_made(), 4) << "all four by 0.3 s";
    frame(1.2);
    // 0.35 + 1.2 = 1.55 s.
    EXPECT_THAT(effects_of<efEffect::CRevival>(), IsEmpty()) << "it ends at 1.5 s";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(Revival, ItsSpeedDividesItsTimesAndNoSpeedEndsIt) {
    auto* fast = new efEffect::CRevival({0, 0, 0}, 1, 8, 1, 2);
    frame(0);
    frame(0.05);
    EXPECT_EQ(fast->rays_made(), 2) << "0.1 s apart at speed 1 is 0.05 s at speed 2";
    frame(0.75);
    EXPECT_THAT(effects_of<efEffect::CRevival>(), IsEmpty()) << "over by 0.75 s at speed 2";
    CEffect::ClearAll();
    // Neither value can divide a time usefully: 0 gives infinity, and comparisons with NaN are
    // false, so an end test on the age might never hold. The effect must be gone after its first
    // update.
    for (const double speed : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        new efEffect::CRevival({0, 0, 0}, 1, 3, 1, speed);
        frame(0);
        EXPECT_THAT(effects_of<efEffect::CRevival>(), IsEmpty()) << speed;
    }
    auto* many = new efEffect::CRevival({0, 0, 0}, 1, 1'000'000, 1, 1);
    // The cap applies on construction, before any frame has run.
    EXPECT_EQ(many->rays(), efEffect::CRevival::max_rays);
}

} // namespace
} // namespace test
