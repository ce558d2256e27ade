#include "battle/act/context.h"
#include "battle/act/suborder.h"
#include "battle/support/act_facade.h"
#include "core/driver/container.h"
#include "interface/interface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Keeps its unit busy for a while, and the chain after it waits.
class walk_t final : public toppable_t {
public:
    walk_t(gameid::UNIT_ID unit, std::string name, double seconds, std::int32_t container = 0)
        : toppable_t(unit, container), name_(std::move(name)), seconds_(seconds) {}

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override {
        auto& stage = static_cast<test::act_facade_t&>(facade);
        return in->push(stage.busy(target != 0 ? target : targets.front(), name_, seconds_));
    }

    std::string name_;
    double seconds_;
};

std::shared_ptr<walk_t> chained_walk(gameid::UNIT_ID unit, std::string name, double seconds) {
    auto order = std::make_shared<walk_t>(unit, std::move(name), seconds);
    order->chained = true;
    return order;
}

/// The frame at which the log line that starts with the text was written; -1 when none was.
int frame_of(const test::act_facade_t& facade, const std::string& text) {
    for (const std::string& line : facade.shown) {
        if (line.starts_with(text + " @")) {
            return std::stoi(line.substr(text.size() + 2));
        }
    }
    return -1;
}

TEST(ActContext, ChainedOrdersOfOneUnitPlayInTurnWhileOtherUnitsPlayBeside) {
    test::act_facade_t facade;
    run_orders(facade, {chained_walk(7, "swing", 0.5), chained_walk(9, "duck", 0.25), chained_walk(7, "bow", 0.25)});
    ASSERT_TRUE(facade.drain());
    const int swing = frame_of(facade, "swing 7");
    ASSERT_GE(swing, 0);
    // Both units' gates open on the same drive; the bow waits for the swing's 30 frames, not for the duck.
    EXPECT_EQ(frame_of(facade, "duck 9"), swing);
    EXPECT_EQ(frame_of(facade, "bow 7"), swing + 30);
}

TEST(ActContext, AGatedOrderWaitsForWhatTheUnitsActorIsDoingInTheContainerOfItsKind) {
    // The unit runs for a second in the front container and turns for half a second in the back one. Kind 2 watches
    // the front container, any other kind the back one. The run ends on the drive of frame 60; the join after it sees
    // it gone on the next drive and releases the token, and the gate's watch in the back container, driven after the
    // front one, opens in that same frame. The turn ends at frame 30 in the back container, whose join is reached in
    // that pass and releases the token after the gate was looked at, so the gate opens a frame later.
    for (const auto& [kind, expected] : {std::pair{2, 61}, std::pair{0, 31}}) {
        test::act_facade_t facade;
        facade.front_driver()->push(facade.busy(7, "run", 1.0));
        facade.driver()->push(facade.busy(7, "turn", 0.5));
        run_orders(facade, {std::make_shared<walk_t>(7, "shown", 0, kind)});
        ASSERT_TRUE(facade.drain());
        EXPECT_EQ(frame_of(facade, "shown 7"), expected) << kind;
    }
}

TEST(ActContext, AnOrderWithATargetAndAListChainsEveryUnitOfTheList) {
    test::act_facade_t facade;
    act_context_t context(facade);
    walk_t order(7, "hug", 0.1);
    order.targets = {9};
    order.chained = true;
    order.execute(context);
    EXPECT_EQ(order.target, 0);
    EXPECT_THAT(order.targets, ElementsAre(9, 7));
    EXPECT_FALSE(order.pending);
    EXPECT_EQ(order.context, nullptr);
    ASSERT_TRUE(context.tails[7]);
    EXPECT_EQ(context.tails[7], context.tails[9]);
    context.commit();
    EXPECT_THAT(context.tails, IsEmpty());
    EXPECT_TRUE(facade.drain());
}

TEST(ActContext, AnEmptyListCommitsWithoutPushingAnything) {
    test::act_facade_t facade;
    run_orders(facade, {nullptr});
    EXPECT_THAT(facade.calls, IsEmpty());
    EXPECT_TRUE(facade.idle());
}

TEST(ActContext, FocusReportsUnitsAlreadyMovingAndTheUnitBeforeAnAction) {
    test::act_facade_t facade;
    act_context_t context(facade);
    EXPECT_FALSE(context.set_focus(1, 7, 0).already_focused);
    EXPECT_TRUE(context.set_focus(1, 7, 0).already_focused);
    EXPECT_EQ(context.set_focus(1, 9, 0).previous, 0);
    EXPECT_EQ(context.set_focus(2, 4, 0).previous, 9);
    EXPECT_EQ(context.set_focus(2, 5, 3).previous, 4);
    EXPECT_THAT(context.focused_units, IsEmpty());
    EXPECT_FALSE(context.set_focus(1, 7, 0).already_focused);
}

TEST(ActContext, MovingUnitsStepTogetherAndAnActionAfterThemPausesFirst) {
    test::act_facade_t facade;
    act_context_t context(facade);
    context.begin_move_step(7)->push(facade.busy(7, "walk", 0.5));
    context.begin_move_step(9)->push(facade.busy(9, "walk", 0.5));
    context.begin_action_step(4, {7}, 0, false)->push(facade.busy(4, "strike", 0.5));
    context.commit();
    ASSERT_TRUE(facade.drain());
    const int walk = frame_of(facade, "walk 7");
    ASSERT_GE(walk, 0);
    EXPECT_EQ(frame_of(facade, "walk 9"), walk);
    EXPECT_EQ(frame_of(facade, "strike 4"), walk + 15);
}

TEST(ActContext, AStepHangsTheRunningFollowUpAndTheNextStepWaitsForIt) {
    test::act_facade_t facade;
    act_context_t context(facade);
    context.follow = facade.busy(0, "follow-up", 0.5);
    context.direct_next = true;
    const push_point_t step = context.begin_move_step(7);
    step->push(facade.busy(7, "walk", 0));
    EXPECT_FALSE(context.direct_next);
    EXPECT_EQ(context.tails[7], step);
    context.commit();
    ASSERT_TRUE(facade.drain());
    // The step point is a join that ends on the first drive; the follow-up starts there, and the stopper after it,
    // which also waits for that join, lets the walk start when the follow-up's 30 frames are over.
    EXPECT_EQ(frame_of(facade, "follow-up 0"), 1);
    EXPECT_EQ(frame_of(facade, "walk 7"), 31);
}

TEST(ActContext, DiscardsKeepTheirObjectsUntilThePresentationGetsThere) {
    test::act_facade_t facade;
    auto kept = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = kept;
    auto empty = std::make_shared<discard_t>(std::vector<std::shared_ptr<const void>>{});
    auto waited = std::make_shared<waited_discard_t>(std::vector<std::shared_ptr<const void>>{std::move(kept)}, 0.5);
    order_list_t orders{empty, waited};
    run_orders(facade, orders);
    EXPECT_TRUE(empty->pending);
    EXPECT_FALSE(waited->pending);
    // The order keeps its own copy until the list goes.
    orders.clear();
    waited.reset();
    for (int i = 0; i < 29; ++i) {
        facade.step();
    }
    EXPECT_FALSE(watched.expired());
    ASSERT_TRUE(facade.drain());
    EXPECT_TRUE(watched.expired());
}

TEST(ActContext, CountedMovesShareOneTokenThatTheCommitReleases) {
    test::act_facade_t facade;
    act_context_t context(facade);
    const push_point_t point = facade.after_actor(7);
    context.add_counted(point, 7, std::make_shared<Interface::warp_t>());
    const std::weak_ptr<int> token = context.join_token;
    EXPECT_TRUE(context.counted);
    EXPECT_FALSE(token.expired());
    context.view_pending = true;
    context.view_arg = 7;
    context.view_cell = {3, 4, 4, 5};
    context.commit();
    EXPECT_EQ(context.join_token, nullptr);
    EXPECT_FALSE(context.view_pending);
    ASSERT_TRUE(facade.drain());
    EXPECT_TRUE(token.expired());
    // The view waits for the counted move queued before it: the move runs on the first drive, and the join after it
    // sees it gone on the second.
    EXPECT_EQ(frame_of(facade, "warp 7"), 1);
    EXPECT_EQ(frame_of(facade, "view_cell 7 3,4"), 2);
    EXPECT_FALSE(context.flush_counted(point));
}

TEST(ActTimeline, ANanOffsetIsTheStart) {
    test::act_facade_t facade;
    timeline_t track(facade, facade.busy(0, "origin", 0));
    EXPECT_EQ(track.at(std::numeric_limits<double>::quiet_NaN()), track.at(0));
    EXPECT_NE(track.at(0.25), track.at(0));
    // Times are exact keys: the double next to 0.275 is a moment of its own.
    const double before = std::nextafter(0.275, 0.0);
    EXPECT_EQ(before, 0.27499999999999997);
    EXPECT_NE(track.at(before), track.at(0.275));
    EXPECT_EQ(track.at(before), track.at(0.27499999999999997));
}

TEST(ActTimeline, SuborderSelectorsNameTheTimingRecordsTimes) {
    const timing_t timing{.at_begin = 1,
                          .at_contact = 2,
                          .at_impact = 3,
                          .at_end = 4,
                          .at_tail = 5,
                          .at_throw = 6,
                          .at_react = 7,
                          .at_land = 8,
                          .at_settle = 9,
                          .react_gap = 10};
    const std::vector<double> expected{0, 1, 6, 2, 7, 3, 4, 9, 9 + 1.0 / 30, 0};
    for (std::int32_t selector = 0; selector < 10; ++selector) {
        EXPECT_EQ(selected_time(selector, timing), expected[static_cast<std::size_t>(selector)]) << selector;
    }
}

} // namespace
} // namespace velmora::battle::act
