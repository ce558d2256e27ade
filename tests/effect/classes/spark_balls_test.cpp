/*
 * Spawns spark balls, spiral smoke and thunder runs, and reads the start ages, places and colours
 * of what they make. A spawn call creates its parts at once and staggers them with negative ages,
 * so most checks need no frame. Streaks and flashes share a colour and are counted together, three
 * and two. Streak places also depend on the shared camera view, which has to be set before the
 * spawn.
 */
#include "effect/billboard.h"
#include "effect/classes/spark_balls.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using namespace efEffect;
using testing::ElementsAre;

class SparkBalls : public effect_recorder_t {
protected:
    // Picks billboards of set 5 by exact colour, alpha included; the texture is not looked at. The
    // set must already exist, so spawn something into it first. Null slots are passed over.
    static std::vector<const CBillboard*> textured_like(std::uint32_t colour) {
        std::vector<const CBillboard*> found;
        for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
            if (b != nullptr && b->initial.color == colour) {
                found.push_back(b);
            }
        }
        return found;
    }
};

TEST_F(SparkBalls, TheAngleTurnsAndMirrors) {
    struct case_t {
        float degrees;
        float mirror;
        float result;
    };
    // A mirror of -1 negates the angle, and 0 acts like 1. The result is brought into one positive
    // turn: -90 becomes 270, and 30 mirrored becomes -30, then 330.
    for (const auto& [degrees, mirror, result] :
         {case_t{-90, 1, 270}, case_t{-90, -1, 90}, case_t{30, -1, 330}, case_t{30, 0, 30}}) {
        EXPECT_NEAR(SparkBallAngle(degrees, mirror), result * 0.0174533f, 1e-5) << degrees << " " << mirror;
    }
}

TEST_F(SparkBalls, TheStreaksRunUpTheScreenOfARolledCamera) {
    // Looking along +z with the camera's up along +x: a streak at angle 0 runs from -x to +x through the point.
    CEffectView& view = CEffectView::Get();
    view.look = {0, 0, 1};
    view.up = {1, 0, 0};
    SpawnSparkBall({0, 0, 0}, false, 2, 0, 1, 1, 0, false, 4, 0);
    const std::vector<const CBillboard*> streaks = textured_like(0xC8A0A032);
    ASSERT_EQ(streaks.size(), 5u) << "three streaks and two flashes";
    const CBillboard& first = *streaks.front();
    // The streak starts 3 units, or 1.5 times the size of 2, back along the camera's up. That is
    // -x here, so a start worked out from the world's up would fail on both x and y.
    EXPECT_NEAR(first.initial.pos.x, -3, 1e-5);
    EXPECT_NEAR(first.initial.pos.y, 0, 1e-5);
    EXPECT_NEAR(first.initial.pos.z, 0, 1e-5);
}

TEST_F(SparkBalls, ADelayedBallStreaksFirstAndTheRestATenthLater) {
    SpawnSparkBall({0, 0, 0}, true, 2, 30, 1, 1.4f, 4, false, 4, 0.5);
    // Yellow: three streaks, 0.05 s apart from 0.5 s, and two flashes from 0.6 s, in the streak colour.
    std::vector<double> ages;
    for (const CBillboard* b : textured_like(0xC8A0A032)) {
        ages.push_back(b->age);
    }
    EXPECT_THAT(ages, ElementsAre(-0.5, testing::DoubleNear(-0.55, 1e-12), testing::DoubleNear(-0.6, 1e-12),
                                  testing::DoubleNear(-0.6, 1e-12), testing::DoubleNear(-0.65, 1e-12)));
    std::vector<double> rings;
    for (const CEffectModel* ring : effects_of<CEffectModel>()) {
        rings.push_back(ring->elapsed);
    }
    EXPECT_THAT(rings, ElementsAre(testing::DoubleNear(-0.6, 1e-12), testing::DoubleNear(-0.67, 1e-12)));
    const std::vector<CLightningRun*> runs = effects_of<CLightningRun>();
    ASSERT_EQ(runs.size(), 30u);
    // The runs are spread over 0.3 s from the delay of 0.5 s on, so they are held to a range
    // rather than to single values.
    for (const CLightningRun* run : runs) {
        EXPECT_LE(run->elapsed, -0.5 + 1e-12);
        EXPECT_GE(run->elapsed, -0.8);
    }
    EXPECT_THAT(take_sounds(), ElementsAre("ef909", "ef933"));
}

TEST_F(SparkBalls, VariantThreeIsGreenAndTheLargestAngleMakesNoStreaks) {
    SpawnSparkBall({0, 0, 0}, false, 2, 0, 1, 1, 0, false, 3, 0);
    EXPECT_EQ(textured_like(0xC832D732).size(), 3u + 2u);
    // Clearing first keeps the earlier ball out of the next count, which would matter if the two
    // shared a colour.
    CEffect::ClearAll();
    SpawnSparkBall({0, 0, 0}, false, 2, no_streaks, no_streaks, 1, 0, false, 4, 0);
    EXPECT_EQ(textured_like(0xC8A0A032).size(), 2u) << "the flashes alone";
}

TEST_F(SparkBalls, ASpiralOfNoRadiusPutsEveryPuffOnTheCentre) {
    SpawnSpiralSmoke({1, 2, 3}, 0xC8DC4669, 2, 0, 0, 0.1);
    const std::vector<CBillboard*> puffs = quads_of(5);
    ASSERT_EQ(puffs.size(), 160u);
    // With a radius of 0 the angle has no effect, so the places can be compared exactly.
    EXPECT_TRUE(std::ranges::all_of(puffs, [](const CBillboard* p) {
        return p->initial.pos == math::vec3_t{1, 2, 3};
    }));
    // They appear outward over half a second after the delay.
    EXPECT_DOUBLE_EQ(puffs.front()->age, -0.1);
    // The last puff belongs to step 39 of 40: 0.5 x 39 / 40 + 0.1 = 0.5875 s.
    EXPECT_NEAR(puffs.back()->age, -(0.5 * 39 / 40 + 0.1), 1e-6);
}

TEST_F(SparkBalls, ThunderRunsAddNoDelayWhenTheFirstTimeIsNotLater) {
    SpawnThunderRuns({0, 0, 0}, 2, 0.1, 0.1);
    const std::vector<CLightningRun*> runs = effects_of<CLightningRun>();
    ASSERT_EQ(runs.size(), 30u);
    for (const CLightningRun* run : runs) {
        // Both times are 0.1, so their difference adds nothing and only the spread of up to 0.3 s
        // is left.
        EXPECT_LE(run->elapsed, 0.0);
        EXPECT_GE(run->elapsed, -0.3);
        EXPECT_FALSE(run->depthTest);
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(SparkBalls, AnIceBallThrowsShardsWithItsSounds) {
    SpawnSparkBallIce({0, 0, 0}, true, 2, 0, 1, 1, 1, false);
    EXPECT_EQ(textured_like(0xC85046F0).size(), 3u + 2u) << "streaks and flashes";
    // The shards have a colour of their own, which keeps them out of the streak and flash count.
    EXPECT_EQ(textured_like(0xC86464C8).size(), 12u) << "shards";
    EXPECT_THAT(take_sounds(), ElementsAre("ef909", "ef376", "ef933"));
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
