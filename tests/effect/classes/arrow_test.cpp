#include "effect/beam.h"
#include "effect/billboard.h"
#include "effect/classes/arrow.h"
#include "effect/classes/explosion.h"
#include "effect/classes/spinning_hits.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace test {
namespace {

using efEffect::CArrow;
using testing::ElementsAre;

class Arrows : public effect_recorder_t {
protected:
    static void expect_near(math::vec3_t actual, math::vec3_t expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    static std::size_t primitives() {
        std::size_t count = 0;
        if (const CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (const CBillboard* b : batcher->Billboards()) {
                count += dynamic_cast<const CPrimitive*>(b) != nullptr;
            }
        }
        return count;
    }
};

TEST_F(Arrows, ThePathRunsOnTwoQuadraticPiecesThroughTheMiddlePoint) {
    CArrow arrow({0, 0, 0}, {4, 4, 0}, {8, 0, 0}, 1, 0, 0, 0, 0, true, 1.0);
    arrow.Unregister();
    // q = (2, 0, 0). At p 0.25, w = 0.5 on S, V - q, V: (2, 4, 0) + ((4, 4, 0) - (4, 8, 0)) / 4 = (2, 3, 0).
    expect_near(arrow.PathPoint(0), {0, 0, 0});
    expect_near(arrow.PathPoint(0.25), {2, 3, 0});
    expect_near(arrow.PathPoint(0.5), {4, 4, 0});
    expect_near(arrow.PathPoint(1), {8, 0, 0});
    // From w 0 to w 0.1: 0.2 (P1 - P0) + 0.01 (P2 - 2 P1 + P0) = (0.4, 0.76, 0).
    const float n = std::hypot(0.4f, 0.76f);
    expect_near(arrow.PathDirection(0), {0.4f / n, 0.76f / n, 0});
}

TEST_F(Arrows, TheArrowRollsAWholeNumberOfHalfTurnsOverItsFlight) {
    struct case_t {
        double flight_time;
        float side;
    };
    // trunc(64 x 0.15) = 9 half turns leave the model's x axis reversed; trunc(64 x 0.5) = 32 bring it back.
    for (const auto& [flight_time, side] : {case_t{0.15, -1}, case_t{0.5, 1}}) {
        auto* arrow = new CArrow({0, 0, 0}, {0, 5, 0}, {0, 10, 0}, 1, 0, 0, 0, 0, true, flight_time);
        frame(0);
        frame(flight_time + 0.01);
        // Lifted by 3 (1 - 0.8) along +y, the path's direction at the end, and moved to the end.
        expect_near(transform_coord(math::vec3_t{1, 0, 0}, arrow->World()), {side, 10.6f, 0});
        CEffect::ClearAll();
    }
}

TEST_F(Arrows, AFlightOfNoTimeToItsOwnStartHasArrived) {
    // The spark ball sounds "ef909" as it bursts.
    const auto balls = [](const effect_frame_t& made) { return std::ranges::count(made.sounds, std::string("ef909")); };
    auto* arrow = new CArrow({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 1, 0, 0, 0, 1, false, 0);
    arrow->sparkBallOnHit = true;
    EXPECT_EQ(arrow->Progress(0), 1.0);
    expect_near(arrow->PathDirection(1), {0, 0, 0});
    const effect_frame_t hit = frame(0);
    EXPECT_TRUE(arrow->HitDone());
    EXPECT_EQ(balls(hit), 1) << "the spark ball alone, whatever the hit level";
    EXPECT_TRUE(effects_of<efEffect::CExplode>().empty());
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_TRUE(std::isfinite(arrow->World().m[r][c]));
        }
    }
    expect_near(transform_coord(math::vec3_t{}, arrow->World()), {1, 2 + 3 * 0.2f, 3});
    frame(0.1);
    frame(0.1);
    EXPECT_TRUE(effects_of<CArrow>().empty()) << "0.2 s after arriving";
    // With a trail, its glows of 1.5 x 0 s are over at once, and so is the arrow, after its impact.
    auto* trailed = new CArrow({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 1, 0.2f, 0, 0, 1, false, 0);
    trailed->sparkBallOnHit = true;
    EXPECT_EQ(balls(frame(0)), 1);
    EXPECT_TRUE(effects_of<CArrow>().empty());
}

TEST_F(Arrows, AStraightShotFlashesAtTheMuzzleAndSoundsItsLevel) {
    efEffect::SpawnArrowShot3({0, 0, 0}, {30, 0, 0}, 1, true, 0.3);
    // Four flashes and three rings at the muzzle.
    ASSERT_NE(CVertexMgr::Find(5), nullptr);
    EXPECT_EQ(CVertexMgr::Find(5)->BillboardCount(), 7u);
    EXPECT_EQ(primitives(), 3u);
    frame(0);
    EXPECT_TRUE(take_sounds().empty());
    EXPECT_THAT(frame(0.02).sounds, ElementsAre("ef933", "ef037", "ef044", "ef048", "ef082", "ef703", "ef931"));
    EXPECT_TRUE(frame(0.5).sounds.empty()) << "a straight shot never bursts";
    EXPECT_TRUE(effects_of<CArrow>().empty());
}

TEST_F(Arrows, EachTrailMarkPushesAPointAndThrowsStreaks) {
    auto* arrow = new CArrow({0, 0, 0}, {15, 0, 0}, {30, 0, 0}, 1, 0.7f, 4, 2, 0, true, 0.3);
    frame(0);
    const std::size_t before = primitives();
    frame(0.1);
    // Marks at 0, 0.03 and 0.06, all before 0.27: three points, three streaks each, no rings below level 3.
    ASSERT_NE(arrow->Trail(), nullptr);
    EXPECT_EQ(arrow->Trail()->PointCount(), 3);
    EXPECT_EQ(primitives() - before, 9u);
    EXPECT_TRUE(effects_of<CEffectModel>().empty());
    expect_near(arrow->Trail()->points[1], arrow->PathPoint(0.1));
}

TEST_F(Arrows, ATrailRingFadesInFromItsRingAlphas) {
    // The colour comes in clear; the rings' own alphas, 150 and 100, are what the fade scales.
    CEffectModel* ring = efEffect::SpawnTrailRing({0, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 0.8f, 0}, 3);
    ASSERT_NE(ring, nullptr);
    const auto alphas = [&] {
        std::vector<std::uint32_t> seen;
        for (const effect_mesh_vertex_t& vertex : ring->model.Vertices()) {
            seen.push_back(vertex.diffuse >> 24);
        }
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        return seen;
    };
    // 0.0225 s is a tenth of its life: the fade, rising until 0.35, stands at 2/7.
    ring->elapsed = 0.0225;
    ASSERT_TRUE(ring->Update(0));
    EXPECT_THAT(alphas(), ElementsAre(28, 42));
    // Held between 0.35 and 0.4 of its life.
    ring->elapsed = 0.085;
    ASSERT_TRUE(ring->Update(0));
    EXPECT_THAT(alphas(), ElementsAre(100, 150));
}

TEST_F(Arrows, ALobbedArrowBurstsAsRichlyAsItsHitLevel) {
    auto* quiet = new CArrow({0, 0, 0}, {5, 5, 0}, {10, 0, 0}, 1, 0.2f, 0, 0, 0, false, 0.1);
    (void)quiet;
    frame(0);
    EXPECT_THAT(frame(0.1).sounds, ElementsAre("ef037")) << "hit level 0 makes no impact";
    CEffect::ClearAll();

    efEffect::SpawnArrowLob3({0, 0, 0}, {10, 0, 0}, 5, 2, 0.1, false);
    frame(0);
    const std::vector<std::string> sounds = frame(0.1).sounds;
    EXPECT_THAT(sounds, testing::IsSupersetOf({"ef044", "ef037", "sb023", "ef060", "ef803"}));
    EXPECT_EQ(effects_of<efEffect::CExplode>().size(), 1u);
    const std::vector<efEffect::CRotateHit*> spins = effects_of<efEffect::CRotateHit>();
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0]->Colour(), 0xC8FF6446u);
    EXPECT_EQ(spins[0]->Size(), 14.0f);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
