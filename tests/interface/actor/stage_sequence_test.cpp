// A scripted sequence of the facade's operations, played by the stage's own container and scene core in frames of
// 1/16 s. On the 12 by 10 floor cell (x, y) lies at world ((x - 6) 5, 0, (4 - y) 5).

#include "core/driver/container.h"
#include "interface/support/motion_stage.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace velmora;
using namespace velmora::Interface;

class StageSequence : public test::motion_stage_t {};

TEST_F(StageSequence, ActorsWalkHopAndStepBackOnTimeAndLeaveNothingBehind) {
    std::weak_ptr<actor_t> walker = add(1, {4, 5});
    std::weak_ptr<actor_t> stepper = add(2, {2, 2});
    std::vector<std::weak_ptr<driver::node_t>> commands;
    const auto kept = [&](node_ptr node) {
        commands.push_back(node);
        return node;
    };
    // The walker: two cells east at 0.2 s a cell, one cell south, then a hop of 30 over 0.6 s.
    stage.driver()
        ->push(kept(stage.run(1, {6, 5}, 0.2)))
        ->push(kept(stage.run(1, {6, 6}, 0.2)))
        ->push(kept(stage.toss(1, 30, 0.6, 1)));
    // The stepper: waits 0.21875 s (its frame 4), then steps back two cells south over 0.2 s and faces south.
    stage.driver()->push(kept(stage.wait_time(0.21875)))->push(kept(stage.stepback(2, {2, 4}, 4, 0, 0.2)));
    int frames = 0;
    int all_done = 0;
    stage.watch_actors(1, 2)->push(std::make_shared<callback_t>(&stage, [&] { all_done = frames; }));
    const auto play = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++frames;
            sixteenths(1);
        }
    };
    const auto at = [](const std::weak_ptr<actor_t>& actor) { return *actor.lock()->position(); };

    play(2);
    // 0.125 of 0.4 s over 10 units.
    EXPECT_NEAR(at(walker).x, -10 + 10 * 0.125f / 0.4f, 1e-4);
    play(5);
    // The first leg ended at 0.4 s inside frame 7; the second caught up its overrun, so it is 0.0375 s in.
    EXPECT_NEAR(at(walker).x, 0, 1e-6);
    EXPECT_NEAR(at(walker).z, -5 - 5 * 0.0375f / 0.2f, 1e-4);
    // The stepper began in frame 5: 0.1875 of its 0.2 s, from z 10 towards 0, facing away (north, pi + pi = 0).
    EXPECT_NEAR(at(stepper).z, 10 - 10 * 0.9375f, 1e-4);
    EXPECT_NEAR(stepper.lock()->start_yaw(), 0, 1e-6);
    play(1);
    EXPECT_EQ(at(stepper), (math::vec3_t{-20, 0, 0}));
    EXPECT_FLOAT_EQ(stepper.lock()->start_yaw(), std::numbers::pi_v<float>);
    // The second leg ended at 0.609375 s, a sub-step of 1/64 s of the fast-forward that the moves asked for; at
    // 0.9375 s the hop is 0.328125 s in: w = 0.546875 and 120 w (1 - w).
    play(7);
    EXPECT_EQ(at(walker).x, 0);
    EXPECT_EQ(at(walker).z, -10);
    EXPECT_NEAR(at(walker).y, 120 * 0.546875f * 0.453125f, 1e-3);
    // The hop ends at 1.209375 s, in frame 20; the watch of both units opens at the next drive.
    play(5);
    EXPECT_EQ(at(walker).y, 0);
    EXPECT_EQ(all_done, 0);
    play(1);
    EXPECT_EQ(all_done, 21);

    // Every command has ended and gone, and nothing they left holds the actors.
    EXPECT_TRUE(stage.driver()->empty());
    for (const auto& command : commands) {
        EXPECT_TRUE(command.expired());
    }
    EXPECT_FALSE(walker.lock()->prune_moving_tokens());
    stage.erase_actor(1);
    stage.erase_actor(2);
    EXPECT_TRUE(walker.expired());
    EXPECT_TRUE(stepper.expired());
}

} // namespace
