/*
 * Fires the railgun effect directly and through the factory as number 104, and checks its beam,
 * its lightning, its sounds and the pulses at its muzzle. The carrier puts the beam into the batch
 * of group 5 on construction and adds a model at each interval mark as frames pass. A carrier made
 * with plain new turns up in the list of live effects, where effects_of finds it until it ends or
 * ClearAll removes it. Time moves only through frame, so the tests choose frame lengths that land
 * just past a mark.
 */
#include "effect/billboard.h"
#include "effect/classes/railgun.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CRailgun;

class Railgun : public effect_recorder_t {
protected:
    // Finds the beam by its pivot y of -1, the first such billboard in group 5. The result is null
    // when the group has no batcher or no such quad, so callers assert on it before reading. Slots
    // of the batch can be null and are skipped.
    static const CBillboard* beam() {
        if (const CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (const CBillboard* b : batcher->Billboards()) {
                if (b != nullptr && b->initial.pivot.y == -1) {
                    return b;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(Railgun, RoundsOfLightningFollowTheDuration) {
    struct case_t {
        double duration;
        std::int32_t rounds;
    };
    // The result stays within 1 to 256: a duration of 0 or NaN still gives one round, and 1e30
    // stops at the cap.
    for (const auto& [duration, rounds] :
         {case_t{0.1, 1}, case_t{1.0, 4}, case_t{0, 1}, case_t{std::nan(""), 1}, case_t{1e30, 256}}) {
        EXPECT_EQ(efEffect::RailgunRounds(duration), rounds) << duration;
    }
    EffectParam param;
    param.number = 104;
    param.scale = {1, 1, 1};
    param.set_first(1.0f);
    param.set_second(1.0f);
    held_effect_t held = CreateEffect(param);
    // A dynamic_cast of a null pointer yields null, so this also fails when the factory returned
    // nothing.
    ASSERT_NE(dynamic_cast<CRailgun*>(held.get()), nullptr);
    // Four rounds of eight runs, the pairs of round 1 starting 0.2, 0.22, 0.24 and 0.26 s late.
    const std::vector<::CLightningRun*> runs = effects_of<::CLightningRun>();
    ASSERT_EQ(runs.size(), 32u);
    // A negative elapsed is a delay still to run. Indices 8 and 15 are the first and last run of
    // round 1, and 15 belongs to its fourth pair: 0.2 + 3 x 0.02 = 0.26.
    EXPECT_DOUBLE_EQ(runs[8]->elapsed, -0.2);
    EXPECT_DOUBLE_EQ(runs[15]->elapsed, -0.26);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef925c", "ef077d", "ef048", "ef082", "ef153", "ef810", "ef931"));
}

TEST_F(Railgun, TheSignOfTheFacingPicksTheSide) {
    struct case_t {
        float facing;
        float rotation;
    };
    constexpr float quarter = std::numbers::pi_v<float> / 2;
    // A facing of exactly 0 counts with the positive side.
    for (const auto& [facing, rotation] : {case_t{-1, quarter}, case_t{0, -quarter}, case_t{1, -quarter}}) {
        new CRailgun({0, 0, 0}, 2, true, 1.0, facing, 150);
        ASSERT_NE(beam(), nullptr);
        EXPECT_FLOAT_EQ(beam()->initial.rotation, rotation) << facing;
        // The right quarter of the texture, 150 / (4 x 2) times along the beam.
        EXPECT_FLOAT_EQ(beam()->initial.uv.w, 18.75f);
        CEffect::ClearAll();
    }
}

TEST_F(Railgun, TheMuzzlePulsesEveryTwentiethUntilNinetyPercent) {
    new CRailgun({0, 0, 0}, 2, false, 1.0, 1, 150);
    frame(0);
    frame(0.12);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 2u) << "marks at 0.05 and 0.1";
    CEffect::ClearAll();

    // A fresh railgun takes the marks in one long frame: 0.86 / 0.05 is 17.2, hence 17 models.
    new CRailgun({0, 0, 0}, 2, false, 1.0, 1, 150);
    frame(0);
    frame(0.86);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 17u);
    // From 0.86 to 0.96: the mark at 0.86 + 0 is made, the next (0.91) is past 0.9 s.
    frame(0.1);
    // The 17 earlier bands last 0.3 s and are still listed, so the count rises by one.
    EXPECT_EQ(effects_of<CEffectModel>().size(), 18u);
    EXPECT_EQ(effects_of<CRailgun>().size(), 1u);
    frame(0.1);
    EXPECT_TRUE(effects_of<CRailgun>().empty()) << "the carrier's second is over";
}

TEST_F(Railgun, ABandStaysClearAtItsInnerRingWhileItFades) {
    new CRailgun({0, 0, 0}, 2, false, 1.0, 1, 150);
    frame(0);
    frame(0.06);
    const std::vector<CEffectModel*> bands = effects_of<CEffectModel>();
    ASSERT_EQ(bands.size(), 1u);
    // Reads the vertices anew at each call, so it must run after an Update. The start values 255
    // and 0 give way to whatever alpha comes first.
    const auto alphas = [&] {
        std::uint32_t least = 255;
        std::uint32_t most = 0;
        for (const effect_mesh_vertex_t& vertex : bands[0]->model.Vertices()) {
            least = std::min(least, vertex.diffuse >> 24);
            most = std::max(most, vertex.diffuse >> 24);
        }
        return std::pair{least, most};
    };
    // 0.15 of its 0.3 s: three quarters up the fade in, squared, of the outer ring's 0x64 is 56.
    bands[0]->elapsed = 0.045;
    // Update(0) recomputes the vertices for the elapsed time set by hand without adding to it. In
    // numbers: 0.045 / 0.3 = 0.15, 0.15 / 0.2 = 0.75, and 0.75² x 100 = 56.25, cut to 56.
    ASSERT_TRUE(bands[0]->Update(0));
    EXPECT_EQ(alphas(), std::pair(0u, 56u));
    // Held at full strength from a fifth of its life.
    bands[0]->elapsed = 0.1;
    ASSERT_TRUE(bands[0]->Update(0));
    EXPECT_EQ(alphas(), std::pair(0u, 0x64u));
}

TEST_F(Railgun, AZeroWidthTilesNothingAndTiltedAxesStayFinite) {
    // A width of 0 would divide by zero and a negative one would give negative repeats; both yield
    // 0 instead.
    EXPECT_EQ(CRailgun::TextureRepeats(150, 0), 0.0f);
    EXPECT_EQ(CRailgun::TextureRepeats(150, -1), 0.0f);
    new CRailgun({0, 0, 0}, 0, true, 1.0, 1, 150);
    ASSERT_NE(beam(), nullptr);
    EXPECT_EQ(beam()->initial.uv.w, 0.0f);
    CEffect::ClearAll();
    // A facing of 2 gives the axis (2, 1, 0), not of length 1: |(0, 1, 0) x axis| is 2, and the band still turns
    // by a right angle at most instead of becoming NaN.
    new CRailgun({0, 0, 0}, 2, true, 1.0, 2, 150);
    frame(0);
    frame(0.06);
    const std::vector<CEffectModel*> bands = effects_of<CEffectModel>();
    ASSERT_EQ(bands.size(), 1u);
    const math::matrix_t world = bands[0]->WorldMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // A NaN angle would spread into the matrix, so all sixteen elements are tested;
            // isfinite rejects infinities as well.
            EXPECT_TRUE(std::isfinite(world.m[r][c])) << r << c;
        }
    }
}

TEST_F(Railgun, EaseTrapezoidRisesHoldsAndFalls) {
    // With straight ramps these values mean a rise over the first 0.05 and a fall over the last
    // 0.1. The shape is not symmetric: half strength lies 0.025 from the start but 0.05 from the
    // end.
    EXPECT_FLOAT_EQ(efEffect::EaseTrapezoid(0.025), 0.5f);
    EXPECT_FLOAT_EQ(efEffect::EaseTrapezoid(0.5), 1.0f);
    EXPECT_FLOAT_EQ(efEffect::EaseTrapezoid(0.95), 0.5f);
}

} // namespace
} // namespace test
