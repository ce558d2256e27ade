#include "effect/billboard.h"
#include "effect/classes/ground_fire.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace test {
namespace {

using efEffect::CGroundFire;
using testing::ElementsAre;

class GroundFire : public effect_recorder_t {
protected:
    static std::size_t puffs() {
        const CVertexMgr* batcher = CVertexMgr::Find(5);
        return batcher != nullptr ? batcher->BillboardCount() : 0;
    }
};

TEST_F(GroundFire, ALongFrameMakesEveryPuffItPassed) {
    auto fire = std::make_unique<CGroundFire>(math::vec3_t{0, 0, 0}, 1.0f, 4.0f, 0xA0C85032, true);
    EXPECT_FALSE(fire->IsRegistered());
    fire->Register(CEffect::newest_free_slot);
    frame(0);
    frame(0.2);
    // Marks of 0.06 s passed from 0 to 0.2: 0.06, 0.12 and 0.18.
    EXPECT_EQ(puffs(), 3u);
    const CBillboard* puff = CVertexMgr::Find(5)->Billboards()[0];
    EXPECT_DOUBLE_EQ(puff->lifetime, 0.6);
    EXPECT_EQ(puff->initial.color, 0xA0C85032u);
    // Rising at the radius over the lifetime, pushed up by 0.75 to 1.25 of the rise over the life squared.
    EXPECT_FLOAT_EQ(puff->animPos.a.y, 1.0f / 0.6f);
    EXPECT_GE(puff->animPos.b.y, 0.75f * 4 / 0.36f - 1e-3f);
    EXPECT_LE(puff->animPos.b.y, 1.25f * 4 / 0.36f + 1e-3f);
    EXPECT_FLOAT_EQ(puff->animSize.a.x, 2.4f * puff->initial.size.x);
    fire->Unregister();
}

TEST_F(GroundFire, EndsOnShowOffOrAClearColour) {
    struct case_t {
        std::uint32_t colour;
        bool ends;
    };
    for (const auto& [colour, ends] : {case_t{0x00FFFFFF, true}, case_t{0x01000000, false}, case_t{0, true}}) {
        CGroundFire fire({0, 0, 0}, 1.0f, 4.0f, 0xA0C85032, true);
        fire.SetColor(colour);
        EXPECT_EQ(fire.Update(0), !ends) << std::hex << colour;
    }
    CGroundFire fire({0, 0, 0}, 1.0f, 4.0f, 0xA0C85032, true);
    fire.Show(1);
    EXPECT_TRUE(fire.Update(0));
    fire.Show(0);
    EXPECT_FALSE(fire.Update(0));
}

TEST_F(GroundFire, AWarmedUpSmokeColumnHasTenPuffsAgedUpToSixTenths) {
    CGroundFire smoke({0, 0, 0}, 1.0f, 27.0f, 0xA0A0A0A0, false);
    efEffect::WarmUpGroundFire(smoke);
    EXPECT_EQ(smoke.preAge, 0.0f);
    EXPECT_NEAR(smoke.elapsed, 0.6, 1e-9);
    const CVertexMgr* batcher = CVertexMgr::Find(5);
    ASSERT_NE(batcher, nullptr);
    // Marks of 0.06 s in 0.6 s: nine or ten as the sixtieths round; each made at step i starts 0.6 - i/60 old.
    EXPECT_GE(batcher->BillboardCount(), 9u);
    EXPECT_LE(batcher->BillboardCount(), 10u);
    double oldest = 0;
    for (const CBillboard* puff : batcher->Billboards()) {
        oldest = std::max(oldest, puff->age);
        EXPECT_DOUBLE_EQ(puff->lifetime, 3.0);
    }
    EXPECT_NEAR(oldest, 0.6 - 3.0 / 60, 1e-6);
}

TEST_F(GroundFire, ABubbleWobblesUpFourScalesWhileItsSwingGrows) {
    CBBSprite* bubble = efEffect::SpawnRisingBubble({0, 0, 0}, 2.0f);
    ASSERT_NE(bubble, nullptr);
    EXPECT_DOUBLE_EQ(bubble->lifetime, 1.8);
    EXPECT_EQ(bubble->anim.columns, 2u);
    EXPECT_EQ(bubble->anim.frameCount, 4);
    const float m = bubble->animPos.b.x;
    EXPECT_GE(std::fabs(m), 1.2f);
    EXPECT_LE(std::fabs(m), 2.0f);
    math::vec3_t at;
    // At a sixth of the life: a sixth of the way up, swing (0.2 + 0.8 / 6) sin(pi / 2) of the wobble.
    (void)efEffect::TrackLerpWobble(at, {0, 0, 0}, 0.3, 1.8, EaseLinear, {0, 8, 0}, {m, 0, 0});
    EXPECT_NEAR(at.y, 8.0f / 6, 1e-5f);
    EXPECT_NEAR(at.x, (0.2f + 0.8f / 6) * m, 1e-5f);
    (void)efEffect::TrackLerpWobble(at, {0, 0, 0}, 1.8, 1.8, EaseLinear, {0, 8, 0}, {m, 0, 0});
    EXPECT_NEAR(at.x, 0.0f, 1e-5f) << "one and a half periods end on the line";
}

TEST_F(GroundFire, ABubbleHitBurstsInThreeFlashesEightStreaksTwoRingsAndTwentyBubbles) {
    efEffect::SpawnBubbleHit({0, 0, 0}, 1.0f);
    EXPECT_THAT(take_sounds(), ElementsAre("sb002", "sb005"));
    const CVertexMgr* batcher = CVertexMgr::Find(5);
    ASSERT_NE(batcher, nullptr);
    EXPECT_EQ(batcher->BillboardCount(), 3u + 8u + 2u + 20u);
    const auto& made = batcher->Billboards();
    EXPECT_FLOAT_EQ(made[2]->animSize.a.x, 1.2f);
    // The second ten bubbles are half the size of the first ten.
    EXPECT_LE(made[32]->initial.size.x, 0.21f);
    EXPECT_GE(made[13]->initial.size.x, 0.28f);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(GroundFire, ABubbleHitsStreaksReachFartherAtALargerScale) {
    efEffect::SpawnBubbleHit({0, 0, 0}, 2.0f);
    const CVertexMgr* batcher = CVertexMgr::Find(5);
    ASSERT_NE(batcher, nullptr);
    ASSERT_EQ(batcher->BillboardCount(), 33u);
    const auto& made = batcher->Billboards();
    for (std::size_t i = 3; i < 11; ++i) {
        SCOPED_TRACE(i);
        // k = 1.1 x 2: the length (0.4 to 0.6) x 1.7 k lies in [1.496, 2.244], the reach (1.2 to 1.8) k in
        // [2.64, 3.96].
        EXPECT_GE(made[i]->animSize.a.y, 1.496f);
        EXPECT_LE(made[i]->animSize.a.y, 2.244f);
        const float reach = math::length(made[i]->animPos.a - made[i]->initial.pos);
        EXPECT_GE(reach, 2.64f - 1e-4f);
        EXPECT_LE(reach, 3.96f + 1e-4f);
    }
}

} // namespace
} // namespace test
