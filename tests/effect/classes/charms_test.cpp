/*
 * Follows three thrown charms through their flight and what comes after it: one strikes on
 * arrival, one hovers until its total time is up, and one calls down a bolt. Times given to the
 * hovering and thunder charms count from the launch, not from the arrival. Each test steps to
 * either side of the deciding moment and then lets the leftovers run out.
 */
#include "effect/billboard.h"
#include "effect/classes/charms.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Charms : public effect_recorder_t {};

TEST_F(Charms, ACharmFliesToItsPointOnASquareRootCurve) {
    auto* charm = new efEffect::CHakutoAttack({0, 0, 0}, {8, 0, 0}, 1, 0, 0.4);
    // A quarter of the flight is half the way.
    EXPECT_FLOAT_EQ(charm->position_at(0.1).x, 4.0f);
    EXPECT_EQ(charm->position_at(0.4), (math::vec3_t{8, 0, 0}));
    // A time before the launch is held at the start point; the square root of a negative share
    // would be NaN.
    EXPECT_EQ(charm->position_at(-1), (math::vec3_t{0, 0, 0}));
    frame(0);
    // At 0.2 s of 0.4 the charm is still under way; the next step brings it to its point.
    frame(0.2);
    EXPECT_EQ(effects_of<efEffect::CHakutoAttack>().size(), 1u);
    frame(0.2);
    // It struck: gone in a flash and a ring.
    EXPECT_THAT(effects_of<efEffect::CHakutoAttack>(), IsEmpty());
    EXPECT_THAT(frames.back().sounds, ElementsAre("ef044"));
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Charms, ABindingCharmHoversUntilItsTimeIsUp) {
    new efEffect::CHakutoHold({0, 0, 0}, {3, 3, 0}, 1, 0, 0.3, 1.5);
    frame(0);
    frame(0.3);
    frame(0.5);
    EXPECT_EQ(effects_of<efEffect::CHakutoHold>().size(), 1u);
    bool hovering = false;
    for (const CBillboard* b : live_billboards(5)) {
        // The exact comparison needs the hovering charm to sit on its end point without drift.
        hovering = hovering || b->initial.pos == math::vec3_t{3, 3, 0};
    }
    EXPECT_TRUE(hovering);
    frame(0.8);
    EXPECT_THAT(effects_of<efEffect::CHakutoHold>(), IsEmpty()) << "1.6 s is past its 1.5";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Charms, AThunderCharmCallsItsBoltDownToTheFloorUnderIt) {
    new efEffect::CHakutoGourai({0, 0, 0}, {2, 6, 1}, 1, -1.5707963f, 0.3, 1.7);
    frame(0);
    frame(1.0);
    EXPECT_THAT(effects_of<CLightningVolt>(), IsEmpty()) << "it waits until 1.7 s";
    // The clock reaches 1.8 s, past the 1.7 s at which the bolt is due.
    frame(0.8);
    const std::vector<CLightningVolt*> bolts = effects_of<CLightningVolt>();
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->start, (math::vec3_t{2, 6, 1}));
    // The bolt keeps the x and z of the charm and drops to y = 0.
    EXPECT_EQ(bolts[0]->end, (math::vec3_t{2, 0, 1}));
    EXPECT_THAT(frames.back().sounds, ElementsAre("ef931"));
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
