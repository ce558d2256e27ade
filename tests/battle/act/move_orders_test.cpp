#include "battle/act/move_orders.h"
#include "battle/act/perform_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;

std::shared_ptr<move_t> step_of(gameid::UNIT_ID id, std::int32_t dir, bool leading) {
    auto step = std::make_shared<move_t>();
    step->id = id;
    step->dir = dir;
    step->leading = leading;
    step->cell = {id, id};
    return step;
}

TEST(MoveOrders, FollowersKeepPaceWithTheLeaderWhateverWayEachWalks) {
    struct case_t {
        std::int32_t leader; // -1: no leading step since the turn end
        std::int32_t follower;
        double seconds_per_length;
    };
    const std::vector<case_t> cases{
        {1, 2, 0.25 * 1.4142135623730951 * 0.9999},
        {2, 1, 0.25 / 1.4142135623730951 * 0.9999},
        {2, 4, 0.25 * 0.9999},
        {3, 5, 0.25 * 0.9999},
        {-1, 3, 0.25 * 0.9999},
    };
    for (const case_t& test : cases) {
        move_run_streak() = 0;
        if (test.leader >= 0) {
            EXPECT_DOUBLE_EQ(step_of(1, test.leader, true)->pace(), 0.25);
        }
        EXPECT_DOUBLE_EQ(step_of(2, test.follower, false)->pace(), test.seconds_per_length) << test.follower;
    }
    // A step of a given time lasts it whatever its speed; the speeds shorten the standard pace.
    move_run_streak() = 0;
    auto timed = step_of(1, 3, true);
    timed->step_time = 0.6;
    timed->speed = 2;
    EXPECT_DOUBLE_EQ(timed->pace() * 1.4142135623730951, 0.6);
    auto faster = step_of(2, 2, true);
    faster->speed = 2;
    EXPECT_DOUBLE_EQ(faster->pace(), 0.25 * 0.3233333333333333);
    move_run_streak() = 0;
}

TEST(MoveOrders, ALeaderAndADiagonalFollowerWalkTogetherAndEveryTokenGoes) {
    move_run_streak() = 0;
    test::perform_facade_t facade;
    auto leader = step_of(1, 2, true);
    leader->with_token = true;
    auto follower = step_of(2, 3, false);
    auto turn_end = std::make_shared<turnend_t>();
    turn_end->reset_run = true;
    run_orders(facade, {leader, follower, turn_end});
    EXPECT_EQ(move_run_streak(), 0);
    ASSERT_TRUE(facade.run());
    // Both steps start together, two drives in; the follower's diagonal pace is 0.25 / √2 × 0.9999 a length.
    EXPECT_THAT(facade.shown, ElementsAre("turn_actor 1 2 @2", "run 1 to 1,1 0.25 @2", "turn_actor 2 3 @2",
                                          "run 2 to 2,2 0.176759 @2"));
    EXPECT_TRUE(facade.all_let_go());
}

TEST(MoveOrders, AStandingStepRunsOnForHalfItsRunButAtLeastAStandardWhile) {
    const std::vector<std::pair<double, int>> cases{{0.5, 23}, {2.0, 60}, {0.2, 12}};
    for (const auto& [run_length, frames] : cases) {
        test::perform_facade_t facade;
        facade.animation_seconds = run_length;
        auto still = std::make_shared<still_t>();
        still->id = 5;
        still->dir = 4;
        still->running = true;
        const std::weak_ptr<still_t> watched = still;
        run_orders(facade, {still});
        still.reset();
        EXPECT_TRUE(watched.expired());
        ASSERT_TRUE(facade.run());
        // The turn is shown at frame 2, and the watch in the back container, driven after the front one, sees its
        // token go in the same drive; the run lets go after the run-on of min(d, max(d / 2, 0.375)) s.
        EXPECT_THAT(facade.shown, ElementsAre("turn_actor 5 4 @2", "watched_motion 5 111 @2",
                                              "let go motion 5 111 @" + std::to_string(2 + frames)))
            << run_length;
    }
}

} // namespace
} // namespace velmora::battle::act
