// The commands that move actors, run by the stage's own container and scene core in frames of 1/16 s. A cell is 5
// world units; on the 12 by 10 floor cell (x, y) lies at world ((x - 6) 5, 0, (4 - y) 5).

#include "core/driver/container.h"
#include "interface/actor/holders.h"
#include "interface/actor/moves.h"
#include "interface/actor/steps.h"
#include "interface/support/motion_stage.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float pi = std::numbers::pi_v<float>;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class ActorMotions : public test::motion_stage_t {
protected:
    static void expect_at(const actor_t& actor, math::vec3_t at, float tolerance = 1e-3f) {
        EXPECT_NEAR(actor.position()->x, at.x, tolerance);
        EXPECT_NEAR(actor.position()->y, at.y, tolerance);
        EXPECT_NEAR(actor.position()->z, at.z, tolerance);
    }
};

/// Records what the protocol hands to its hooks.
class probe_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    probe_t(implement_t* owner, gameid::UNIT_ID unit, int& begins, std::vector<const actor_t*>& ends)
        : sustained_actor_command_t(owner, unit, false), begins_(&begins), ends_(&ends) {}

    void advance(const inputter::state_t& state) override { (void)step_actor(state); }

private:
    void begin(actor_t& /*actor*/) override { ++*begins_; }
    void end_with(actor_t* actor) override { ends_->push_back(actor); }

    int* begins_;
    std::vector<const actor_t*>* ends_;
};

TEST_F(ActorMotions, ACommandEndsOnceHoweverItGoes) {
    const auto actor = add(1, {4, 5});
    int begins = 0;
    std::vector<const actor_t*> ends;
    // Without an actor it finishes as it starts, and ends with none.
    const node_ptr lost = start(make_command<probe_t>(&stage, 9, begins, ends));
    EXPECT_TRUE(lost->finished());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], nullptr);
    // Dropped before it ever started, it ends with the actor that the unit has then.
    make_command<probe_t>(&stage, 1, begins, ends).reset();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], actor.get());
    // Running when its actor goes, it stops at its next step.
    const node_ptr running = start(make_command<probe_t>(&stage, 1, begins, ends));
    EXPECT_EQ(begins, 1);
    stage.erase_actor(1);
    std::weak_ptr<actor_t> gone = actor;
    const_cast<std::shared_ptr<actor_t>&>(actor).reset();
    EXPECT_TRUE(gone.expired());
    sixteenths(1);
    EXPECT_TRUE(running->finished());
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[2], nullptr);
    EXPECT_EQ(begins, 1);
}

TEST_F(ActorMotions, ARunTakesItsSecondsPerCellAndMovesTheUnitsCellAtOnce) {
    const auto actor = add(1, {4, 5});
    const node_ptr run = start(stage.run(1, {6, 5}, 0.2));
    // Two cells at 0.2 s: 0.4 s. The marker's cell is the destination from the start.
    EXPECT_EQ(actor->marker().cell, (math::point_t{6, 5}));
    EXPECT_EQ(dynamic_cast<const horizontal_move_t&>(*run).duration(), 0.4);
    EXPECT_TRUE(actor->prune_moving_tokens());
    sixteenths(2);
    expect_at(*actor, {-10 + 10 * 0.125f / 0.4f, 0, -5});
    sixteenths(4);
    EXPECT_FALSE(run->finished());
    sixteenths(1);
    EXPECT_TRUE(run->finished());
    expect_at(*actor, {0, 0, -5}, 0);
    // It ended in a sub-step of the 7th frame and left what it overran for the next move.
    EXPECT_GE(actor->catch_up, 0);
    EXPECT_LT(actor->catch_up, 1.0 / 60);
    EXPECT_FALSE(actor->prune_moving_tokens());
}

TEST_F(ActorMotions, ARunsLoopingMotionIsKeptATenthOfASecondLongerThenLetGo) {
    // What a run hands over when it ends: kept through the first frame of 1/16 s, let go in the second (0.125 s).
    auto kept = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = kept;
    const std::weak_ptr<unsell_t> holder = make_unsell(stage.core(), run_t::release_seconds, std::move(kept));
    sixteenths(1);
    EXPECT_FALSE(watched.expired());
    sixteenths(1);
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(holder.expired());
}

TEST_F(ActorMotions, TheNextMoveCatchesUpTheOverrunAtOnceUpToAThirtiethOfASecond) {
    const auto actor = add(1, {4, 5});
    actor->catch_up = 0.03;
    (void)start(stage.run(1, {6, 5}, 0.2));
    // 0.03 of 0.4 s over 10 units, before any frame.
    expect_at(*actor, {-10 + 0.75f, 0, -5});
    EXPECT_EQ(actor->catch_up, 0);
    const auto other = add(2, {4, 7});
    other->catch_up = 0.1;
    (void)start(stage.fly(2, {4, 5}, 0.5));
    expect_at(*other, {-10, 0, -15 + 10 * (1.0f / 30) / 0.5f});
}

TEST_F(ActorMotions, MovesWithoutTimeArriveAtOnce) {
    const auto actor = add(1, {4, 5});
    // A speed of 0 or below, a zero-length run and a toss without time land on the first step, never at NaN.
    for (const double speed : {0.0, -1.0}) {
        const node_ptr run = start(stage.run(1, {6, 5}, speed));
        sixteenths(1);
        EXPECT_TRUE(run->finished());
        expect_at(*actor, {0, 0, -5}, 0);
        actor->set_position(grid_cell_world(math::point_t{4, 5}));
    }
    const node_ptr still = start(stage.run(1, {4, 5}, 0.25));
    sixteenths(1);
    EXPECT_TRUE(still->finished());
    expect_at(*actor, {-10, 0, -5}, 0);
    const node_ptr toss = start(stage.toss(1, 30, 0, 0.5));
    sixteenths(1);
    EXPECT_TRUE(toss->finished());
    expect_at(*actor, {-10, 30, -5});
}

TEST_F(ActorMotions, ATossFollowsItsArcForItsSpan) {
    const auto actor = add(1, {4, 5});
    const node_ptr full = start(stage.toss(1, 30, 0.5, 1));
    // At 0.25 s of 0.5: the top. 4 h w (1 - w) with w = 0.5.
    sixteenths(4);
    expect_at(*actor, {-10, 30, -5});
    sixteenths(4);
    EXPECT_TRUE(full->finished());
    expect_at(*actor, {-10, 0, -5});
    const node_ptr half = start(stage.toss(1, 30, 0.5, 0.5));
    sixteenths(2);
    // w = 0.125 / 0.5 x 0.5 = 0.125: 120 x 0.125 x 0.875.
    expect_at(*actor, {-10, 13.125f, -5});
    sixteenths(6);
    EXPECT_TRUE(half->finished());
    expect_at(*actor, {-10, 30, -5});
}

TEST_F(ActorMotions, ALaunchRisesToSixtyAndFallsLandInFixedSteps) {
    const auto actor = add(1, {4, 5});
    const node_ptr launch = start(stage.launch(1, 2));
    // At rate 2 the 0.1549 s rise takes 0.0775 s: the body's sub-steps of 1/60 reach it in the 5th.
    sixteenths(1);
    EXPECT_NEAR(actor->position()->y, 60 * (2 * 0.0625) / 0.1549193338482967, 1e-3);
    sixteenths(1);
    EXPECT_TRUE(launch->finished());
    EXPECT_EQ(actor->position()->y, 60);

    // From 20 at rate 1: step n takes 9.80665 n / 120 off, so after n steps the drop is 0.0817221 n (n + 1) / 2.
    // 20 is passed in step 22 (drop 20.67), the 2nd step of the 3rd frame of 7.5 steps each.
    actor->set_position({-10, 20, -5});
    const node_ptr subside = start(stage.subside(1, 1));
    sixteenths(1);
    // 7 whole steps: 0.0817221 x 28.
    EXPECT_NEAR(actor->position()->y, 20 - 0.0817221 * 28, 1e-3);
    sixteenths(1);
    EXPECT_FALSE(subside->finished());
    sixteenths(1);
    EXPECT_TRUE(subside->finished());
    EXPECT_EQ(actor->position()->y, 0);

    // A drop goes through the floor: the shadow is held on it from the step that reaches 0 until the drop ends.
    // 36 steps to pass -52.5 (0.0817221 x 36 x 37 / 2 = 54.4): the 5th frame.
    const node_ptr drop = start(stage.drop(1, 1));
    puppet::implement_t& body = actor->body_implementation();
    sixteenths(1);
    EXPECT_LT(actor->position()->y, 0);
    EXPECT_EQ(body.level(), 0);
    sixteenths(4);
    EXPECT_TRUE(drop->finished());
    EXPECT_EQ(actor->position()->y, -52.5f);
    EXPECT_TRUE(std::isnan(body.level()));
}

TEST_F(ActorMotions, HiscaleGrowsWithTheRootOfTheHeight) {
    const auto actor = add(1, {4, 5});
    auto watched = std::make_shared<int>(0);
    actor->set_position({-10, 15, -5});
    const node_ptr scale = start(stage.hiscale(1, watched, 60, 1.5f));
    sixteenths(1);
    // sqrt(15) / sqrt(60) = 0.5 of the way to 1.5.
    EXPECT_FLOAT_EQ(actor->base_scale(), 1.25f);
    // Below the floor counts as the floor, never a NaN; a negative reference height is 0, which scales fully.
    actor->set_position({-10, -4, -5});
    sixteenths(1);
    EXPECT_FLOAT_EQ(actor->base_scale(), 1.0f);
    watched.reset();
    sixteenths(1);
    EXPECT_TRUE(scale->finished());
    EXPECT_FLOAT_EQ(actor->base_scale(), 1.0f);
    auto again = std::make_shared<int>(0);
    (void)start(stage.hiscale(1, again, -5, 2));
    sixteenths(1);
    EXPECT_FLOAT_EQ(actor->base_scale(), 2.0f);
}

TEST_F(ActorMotions, AStepLungesWaitsAndComesBack) {
    const auto actor = add(1, {4, 5});
    step_params_t params;
    params.origin_cell = {4, 5};
    params.direction = 3;
    params.distance = 0.5f;
    params.go_seconds = 0.125;
    params.back_seconds = 0.1;
    params.hold = 0.375;
    const node_ptr step = start(stage.step(1, params));
    // Direction 3 is a diagonal: 0.5 x sqrt 2 along it, (0.5, 0.5) in cells, (2.5, -2.5) in the world.
    sixteenths(1);
    // Eased by the root of the time: sqrt(0.5) of the way.
    expect_at(*actor, {-10 + 2.5f * std::sqrt(0.5f), 0, -5 - 2.5f * std::sqrt(0.5f)});
    sixteenths(1);
    expect_at(*actor, {-7.5f, 0, -7.5f});
    sixteenths(3);
    expect_at(*actor, {-7.5f, 0, -7.5f});
    EXPECT_FALSE(step->finished());
    // Back from 0.375 s over 0.1 s.
    sixteenths(3);
    EXPECT_TRUE(step->finished());
    expect_at(*actor, {-10, 0, -5});
}

// Aimed at a point of another unit's body, the lunge reaches it, wherever its direction points; a body without that
// point gives its default one, here its feet. Without that unit's actor the direction decides.
TEST_F(ActorMotions, AStepAimedAtABodyLungesUnderItsPoint) {
    const auto actor = add(1, {4, 5});
    const auto aimed = add(2, {6, 5});
    // Raised off the floor, so that the lunge goes up to it.
    aimed->set_position({0, 3, -5});
    sixteenths(1);
    step_params_t params;
    params.origin_cell = {4, 5};
    params.direction = 0;
    params.target_body = step_params_t::body_point_t{2, "SUPPORT"};
    params.go_seconds = 0.125;
    params.back_seconds = 0.125;
    params.hold = 0.25;
    const node_ptr step = start(stage.step(1, params));
    sixteenths(2);
    expect_at(*actor, {0, 3, -5});
    sixteenths(4);
    EXPECT_TRUE(step->finished());
    expect_at(*actor, {-10, 0, -5});

    params.target_body = step_params_t::body_point_t{9, "SUPPORT"};
    const node_ptr blind = start(stage.step(1, params));
    sixteenths(2);
    // A cell towards row -1.
    expect_at(*actor, {-10, 0, 0});
}

TEST_F(ActorMotions, AStepBackFacesAwayThenTurnsAndANaNFacingKeepsThePrevious) {
    const auto actor = add(1, {4, 5});
    const node_ptr back = start(stage.stepback(1, {6, 5}, 4, 2, 0.25));
    sixteenths(2);
    // Halfway, at the top of the hop of 2. Facing away from +x is -pi/2.
    expect_at(*actor, {-5, 2, -5});
    EXPECT_FLOAT_EQ(actor->start_yaw(), -pi / 2);
    sixteenths(2);
    EXPECT_TRUE(back->finished());
    expect_at(*actor, {0, 0, -5});
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi);
    // Direction 8 names no facing: the move happens and the actor keeps facing away from the point (+z, 0).
    const node_ptr lost = start(stage.stepback(1, {6, 6}, 8, 0, 0.0625));
    sixteenths(1);
    EXPECT_TRUE(lost->finished());
    expect_at(*actor, {0, 0, -10}, 0);
    EXPECT_EQ(actor->start_yaw(), 0);
    EXPECT_FALSE(std::isnan(actor->body_implementation().yaw));
}

TEST_F(ActorMotions, AMoveWithDustPuffsAtMostOncePerFrame) {
    const auto actor = add(1, {4, 5});
    std::vector<float> puffs;
    step_hooks().dust_puff = [&](math::vec3_t, float size) { puffs.push_back(size); };
    const node_ptr move = start(stage.move2(1, {6, 5}, 2, 0.5, true, 0));
    sixteenths(8);
    EXPECT_TRUE(move->finished());
    expect_at(*actor, {0, 0, -5}, 0);
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi / 2);
    EXPECT_LE(puffs.size(), 30u);
    EXPECT_GE(puffs.size(), 19u);
    EXPECT_FLOAT_EQ(puffs.front(), 6 - 5 * std::sqrt(static_cast<float>((1.0 / 60) / 0.5)));
    // With a hop, one puff at the take-off and one at the landing.
    puffs.clear();
    (void)start(stage.move2(1, {4, 5}, -1, 0.25, true, 3));
    sixteenths(2);
    expect_at(*actor, {-5, 3, -5});
    sixteenths(2);
    EXPECT_EQ(puffs, (std::vector<float>{6, 6}));
    step_hooks() = {};
}

TEST_F(ActorMotions, ThereAndBackHoldsAtThePoint) {
    const auto actor = add(1, {4, 5});
    const node_ptr there = start(stage.recipro(1, {4, 5}, {5, 5}, 0.125, 0.25, 0.125));
    // Out over 2 frames, held until 0.375 s (the 6th), back over the 7th and 8th.
    sixteenths(1);
    expect_at(*actor, {-7.5f, 0, -5});
    sixteenths(3);
    expect_at(*actor, {-5, 0, -5});
    sixteenths(3);
    expect_at(*actor, {-7.5f, 0, -5});
    EXPECT_FALSE(there->finished());
    sixteenths(1);
    EXPECT_TRUE(there->finished());
    expect_at(*actor, {-10, 0, -5});
}

TEST_F(ActorMotions, AJumpOntoAnotherActorLandsOnIt) {
    const auto actor = add(1, {4, 5});
    const auto target = add(2, {6, 5});
    const node_ptr jump = start(stage.dynamic(1, {.target = 2, .locator = 0, .hop_height = 4, .seconds = 0.25}));
    sixteenths(2);
    EXPECT_NEAR(actor->position()->x, (-10 + target->body_implementation().locator_position(0).x) / 2, 1e-3);
    sixteenths(2);
    EXPECT_TRUE(jump->finished());
    EXPECT_FALSE(std::isnan(actor->position()->x));
}

TEST_F(ActorMotions, ASwapWaitsForItsObjectThenCirclesAndFades) {
    const auto actor = add(1, {4, 5});
    auto watched = std::make_shared<int>(0);
    const node_ptr swap = start(stage.swap(1, false, {4, 5}, watched, 0.25));
    puppet::implement_t& body = actor->body_implementation();
    sixteenths(2);
    EXPECT_DOUBLE_EQ(body.opacity(), 1);
    EXPECT_EQ(body.position, (math::vec3_t{-10, 0, -5}));
    watched.reset();
    sixteenths(2);
    // Half way round the centre 0.2 cells above, and half faded out.
    EXPECT_NEAR(body.opacity(), 0.5, 0.07);
    sixteenths(2);
    EXPECT_TRUE(swap->finished());
    EXPECT_EQ(body.position, (math::vec3_t{-10, 0, -5}));
    EXPECT_EQ(*actor->position(), (math::vec3_t{-10, 0, -5}));
}

TEST_F(ActorMotions, AfterimagesTrailWhileTheirObjectLivesAndFade) {
    const auto actor = add(1, {4, 5});
    auto watched = std::make_shared<int>(0);
    const node_ptr blur = start(stage.blur(1, watched));
    const std::size_t before = stage.core().suiciders().size();
    // Frames of 1/128 s: a copy in the first, then whenever another 0.025 s have gone by: in frames 1, 4, 7 and 10.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frame(1.0 / 128);
        }
    };
    const auto copies = [&] { return stage.core().suiciders().size() - before; };
    frames(3);
    EXPECT_EQ(copies(), 1u);
    frames(1);
    EXPECT_EQ(copies(), 2u);
    frames(6);
    EXPECT_EQ(copies(), 4u);
    // It ends at its next turn, in frame 13, without a copy.
    watched.reset();
    frames(2);
    EXPECT_FALSE(blur->finished());
    frames(1);
    EXPECT_TRUE(blur->finished());
    EXPECT_EQ(copies(), 4u);
    // Each copy is gone once 0.3 s have passed over it, counting the frame that made it: 39 frames. The last, of
    // frame 10, goes in frame 48.
    frames(34);
    EXPECT_EQ(copies(), 1u);
    frames(1);
    EXPECT_EQ(copies(), 0u);
}

TEST_F(ActorMotions, AnAfterimageIsThreeQuartersOpaqueAndBluish) {
    const auto actor = add(1, {4, 5});
    auto copy = std::make_shared<puppet::puppet_t>(*actor->body());
    auto image = stage.core().enter(std::make_shared<blur_t::fadeout_t>(copy));
    EXPECT_DOUBLE_EQ(copy->implementation().opacity(), 0.75);
    const gfx::color_value_t colour = copy->implementation().looks().color();
    EXPECT_FLOAT_EQ(colour.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(colour.b, 1);
    image.reset();
}

TEST_F(ActorMotions, AUnitWaitHoldsTheUnitsWatchUntilItsObjectEnds) {
    add(1, {4, 5});
    auto watched = std::make_shared<int>(0);
    (void)start(stage.unit_wait(1, watched));
    bool reached = false;
    stage.watch_actor(1)->push(std::make_shared<callback_t>(&stage, [&] { reached = true; }));
    sixteenths(2);
    EXPECT_FALSE(reached);
    watched.reset();
    sixteenths(2);
    EXPECT_TRUE(reached);
}

} // namespace
