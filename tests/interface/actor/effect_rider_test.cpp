// Effects that ride on a point of an actor's body, stepped with the stage's actors in frames of 1/16 s. A cell is 5
// world units; on the 12 by 10 floor cell (x, y) lies at world ((x - 6) 5, 0, (4 - y) 5).

#include "effect/effect.h"
#include "interface/support/motion_stage.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::Interface;

/// An effect outside the effect table that keeps every position it is given.
class position_probe_t final : public CEffect {
public:
    position_probe_t() : CEffect(never_drawn_group, 1, 1, 0, no_registration) {}

    void SetPosition(const math::vec3_t* position) override { positions.push_back(*position); }
    bool Update(double /*seconds*/) override { return true; }

    std::vector<math::vec3_t> positions;
};

class EffectRiders : public test::motion_stage_t {};

TEST_F(EffectRiders, AnEffectKeepsItsDistanceToTheRunningActorFrameByFrame) {
    const auto actor = add(1, {4, 5});
    position_probe_t effect;
    // Started half a cell above and a cell beside the actor, which stands at (-10, 0, -5).
    stage.ride_effect(effect.Handle(), {-5, 2.5f, -5}, actor->body_implementation().make_locater(0));
    start(stage.run(1, {6, 5}, 0.2));
    // Two cells at 0.2 s a cell: 10 units along x over 0.4 s, 1.5625 a frame, and there after the seventh frame.
    const std::vector<float> expected_x{-3.4375f, -1.875f, -0.3125f, 1.25f, 2.8125f, 4.375f, 5, 5};
    for (std::size_t frame = 0; frame < expected_x.size(); ++frame) {
        sixteenths(1);
        ASSERT_GT(effect.positions.size(), frame) << "moved in every frame";
        const math::vec3_t at = effect.positions.back();
        EXPECT_NEAR(at.x, expected_x[frame], 1e-3) << "frame " << frame + 1;
        EXPECT_NEAR(at.y, 2.5f, 1e-3) << "frame " << frame + 1;
        EXPECT_NEAR(at.z, -5, 1e-3) << "frame " << frame + 1;
    }
}

TEST_F(EffectRiders, ARiderLetsGoOnceTheEffectEndsAndLeavesItWhereItIsOnceTheBodyHasGone) {
    auto actor = add(1, {4, 5});
    const std::size_t before = stage.core().suiciders().size();
    {
        auto ended = std::make_unique<position_probe_t>();
        stage.ride_effect(ended->Handle(), {}, actor->body_implementation().make_locater(0));
        sixteenths(1);
        EXPECT_FALSE(ended->positions.empty());
    }
    sixteenths(1);
    EXPECT_EQ(stage.core().suiciders().size(), before) << "the rider of an ended effect is gone";

    position_probe_t left;
    stage.ride_effect(left.Handle(), {}, actor->body_implementation().make_locater(0));
    sixteenths(1);
    const std::size_t moved = left.positions.size();
    ASSERT_GT(moved, 0u);
    stage.erase_actor(1);
    actor.reset();
    sixteenths(3);
    EXPECT_EQ(left.positions.size(), moved) << "no position without a body, and never a NaN";
    EXPECT_EQ(stage.core().suiciders().size(), before);

    // Nothing rides on no point.
    stage.ride_effect(left.Handle(), {}, nullptr);
    EXPECT_EQ(stage.core().suiciders().size(), before);
}

} // namespace
