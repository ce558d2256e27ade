/*
 * Tests the blows that throw a target upwards and the twinkle bombs they are built from. A blow
 * lays a chain of bombs over several frames, and a bomb in turn throws rounds of sparks, so the
 * cases step time and look at bombs by type and at flashes and sparks by group and lifetime.
 * Sounds are read straight after the constructor, before any frame. Lengths, places and delays are
 * checked against the formulas written beside them.
 */
#include "data/random/draws.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/smoke.h"
#include "effect/classes/upper_hits.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace test {
namespace {

using efEffect::CTwinkleBom;
using efEffect::CUpperHitEx;
using efEffect::CUpperHitEx2;
using testing::ElementsAre;

class UpperHits : public effect_recorder_t {
protected:
    static std::vector<CTwinkleBom*> bombs() { return effects_of<CTwinkleBom>(); }
};

TEST_F(UpperHits, ATwinkleBombFlashesThenThrowsThreeRoundsOfSparksAndGoesOut) {
    new CTwinkleBom({0, 0, 0}, 0x80C84146, 1.0f, 0.4, 0.5f);
    frame(0);
    EXPECT_EQ(billboards_living(5, 0.4).size(), 2u) << "two flashes as long as the bomb";
    // Rounds of 20 sparks of 0.24 s at 0.24, 0.30 and 0.36 s; it ends in the frame that passes 0.36 s, which with
    // frames of 1/128 s is the 47th.
    int frames_run = 0;
    // The limit of 100 frames keeps the loop finite if the bomb never ends.
    while (!bombs().empty() && frames_run < 100) {
        frame(1.0 / 128);
        ++frames_run;
    }
    EXPECT_EQ(frames_run, 47);
    // All three rounds can be counted together: the first, thrown at 0.24 s, lives until 0.48 s,
    // and the loop stops at 47 / 128 = 0.367 s.
    EXPECT_EQ(billboards_living(5, 0.6 * 0.4).size(), 60u);
}

TEST_F(UpperHits, AtFramesOfAFiftiethTheSinkingChainHasSixBombs) {
    auto* hit = new CUpperHitEx({0, 0, 0}, -1.0f, 4.0f, false, false);
    EXPECT_THAT(take_sounds(), ElementsAre("ef073", "ef060", "ef061", "ef064", "ef933"));
    EXPECT_TRUE(effects_of<efEffect::CSmoke>().empty()) << "a sinking blow makes no smoke";
    frame(0);
    std::vector<math::vec3_t> places;
    std::vector<float> sizes;
    for (int i = 0; i < 10 && !effects_of<CUpperHitEx>().empty(); ++i) {
        frame(0.05);
        for (const CTwinkleBom* bomb : bombs()) {
            // A bomb outlives the frame it was made in and is met again in later ones. Its place
            // tells it from the others, as each bomb of the chain has its own t. places and sizes
            // grow together, so an index means the same bomb in both.
            if (std::ranges::find(places, bomb->Position()) == places.end()) {
                places.push_back(bomb->Position());
                sizes.push_back(bomb->Size());
            }
        }
    }
    EXPECT_TRUE(effects_of<CUpperHitEx>().empty()) << "the bomb whose t reaches 1 ends it";
    ASSERT_EQ(places.size(), 6u);
    // The k-th bomb has t = 0.2 (k - 1): the second sinks 1.5 x 4 x sqrt(0.2) and drifts 1.5 x 4 x 0.2 towards -x.
    EXPECT_EQ(places[0], (math::vec3_t{0, 0, 0}));
    EXPECT_NEAR(places[1].x, -1.2f, 1e-5f);
    EXPECT_NEAR(places[1].y, -6 * std::sqrt(0.2f), 1e-5f);
    // 4 x (0.75 - 0.08) = 2.68: bombs shrink along the chain.
    EXPECT_NEAR(sizes[1], 4 * (0.75f - 0.4f * 0.2f), 1e-5f);
    (void)hit;
}

TEST_F(UpperHits, SideLightningMakesABombEveryThreeUnitsOfItsLength) {
    struct case_t {
        float length;
        std::size_t bombs;
    };
    // The count is the length divided by 3, rounded down: 9 gives 3 and 2.9 gives none. A length
    // that is not a number gives none either, and a huge one stops at 256.
    for (const auto& [length, count] :
         {case_t{9, 3}, case_t{2.9f, 0}, case_t{std::numeric_limits<float>::quiet_NaN(), 0}, case_t{1e9f, 256}}) {
        EffectParam param;
        param.position = {1, 0, 0};
        param.rotation = {1, 0, 0};
        param.scale = {2, 2, 2};
        param.set_first(length);
        efEffect::CLightningVolt* volt = efEffect::SpawnSideHitLightning(param);
        ASSERT_NE(volt, nullptr);
        std::vector<CTwinkleBom*> made = bombs();
        ASSERT_EQ(made.size(), count) << length;
        if (count == 3) {
            // A negative elapsed is a start delay, so the three bombs go off 0.04 s apart. Sorting
            // puts the longest wait first, whatever order the table holds them in.
            std::vector<double> delays;
            for (const CTwinkleBom* bomb : made) {
                delays.push_back(bomb->elapsed);
            }
            std::ranges::sort(delays);
            EXPECT_THAT(delays, ElementsAre(testing::DoubleNear(-0.08, 1e-12), testing::DoubleNear(-0.04, 1e-12), 0.0));
        }
        CEffect::ClearAll();
    }
}

TEST_F(UpperHits, MirroredBlowsThrowSparksOfDifferentLengths) {
    // The same draws for both blows: only the slant, 25 degrees times the heading, differs.
    const auto saved = velmora::global_xorshift128();
    std::vector<float> lengths[2];
    for (const int side : {0, 1}) {
        // saved is a copy of the generator's state. Putting it back before each blow gives spark i
        // the same random draw on both sides, so the draw cancels out in the ratio below.
        velmora::global_xorshift128() = saved;
        EffectParam param;
        param.rotation = {side == 0 ? 1.0f : -1.0f, 0, 0};
        param.scale = {2, 2, 2};
        (void)efEffect::SpawnUpperHitBurst(param);
        // The lifetime bound picks the sparks, which live up to 0.5 s, out of group 5.
        for (const CBillboard* spark :
             billboards_of<CBillboard>(5, [](const CBillboard& b) { return b.lifetime < 0.5001; })) {
            lengths[side].push_back(spark->animSize.a.y);
        }
        CEffect::ClearAll();
    }
    ASSERT_EQ(lengths[0].size(), 12u);
    ASSERT_EQ(lengths[1].size(), 12u);
    // 25 degrees is 0.436 radians, so the expected ratio is (1 - 0.175) / (1 + 0.175), about 0.70.
    const float theta = 25 * 0.01745329f;
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(lengths[0][i] / lengths[1][i], (1 - 0.4f * theta) / (1 + 0.4f * theta), 1e-5f);
    }
}

TEST_F(UpperHits, TheLargeUpperHitRisesStraightUpInItsColours) {
    new CUpperHitEx2({0, 0, 0}, 1.0f, true);
    EXPECT_THAT(take_sounds(), ElementsAre("ef073", "ef060", "ef061", "ef803", "ef064", "ef077"));
    const std::vector<CBillboard*> ring = billboards_living(5, 0.7);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0]->initial.color, 0xC86464C8u);
    frame(0);
    frame(0.05);
    frame(0.05);
    std::vector<CTwinkleBom*> made = bombs();
    ASSERT_EQ(made.size(), 2u) << "one a tick";
    // Sorted by height, the second bomb is last: its t is 0.2, so it stands at 3 x 1 x 0.2 = 0.6.
    std::ranges::sort(made, {}, [](const CTwinkleBom* b) { return b->Position().y; });
    EXPECT_NEAR(made[1]->Position().y, 3 * 0.2f, 1e-5f) << "straight up, 3 s t";
    EXPECT_EQ(made[1]->Position().x, 0.0f);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
