/*
 * Spawns rising ball puffs, rings of them, dust and a wind disc, then reads back the quads they
 * left in the vertex batches. Most spawners fire and forget, so the tests find their work through
 * the live billboards of a group, 5 or 2, instead of a returned handle. Sizes and speeds are drawn
 * at random, which is why the checks give ranges or relations between fields. The effect lists are
 * shared, so a test that spawns several times clears them in between to keep its counts exact.
 */
#include "effect/billboard.h"
#include "effect/classes/puffs.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

class Puffs : public effect_recorder_t {};

TEST_F(Puffs, ABallPuffRisesAndGrowsByTheRecipe) {
    CBillboard* puff = efEffect::SpawnBallPuff({0, 0, 0}, 1, 0xFF808080, 0x00000000, 5, 1.0);
    ASSERT_NE(puff, nullptr);
    const float b = puff->initial.size.x;
    EXPECT_GE(b, 0.8f);
    EXPECT_LE(b, 1.0f);
    // Lift s (1 + m / 2) with m from 7.5 to 12: between 4.75 and 7.
    const float lift = puff->animPos.a.y + puff->animPos.b.y / 2;
    EXPECT_GE(lift, 4.75f - 1e-4f);
    EXPECT_LE(lift, 7.0f);
    EXPECT_NEAR(puff->animSize.a.x, 1.6f * b, 1e-5f);
    // A frame of no length comes first, so that the 0.99 s after it are the puff's whole age in
    // the formula below.
    frame(0);
    frame(0.99);
    // Path under constant acceleration, a t + b t² / 2, from height 0. At t = 1 it gives the lift
    // computed above; 0.99 stops just short of the one-second life, while the puff still exists.
    EXPECT_NEAR(puff->current.pos.y, puff->animPos.a.y * 0.99f + puff->animPos.b.y * 0.99f * 0.99f / 2, 1e-3f);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Puffs, RingsPutTenPuffsOnTheirCircle) {
    efEffect::SpawnBallPuffs({0, 0, 0}, 0, 1);
    EXPECT_EQ(live_billboards(5).size(), 10u);
    for (const CBillboard* puff : live_billboards(5)) {
        EXPECT_EQ(puff->initial.pos, (math::vec3_t{0, 0, 0})) << "radius 0 puts them all on the centre";
    }
    // Without this the ten puffs above would still lie in group 5 and the count after the dust
    // would be 20.
    CEffect::ClearAll();
    efEffect::SpawnDust({0, 0, 0}, 2, 1);
    ASSERT_EQ(live_billboards(2).size(), 10u);
    ASSERT_EQ(live_billboards(5).size(), 10u);
    for (const CBillboard* puff : live_billboards(2)) {
        EXPECT_NEAR(puff->initial.pos.y, 0.6f, 1e-6f);
        EXPECT_NEAR(std::hypot(puff->initial.pos.x, puff->initial.pos.z), 2.0f, 1e-4f);
        EXPECT_EQ(puff->initial.color, 0x646464C8u);
    }
}

TEST_F(Puffs, IndexedRingsKeepToTheirTables) {
    struct case_t {
        std::int32_t index;
        std::uint32_t colour;
    };
    // Valid indices run from 1 to 7 and the rest give 0. 0 and 8 sit just outside, and the
    // smallest int32 would overflow in a plain index - 1.
    for (const auto& [index, colour] : {case_t{1, 0xB43232C8}, case_t{7, 0x78C85032}, case_t{0, 0}, case_t{8, 0},
                                        case_t{-1, 0}, case_t{std::numeric_limits<std::int32_t>::min(), 0}}) {
        EXPECT_EQ(efEffect::BallPuffs3Colour(index), colour) << index;
    }
    // Here the valid range ends at 12, and an index outside it gives white at alpha 0x32 instead
    // of 0.
    for (const auto& [index, colour] : {case_t{1, 0x3CC85032}, case_t{7, 0x503232C8}, case_t{12, 0x3C000000},
                                        case_t{0, 0x32FFFFFF}, case_t{9, 0x32FFFFFF}, case_t{13, 0x32FFFFFF}}) {
        EXPECT_EQ(efEffect::BallPuffs4Colour(index), colour) << index;
    }
    // The black puffs of index 5 lie in the ground group; index 12 is the only ground index of the other ring.
    efEffect::SpawnBallPuffs3({0, 0, 0}, 5, 1, 1);
    efEffect::SpawnBallPuffs4({0, 0, 0}, 12, 1, 1);
    EXPECT_EQ(live_billboards(2).size(), 20u);
}

TEST_F(Puffs, NumberFiveSeventyFourTakesEntryZeroForABadIndex) {
    // 9 and -3 are whole numbers outside the table. NaN and 1e20 fit no int32, and casting such a
    // float directly is undefined in C++.
    for (const float index : {9.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 1e20f}) {
        EffectParam param;
        param.number = 574;
        param.scale = {2, 2, 2};
        param.set_first(1.0f);
        param.set_second(index);
        // No effect is handed back to hold, although ten puffs were made.
        EXPECT_FALSE(CreateEffect(param));
        const std::vector<const CBillboard*> made = live_billboards(5);
        ASSERT_EQ(made.size(), 10u) << index;
        EXPECT_EQ(made[0]->initial.color, 0u) << index;
        CEffect::ClearAll();
    }
}

TEST_F(Puffs, AWindDiscLiesFlatAndSpins) {
    CPrimitive* wind = efEffect::SpawnWind({0, 0, 0}, 0x50643296, 1.0, 1, 3, 2);
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(wind->useNormal);
    EXPECT_EQ(wind->normal, (math::vec3_t{0, 1, 0}));
    // The spin may go either way, so only its magnitude is bounded.
    EXPECT_GE(std::abs(wind->animRotation.a), 0.5f);
    EXPECT_LE(std::abs(wind->animRotation.a), 1.0f);
    frame(0);
    frame(0.25);
    // At a quarter of the one-second life half the growth of 2 is done: the size is 2, where
    // linear growth would give 1.5.
    EXPECT_NEAR(wind->current.size.x, 1 + 2 * 0.5f, 1e-4f);
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
