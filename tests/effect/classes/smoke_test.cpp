/*
 * Checks three kinds of smoke by the puffs they leave in billboard set 2: a widening ring, a ball
 * that throws bursts, and a dust puff made in one call. The ring and the ball are emitters that
 * make puffs as frames pass their marks, so their tests advance time before looking. The dust puff
 * is complete on return and is read without a frame. Random values are checked against the ends of
 * their range, fixed ones directly.
 */
#include "effect/billboard.h"
#include "effect/classes/smoke.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CSmoke;
using efEffect::CSmokeBall;
using testing::ElementsAre;

class Smoke : public effect_recorder_t {};

TEST_F(Smoke, ARingOfSmokeWidensForSixTenthsOfASecond) {
    new CSmoke({0, 0, 0}, 4, 0x80C0C0C0, nullptr, 0.1, 1, 0);
    frame(0);
    // Three marks of 0.1 s; at 0.35 s the radius is 0.35 / 0.6 of the spread.
    frame(0.35);
    const CVertexMgr* puffs = CVertexMgr::Find(2);
    ASSERT_NE(puffs, nullptr);
    ASSERT_EQ(puffs->BillboardCount(), 3u);
    for (const CBillboard* puff : puffs->Billboards()) {
        ASSERT_NE(puff, nullptr);
        const math::vec3_t at = puff->initial.pos;
        // The puffs share one radius, 4 x 0.35 / 0.6 = 2.33, because they are placed by the time
        // at the end of the frame and not by the time of their own marks.
        EXPECT_NEAR(std::hypot(at.x, at.z), 4 * 0.35f / 0.6f, 1e-4f);
        // Alpha 0x80 x (0.8 to 1.2).
        EXPECT_GE(puff->initial.color >> 24, 102u);
        EXPECT_LE(puff->initial.color >> 24, 153u);
        EXPECT_TRUE(puff->depthTest);
    }
    EXPECT_EQ(effects_of<CSmoke>().size(), 1u);
    frame(0.25);
    EXPECT_TRUE(effects_of<CSmoke>().empty()) << "it always ends at 0.6 s";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(Smoke, ASmokeBallAlternatesGreysAndEndsByItsSpeed) {
    new CSmokeBall({0, 0, 0}, 2.0);
    EXPECT_THAT(take_sounds(), ElementsAre("ef072"));
    frame(0);
    // A burst every 0.01 s: 0.025 s passes two marks, six puffs.
    EXPECT_EQ(frame(0.025).billboards[2], 6u);
    std::vector<std::uint32_t> greys;
    for (const CBillboard* puff : CVertexMgr::Find(2)->Billboards()) {
        greys.push_back(puff->initial.color & 0x00ffffffu);
    }
    // The grey changes from burst to burst, not from puff to puff: the mark at 0.01 s gives the
    // first three and the one at 0.02 s the next three.
    EXPECT_THAT(greys, ElementsAre(0xB4B4B4u, 0xB4B4B4u, 0xB4B4B4u, 0xF0F0F0u, 0xF0F0F0u, 0xF0F0F0u));
    frame(0.5);
    EXPECT_TRUE(effects_of<CSmokeBall>().empty()) << "1 / speed = 0.5 s";
    // A speed of 0 would last for ever: it ends at once.
    new CSmokeBall({0, 0, 0}, 0.0);
    frame(0);
    EXPECT_TRUE(effects_of<CSmokeBall>().empty());
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(Smoke, ADustPuffIsTwoPuffsAQuarterUp) {
    const math::vec3_t drift{1, 0, 0};
    EXPECT_TRUE(efEffect::SpawnDustPuff({0, 0, 0}, 0xA0F0F0F0, 4, &drift, -0.2));
    const CVertexMgr* puffs = CVertexMgr::Find(2);
    ASSERT_NE(puffs, nullptr);
    ASSERT_EQ(puffs->BillboardCount(), 2u);
    const CBillboard* first = puffs->Billboards()[0];
    const CBillboard* second = puffs->Billboards()[1];
    EXPECT_EQ(first->initial.pos, (math::vec3_t{0, 1, 0}));
    EXPECT_EQ(first->age, -0.2);
    EXPECT_EQ(second->age, -0.2);
    EXPECT_NEAR(second->initial.pos.y, 1.0f, 1e-6f);
    // Beside the first by 0.5 to 0.7 of the size.
    const float apart = std::hypot(second->initial.pos.x, second->initial.pos.z);
    EXPECT_GT(apart, 2.0f - 1e-4f);
    EXPECT_LE(apart, 2.8f + 1e-4f);
    // The target is the drift just as it was passed in; the start height of 1 is not added to it.
    EXPECT_EQ(first->animPos.a, drift);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
