/*
 * Checks the black hole's delayed start, single spark and end, its creation from a numbered
 * record, and the spark sphere and halo helpers that fill the billboard batches. Effects are made
 * with bare pointers or through the factory, then advanced by frames; the effect table deletes
 * them when they end, so a pointer must not be used after that.
 */
#include "effect/billboard.h"
#include "effect/classes/black_hole.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CBlackHole;
using testing::ElementsAre;

class BlackHole : public effect_recorder_t {};

TEST_F(BlackHole, SparksOnceWhenItsClockFirstRunsAndEndsAtItsDuration) {
    // A start of -0.5 puts the clock below zero: after 0.4 s it stands at -0.1, still waiting.
    auto* hole = new CBlackHole({0, 0, 0}, -0.5, 4, 1.0);
    frame(0);
    frame(0.4);
    EXPECT_FALSE(hole->sparked()) << "still waiting out its start";
    EXPECT_TRUE(effects_of<CThunderBall>().empty());
    // Its first running update, as every effect's first, gets no time; the next carries it past 0.01 s.
    frame(0.12);
    frame(0.02);
    EXPECT_TRUE(hole->sparked());
    EXPECT_EQ(effects_of<CThunderBall>().size(), 1u);
    EXPECT_EQ(billboards(5), 1u);
    EXPECT_EQ(billboards(6), 2u);
    frame(0.02);
    EXPECT_EQ(billboards(5), 1u) << "only once";
    frame(1.0);
    EXPECT_TRUE(effects_of<CBlackHole>().empty());
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(BlackHole, ADurationThatIsNoTimeEndsItAtOnce) {
    // NaN and infinity matter because a plain check of elapsed time against the duration would
    // never come true for them.
    for (const double duration :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        new CBlackHole({0, 0, 0}, 0, 4, duration);
        EXPECT_TRUE(run_to_end(1)) << duration;
    }
}

TEST_F(BlackHole, NumberOneOSevenIsWatchedWhileTheTableRunsIt) {
    EffectParam param;
    param.number = 107;
    param.scale = {3, 3, 3};
    param.set_first(0.5f);
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held);
    // The handle only watches, since the table holds the effect and decides when it is deleted.
    EXPECT_FALSE(held.is_owned());
    EXPECT_TRUE(held->IsRegistered());
    EXPECT_THAT(take_sounds(), ElementsAre("ef146b", "ef153", "ef931", "ef940", "ef077b"));
    EXPECT_TRUE(run_to_end(3));
    EXPECT_TRUE(held.ended()) << "the table deleted it, and the handle knows";
}

TEST_F(BlackHole, ASparkSphereLightsUpFromTheBottomInFourTenths) {
    efEffect::SpawnSparkSphere({0, 0, 0}, 0, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef048", "ef075b"));
    const CVertexMgr* sparks = CVertexMgr::Find(5);
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(sparks->BillboardCount(), 183u) << "180 sparks and 3 rings";
    // With 15 sparks to a row, 180 make 12 rows, and row 6 starts at index 90, halfway up. Its
    // delay is half of 0.4 s, held as a negative age of -0.2.
    const CBillboard* equator = sparks->Billboards()[15 * 6];
    EXPECT_NEAR(equator->age, -0.2, 1e-6);
    EXPECT_NEAR(equator->initial.pos.y, 0.0f, 1e-5f);
    EXPECT_EQ(equator->initial.color, 0xA0FFFFFFu);
    // Colour 7 gives the sphere the same white as colour 0, while the halo has separate colours
    // for the two.
    EXPECT_EQ(efEffect::SparkSphereColour(7), 0xA0FFFFFFu);
    EXPECT_EQ(efEffect::SparkHaloColour(7), 0xFF3232C8u);
    EXPECT_EQ(efEffect::SparkHaloColour(0), 0xA06464C8u);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(BlackHole, ASparkHaloFacesTheCamera) {
    frame(0);
    efEffect::SpawnSparkHalo({0, 0, 0}, 2, 3);
    const CVertexMgr* sparks = CVertexMgr::Find(5);
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(sparks->BillboardCount(), 63u);
    // The test camera looks along +z: the circle stands in the x-y plane.
    for (std::size_t i = 0; i < 60; ++i) {
        const math::vec3_t at = sparks->Billboards()[i]->initial.pos;
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
        // The distance from the centre must equal the radius of 3 passed to the spawn call; the
        // last three billboards are not part of this circle.
        EXPECT_NEAR(std::hypot(at.x, at.y), 3.0f, 1e-4f);
    }
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
