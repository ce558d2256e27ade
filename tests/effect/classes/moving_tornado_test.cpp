/*
 * Checks the moving tornado, which puts up its blades in group 2 when it is constructed and lives
 * on through a separate carrier. The tests read sounds and blades before any frame has run, then
 * step time to see the carrier wait, narrow and end. The last test goes through CreateEffect to
 * check how a record's scale and start time become radius and delay.
 */
#include "effect/billboard.h"
#include "effect/classes/moving_tornado.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CMoveTornado;
using testing::ElementsAre;

class MovingTornado : public effect_recorder_t {};

TEST_F(MovingTornado, PutsUpItsBladesAtOnceAndEndsWithItsCarrier) {
    auto* tornado = new CMoveTornado({2, 0, 4}, 5, -0.5, 0, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef940", "ef077b", "ef048", "ef064"));
    const CVertexMgr* blades = CVertexMgr::Find(2);
    ASSERT_NE(blades, nullptr);
    ASSERT_EQ(blades->BillboardCount(), 120u) << "the blades start even while the carrier waits";
    const CBillboard* first = blades->Billboards()[0];
    EXPECT_EQ(first->initial.pos, (math::vec3_t{2, 0, 3}));
    EXPECT_EQ(first->animPos.a.z, 0.0f) << "the foot blade spins in place";
    for (const CBillboard* blade : blades->Billboards()) {
        // The 120 blades vary in lifetime by a tenth either way round 3 s, hence bounds and not an
        // exact value.
        EXPECT_GE(blade->lifetime, 2.7);
        EXPECT_LE(blade->lifetime, 3.3);
    }
    // Travel 0: the carrier stays at the column and narrows from 1.2 R to 0.6 R.
    frame(0);
    // This frame uses up the 0.5 s wait, so the next one, of 1.5 s, brings the carrier to exactly
    // half of its 3 s.
    frame(0.5);
    frame(1.5);
    EXPECT_EQ(tornado->carrier()->current.pos, (math::vec3_t{2, 0, 3}));
    // With R = 2 the width goes from 2.4 to 1.2. The narrowing follows the square of the elapsed
    // share, so at one half a quarter of the 1.2 is gone and 2.1 is left.
    EXPECT_NEAR(tornado->carrier()->current.size.x, 2.4f - 1.2f * 0.25f, 1e-4f);
    // The carrier's own time is 2.99 s after this frame and 3.01 s after the next, which brackets
    // the end at 3 s.
    frame(1.49);
    EXPECT_EQ(effects_of<CMoveTornado>().size(), 1u) << "3 s of its own after the 0.5 s wait";
    frame(0.02);
    EXPECT_TRUE(effects_of<CMoveTornado>().empty());
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(MovingTornado, WithoutASpeedItEndsAtOnce) {
    new CMoveTornado({0, 0, 0}, 0, 0, 0, 2);
    EXPECT_THAT(take_sounds(), testing::IsEmpty());
    frame(0);
    EXPECT_TRUE(effects_of<CMoveTornado>().empty());
}

TEST_F(MovingTornado, NumberThreeFortyOneTakesItsRadiusFromTheScaleAndItsDelayFromTheStartTime) {
    EffectParam param;
    param.number = 341;
    param.scale = {4, 4, 4};
    param.start_time = -0.25;
    // The result is false although a tornado is made, so the test finds it through the list of
    // live effects.
    EXPECT_FALSE(CreateEffect(param));
    const std::vector<CMoveTornado*> made = effects_of<CMoveTornado>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->elapsed, -0.25);
    // By the same 1.2 R rule a width of 10.8 means a radius of 9, or 2.25 times the scale of 4;
    // the height is twice the width.
    EXPECT_EQ(made[0]->carrier()->initial.size, (math::vec2_t{10.8f, 21.6f}));
    EXPECT_TRUE(run_to_end(5));
}

} // namespace
} // namespace test
