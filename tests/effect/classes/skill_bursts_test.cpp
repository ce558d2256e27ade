/*
 * Spawns the large composite skills (spark fountain, crush field, stone thrust, lightning nova,
 * rising whirl) and counts the parts each one is built from. Each spawner creates many independent
 * effects at once and staggers them by a negative age or elapsed time, so most checks need no
 * frame at all. The live lists keep the order of creation, and several tests index into them on
 * that basis. Sound lists and live effects carry over from one spawn to the next, so loops that
 * spawn repeatedly empty both before the next round.
 */
#include "effect/billboard.h"
#include "effect/classes/crush.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/rotate_attack.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/skill_bursts.h"
#include "effect/classes/thrust_hits.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace test {
namespace {

using testing::ElementsAre;

class SkillBursts : public effect_recorder_t {};

TEST_F(SkillBursts, AFountainMakesAWindRingEveryTenthOfItsDuration) {
    struct case_t {
        double duration;
        std::size_t rings;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One ring per full 0.1 s, from 0 to 256: 0.05 s is too short for any, negative and NaN
    // durations give none, and 1e30 meets the cap. The twenty sparks come regardless.
    for (const auto& [duration, rings] :
         {case_t{0.05, 0}, case_t{1.0, 10}, case_t{-1, 0}, case_t{nan, 0}, case_t{1e30, 256}}) {
        efEffect::SpawnSparkFountain({0, 0, 0}, 1, duration);
        EXPECT_THAT(take_sounds(), ElementsAre("ef600"));
        const std::vector<const CBillboard*> all = live_billboards(5);
        ASSERT_EQ(all.size(), rings + 20) << duration;
        if (rings == 10) {
            // The tenth ring waits nine steps of 0.1 s. Rings are made before sparks, so index 9
            // is the last ring and the sparks start at index 10.
            EXPECT_DOUBLE_EQ(all[9]->age, -0.9);
        }
        // Twenty sparks under gravity, at least 140 of alpha.
        for (std::size_t i = rings; i < all.size(); ++i) {
            // The second term of the motion is a constant pull of 30 downwards.
            EXPECT_EQ(all[i]->animPos.b, (math::vec3_t{0, -30, 0}));
            EXPECT_GE(all[i]->initial.color >> 24, 140u);
        }
        CEffect::ClearAll();
    }
}

TEST_F(SkillBursts, ACrushFieldRaisesRocksAndStrikesLightningOnADiamond) {
    // The centre lies off the origin, so a part placed without regard to it would fail the
    // distance checks below.
    efEffect::SpawnCrushField({10, 0, 0});
    EXPECT_EQ(effects_of<efEffect::CFireStorm>().size(), 1u);
    std::vector<std::pair<math::vec3_t, math::vec3_t>> rocks;
    for (const efEffect::CCrush* rock : effects_of<efEffect::CCrush>()) {
        EXPECT_DOUBLE_EQ(rock->elapsed, -0.3);
        EXPECT_FALSE(rock->playSound);
        rocks.emplace_back(rock->Position(), rock->Size());
    }
    EXPECT_EQ(effects_of<efEffect::CGlaciation>().size(), 1u);
    // One large rock in the middle and twelve small ones on |i| + |j| = 3, the outermost 15 units out.
    ASSERT_EQ(rocks.size(), 13u);
    int large = 0;
    for (const auto& [at, size] : rocks) {
        // Points lie on a grid 5 units wide round the centre, so this recovers |i| + |j|. For (20,
        // 0, 5) it is (10 + 5) / 5 = 3.
        const float ring = (std::fabs(at.x - 10) + std::fabs(at.z)) / 5;
        if (size.y == 4 * 1.2f) {
            ++large;
            EXPECT_FLOAT_EQ(ring, 0);
            // The middle rock is 4.8 high and starts a quarter of that, 1.2, below the ground.
            EXPECT_FLOAT_EQ(at.y, -1.2f);
        } else {
            EXPECT_FLOAT_EQ(ring, 3) << at.x << " " << at.z;
            EXPECT_FLOAT_EQ(size.x, 1.6f);
        }
    }
    EXPECT_EQ(large, 1);
    // Three bolts a point on the eight points with |i| + |j| = 2, each 0.3 s late and pointed.
    const std::vector<CLightningVolt*> bolts = effects_of<CLightningVolt>();
    // A diamond |i| + |j| = n has 4n points: 8 for n = 2, with three bolts each, and 12 for the
    // small rocks at n = 3.
    ASSERT_EQ(bolts.size(), 24u);
    for (const CLightningVolt* bolt : bolts) {
        EXPECT_FLOAT_EQ((std::fabs(bolt->end.x - 10) + std::fabs(bolt->end.z)) / 5, 2);
        EXPECT_FLOAT_EQ(bolt->start.y, 40);
        EXPECT_TRUE(bolt->taper);
        EXPECT_DOUBLE_EQ(bolt->elapsed, -0.3);
    }
    EXPECT_EQ(effects_of<CThunderBall>().size(), 8u);
    // The parts bring sounds of their own, so the list is only required to contain these two.
    EXPECT_THAT(take_sounds(), testing::IsSupersetOf({"ef077", "ef121"}));
    EXPECT_TRUE(run_to_end(6));
}

TEST_F(SkillBursts, StoneChipsFlyAlongTheHeading) {
    struct case_t {
        float heading;
        math::vec3_t along;
    };
    // A heading of 0 points along +z and a quarter turn along +x. The cosine of the float π / 2 is
    // not quite 0, which the tolerances below absorb.
    for (const auto& [heading, along] : {case_t{0, {0, 0, 1}}, case_t{std::numbers::pi_v<float> / 2, {1, 0, 0}}}) {
        efEffect::SpawnStoneThrust({0, 0, 0}, 10, heading);
        // The thrust is the warm mesh thrust at half the scale, which sounds for itself before the burst's list;
        // a sound asked for again while it is held off is not started twice.
        EXPECT_TRUE(effects_of<efEffect::CHitThrust3>().empty());
        const std::vector<efEffect::CHitThrust2*> thrusts = effects_of<efEffect::CHitThrust2>();
        ASSERT_EQ(thrusts.size(), 1u);
        EXPECT_FALSE(thrusts[0]->Cool());
        EXPECT_FLOAT_EQ(thrusts[0]->Scale(), 5);
        EXPECT_THAT(take_sounds(),
                    ElementsAre("ef704", "ef933", "ef703", "ef095", "ef061", "ef806", "ef060", "ef073", "ef803"));
        const std::vector<const CBillboard*> chips = live_billboards(5);
        ASSERT_GE(chips.size(), 12u);
        // The twelve flying chips come first in the group; whatever follows them is not checked.
        for (std::size_t i = 0; i < 12; ++i) {
            // Each flying chip ends 12 to 24 units further along the heading than it starts.
            const math::vec3_t moved = chips[i]->animPos.a - chips[i]->initial.pos;
            EXPECT_GE(dot(moved, along), 12.0f - 1e-3f);
            EXPECT_LE(dot(moved, along), 24.0f + 1e-3f);
            // What remains after removing the part along the heading is sideways drift, and there
            // must be none.
            EXPECT_NEAR(length(moved - along * dot(moved, along)), 0, 1e-3f);
        }
        CEffect::ClearAll();
        (void)take_sounds();
    }
}

TEST_F(SkillBursts, TheStoneThrustIsTheLoudWarmThrustWhoseTrainRunsToSkyBlue) {
    efEffect::SpawnStoneThrust({0, 0, 0}, 10, 0);
    const std::vector<efEffect::CHitThrust2*> thrusts = effects_of<efEffect::CHitThrust2>();
    ASSERT_EQ(thrusts.size(), 1u);
    EXPECT_TRUE(effects_of<efEffect::CHitThrust3>().empty()) << "not the silent thrust";
    EXPECT_FALSE(thrusts[0]->Cool());
    frame(0);
    // 0.05 s is just enough for the first train cone at 0.045 s.
    frame(0.05);
    // The opening cones at 0.005 s, the first train cone at 0.045 s.
    const std::vector<CEffectModel*> meshes = effects_of<CEffectModel>();
    ASSERT_GE(meshes.size(), 3u);
    const auto bottom_rgb = [](const CEffectModel& mesh) {
        // Takes the vertex after the first segments + 1 and drops its alpha, so fading cannot
        // disturb the colour.
        return mesh.model.Vertices()[mesh.model.segments + 1].diffuse & 0xFFFFFFu;
    };
    // The two opening cones take indices 0 and 1, so index 2 is the first cone of the train.
    EXPECT_EQ(bottom_rgb(*meshes[0]), 0xC83232u) << "the warm cone tip";
    EXPECT_EQ(bottom_rgb(*meshes[2]), 0x1E91FFu) << "the train's sky blue, warm or cool";
}

TEST_F(SkillBursts, ANovaLeapsThirtyRunsOutWithinFourFifthsOfASecond) {
    efEffect::SpawnLightningNova({0, 0, 0}, 3);
    EXPECT_EQ(effects_of<efEffect::CRotateAttack>().size(), 1u);
    const std::vector<CLightningRun*> runs = effects_of<CLightningRun>();
    ASSERT_EQ(runs.size(), 30u);
    for (const CLightningRun* run : runs) {
        EXPECT_LE(run->elapsed, 0.0);
        // Each run gets its own delay of less than 0.8 s, and a delay of 0 is allowed.
        EXPECT_GT(run->elapsed, -0.8);
        // The nova stands at the origin, so the length of the end point is its distance from the
        // centre: twice the size 3.
        EXPECT_NEAR(length(run->end), 6.0f, 1e-4f);
        EXPECT_GE(run->lifetime, 0.2);
        EXPECT_LT(run->lifetime, 0.35);
        EXPECT_FALSE(run->depthTest);
    }
    EXPECT_THAT(take_sounds(), ElementsAre("ef060", "ef073", "ef704", "ef810", "ef933", "ef153", "ef930b"));
    // The last run is over before 0.8 + 0.35 = 1.15 s, well inside this limit.
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(SkillBursts, AWhirlRaisesFortyBeadsAndFortyRedStreaks) {
    efEffect::SpawnRisingWhirl({0, 0, 0}, 3);
    EXPECT_EQ(effects_of<efEffect::CRotateBlow>().size(), 1u);
    const std::vector<const CBillboard*> all = live_billboards(5);
    // Three quads come first, then the forty beads, then the forty streaks, which therefore begin
    // at index 43.
    ASSERT_EQ(all.size(), 3u + 40u + 40u);
    for (std::size_t i = 43; i < all.size(); ++i) {
        // A static_cast checks nothing, so it depends on that order: a plain billboard at one of
        // these places would make the reads of faceAxis and normal undefined.
        const auto* streak = static_cast<const CPrimitive*>(all[i]);
        EXPECT_EQ(streak->initial.color & 0x00FFFFFFu, 0xC85032u);
        EXPECT_GE(streak->initial.color >> 24, 153u);
        EXPECT_TRUE(streak->faceAxis);
        // With faceAxis set, normal holds the axis the streak is drawn along, not a surface
        // direction.
        EXPECT_NEAR(streak->normal.y, 1.0f, 1e-6f) << "it rises straight up";
    }
}

} // namespace
} // namespace test
