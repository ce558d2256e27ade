// The waits and watches of the stage, run by its own containers and scene core.

#include "core/driver/container.h"
#include "interface/support/motion_stage.h"
#include "interface/waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::Interface;

class StageWaits : public test::motion_stage_t {
protected:
    // Pushed behind a wait, the flag tells that the wait has ended and its chain has moved on. It
    // is captured by reference, so it must outlive the last frame that can run the node.
    node_ptr note(bool& flag) {
        return std::make_shared<callback_t>(&stage, [&flag] { flag = true; });
    }
};

TEST_F(StageWaits, AWaitCountsTheScenesSecondsUntilNoneRemain) {
    bool after_half = false;
    bool after_none = false;
    // Halves and quarters are exact in binary, so the remainder lands on 0 itself; steps such as
    // 0.1 s could leave a trace above 0 and cost another frame.
    start(stage.wait_time(0.5))->push(note(after_half));
    start(stage.wait_time(0))->push(note(after_none));
    // Nothing is counted before the first frame, even for 0 s.
    EXPECT_FALSE(after_none);
    frame(0.25);
    EXPECT_TRUE(after_none);
    EXPECT_FALSE(after_half);
    // 0.5 - 0.25 - 0.25 is 0, which is no longer above 0.
    frame(0.25);
    EXPECT_TRUE(after_half);
}

TEST_F(StageWaits, AStoryWaitEndsOnTheFirstFrameOnTopWithNothingQueued) {
    bool after = false;
    start(stage.wait_adv())->push(note(after));
    EXPECT_FALSE(after);
    frame(0.25);
    EXPECT_TRUE(after);
}

TEST_F(StageWaits, WatchesEndWhenTheirObjectsAreGone) {
    auto a = std::make_shared<int>(0);
    auto b = std::make_shared<int>(0);
    bool one = false;
    bool both = false;
    // The locals a and b are the only lasting owners. The waits must not own the objects
    // themselves, or the resets below would never end them.
    start(stage.wait_watch(a))->push(note(one));
    start(stage.wait_watches({a, b}))->push(note(both));
    frame(0.25);
    EXPECT_FALSE(one);
    a.reset();
    frame(0.25);
    EXPECT_TRUE(one);
    EXPECT_FALSE(both);
    b.reset();
    frame(0.25);
    EXPECT_TRUE(both);
}

TEST_F(StageWaits, AnOddWaitHoldsEveryUnitsWatch) {
    add(1, {4, 5});
    auto held = std::make_shared<int>(0);
    {
        // The scope drops the test's own reference to the node before the watch is tried. The wait
        // names no units, yet it matches 5 and 7, which have no actors here.
        const node_ptr odd = start(stage.odd(held));
        EXPECT_TRUE(is_actor_t(5)(*odd));
        EXPECT_TRUE(is_actors_t({7})(*odd));
    }
    bool reached = false;
    stage.watch_actor(1)->push(note(reached));
    frame(0.25);
    EXPECT_FALSE(reached);
    // Two frames leave room for the odd wait to end first and for the watch to notice it
    // afterwards.
    held.reset();
    frame(0.25);
    frame(0.25);
    EXPECT_TRUE(reached);
    // A finished wait matches no unit.
    const node_ptr over = start(stage.odd({}));
    frame(0.25);
    EXPECT_TRUE(over->finished());
    EXPECT_FALSE(is_actor_t(5)(*over));
    // Without anything about the unit, the watch is passed at once.
    bool free = false;
    stage.watch_actor(3)->push(note(free));
    frame(0.25);
    EXPECT_TRUE(free);
}

TEST_F(StageWaits, AWaitOnANodeOfTheFrontContainerEndsAfterIt) {
    auto hold = std::make_shared<int>(0);
    const node_ptr front = stage.front_driver()->push(stage.wait_watch(hold));
    bool after = false;
    // The waiting chain and the node it waits for run in different containers, so the end of one
    // may reach the other only a frame later; hence the two frames after the reset.
    stage.wait_node(front)->push(note(after));
    frame(0.25);
    EXPECT_FALSE(after);
    hold.reset();
    frame(0.25);
    frame(0.25);
    EXPECT_TRUE(after);
}

TEST_F(StageWaits, AWaitForTheDriveCallsOnceTheFrontIsIdleAndDroppingTheAnswerKeepsIt) {
    auto hold = std::make_shared<int>(0);
    (void)stage.front_driver()->push(stage.wait_watch(hold));
    int calls = 0;
    // The answer is given up at once, so something other than the caller has to keep the wait
    // alive until the front container is idle.
    stage.wait_drive([&] { ++calls; }).reset();
    frame(0.25);
    EXPECT_EQ(calls, 0);
    hold.reset();
    frame(0.25);
    frame(0.25);
    EXPECT_EQ(calls, 1);
    frame(0.25);
    EXPECT_EQ(calls, 1);
}

class ActorCommands : public test::motion_stage_t {};

TEST_F(ActorCommands, ActOnEachUnitsActorOnceInOrderOrOnTheWholeBlockWithGaps) {
    const auto three = add(3, {4, 5});
    const auto seven = add(7, {6, 5});
    std::vector<const actor_t*> seen;
    // No frame is driven in this test: both commands act as soon as they are started.
    start(std::make_shared<actors_callback_t>(&stage, std::vector<gameid::UNIT_ID>{7, 3, 7, 9},
                                              [&](actor_t& actor) { seen.push_back(&actor); }));
    EXPECT_THAT(seen, testing::ElementsAre(three.get(), seven.get())) << "ascending, once each, 9 has no actor";

    int calls = 0;
    actor_block_callback_t::block_t block;
    // The block is sorted as well: {9, 7, 3} arrives as 3, 7, 9, with null in the place of 9.
    // Positions follow the ascending units, not the order given.
    start(std::make_shared<actor_block_callback_t>(&stage, std::vector<gameid::UNIT_ID>{9, 7, 3},
                                                   [&](const actor_block_callback_t::block_t& actors) {
                                                       ++calls;
                                                       block = actors;
                                                   }));
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(block, testing::ElementsAre(three, seven, nullptr));
}

} // namespace
