/*
 * Checks the counting of emission marks, a smoke burst made in one call, and a standing smoke
 * emitter steered by a level. The count is a plain function and is tested without the effect
 * fixture. The emitter comes back unregistered: the test registers it, sets its level before the
 * frame that should emit, and takes it off again at the end, because it does not stop by itself.
 */
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/smoke.h"
#include "effect/classes/standing_emitters.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CSmokeTest;

class StandingEmitters : public effect_recorder_t {};

TEST(Emission, CountsTheMarksOfAPeriodPassed) {
    struct case_t {
        double elapsed;
        double delta;
        double period;
        std::int32_t count;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The count is that of the marks passed between elapsed - delta and elapsed. From 0.15 to 0.35
    // s these are 0.18, 0.24 and 0.30, so 3. A time still below zero, a period of 0 and a NaN give
    // 0. The last case would pass 1e18 marks and is capped at 4096, which bounds the work of one
    // frame.
    for (const auto& [elapsed, delta, period, count] :
         {case_t{0, 0, 0.06, 0}, case_t{0.1, 0.1, 0.06, 1}, case_t{0.35, 0.2, 0.06, 3}, case_t{0.05, 0.05, 0.06, 0},
          // A start delay that ends in the frame counts its end as one mark.
          case_t{0.01, 0.1, 0.06, 1}, case_t{-0.01, 0.02, 0.06, 0}, case_t{0.5, 0.1, 0, 0}, case_t{0.5, 0.1, nan, 0},
          case_t{nan, 0.1, 0.06, 0}, case_t{1e12, 1e12, 1e-6, 4096}}) {
        EXPECT_EQ(efEffect::emission_count(elapsed, delta, period), count) << elapsed << " " << delta;
    }
}

TEST_F(StandingEmitters, ASmokeBurstThrowsThreeFadingPuffs) {
    const math::vec3_t drift{0, 1, 0};
    EXPECT_TRUE(efEffect::SpawnSmokeBurst({0, 0, 0}, 0x80808080, 2.0f, &drift, -0.25, 1.0));
    const CVertexMgr* smoke = CVertexMgr::Find(2);
    ASSERT_NE(smoke, nullptr);
    ASSERT_EQ(smoke->BillboardCount(), 3u);
    for (const CBillboard* puff : smoke->Billboards()) {
        ASSERT_NE(puff, nullptr);
        // The fade starts from alpha 0, so a waiting puff has its grey but cannot be seen yet; the
        // peak alpha is in the initial colour.
        EXPECT_EQ(puff->current.color, 0x00808080u);
        EXPECT_FALSE(puff->depthTest);
        EXPECT_EQ(puff->age, -0.25);
        // Size (0.4 + 0.2 r) x 2, lifetime 0.8 to 1.2 s.
        EXPECT_GE(puff->initial.size.x, 0.8f);
        EXPECT_LE(puff->initial.size.x, 1.2f);
        EXPECT_GE(puff->lifetime, 0.8);
        EXPECT_LT(puff->lifetime, 1.2);
        EXPECT_EQ(puff->animPos.b.x, 0.0f);
        EXPECT_GE(puff->animPos.a.y, 1.0f);
    }
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(StandingEmitters, SmokeStopsAtLevelZeroAndScalesItsAlphaByLevel) {
    auto smoke = efEffect::SpawnSmokeTest({0, 0, 0}, 1.0f);
    EXPECT_FALSE(smoke->IsRegistered());
    smoke->Register(CEffect::newest_free_slot);
    frame(0);
    smoke->Show(128);
    frame(0.1);
    const CVertexMgr* puffs = CVertexMgr::Find(2);
    ASSERT_NE(puffs, nullptr);
    ASSERT_EQ(puffs->BillboardCount(), 3u);
    // 0x80 x 128 / 255 = 64 at the peak of the fade.
    for (const CBillboard* puff : puffs->Billboards()) {
        EXPECT_EQ(puff->initial.color, 0x40808080u);
    }
    smoke->Show(0);
    frame(0.5);
    // This is a ceiling and not an exact count, since older puffs may run out during the 0.5 s.
    // What matters is that no new ones come.
    EXPECT_LE(puffs->BillboardCount(), 3u);
    // Without a run time it never ends by itself.
    for (int i = 0; i < 50; ++i) {
        frame(0.1);
    }
    EXPECT_TRUE(smoke->IsRegistered());
    smoke->Unregister();
}

} // namespace
} // namespace test
