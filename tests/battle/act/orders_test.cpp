/*
 * Plays battle orders on a stage that logs instead of drawing, and compares the log with the
 * expected entries and frames. Several tests share one path: build orders, hand them to play,
 * which runs the list and drives the stage until it is idle, then read entries of the form "text
 * @frame". A frame is 1/60 s, so a delay of 0.5 appears as 30 frames. The removal and stage-body
 * tests call their functions directly, because they check token ownership and returned chain
 * points that the log can't show. Logs build up for as long as a facade lives, so an independent
 * run gets a new one.
 */
#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/context.h"
#include "battle/act/records.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/support/act_facade.h"
#include "script/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

/// Runs the orders as one list on an idle stage and steps it to the end.
std::vector<std::string> play(test::act_facade_t& facade, const order_list_t& orders) {
    // Running the list only queues commands; entries get their frames while drain drives the
    // stage. The result is a copy of the whole log, so a second call on the same facade would also
    // return the entries of the first.
    run_orders(facade, orders);
    EXPECT_TRUE(facade.drain());
    return facade.shown;
}

// Checks how one number is derived from a record. When a loss empties the gauge, the larger of the
// real and the requested loss is shown: 30 to 0 with a total of -50 gives -50, but with -10 it
// gives -30. A forced loss shows everything the unit had, and a forced gain the distance to the
// maximum, 100 - 30 = 70.
TEST(ValueOrders, TheShownChangeOfHitPoints) {
    struct case_t {
        hp_ex record;
        std::int32_t shown;
    };
    const std::vector<case_t> cases{
        // A loss that empties the gauge shows the whole requested loss; a gain capped by the maximum the whole gain.
        {{.before = 30, .after = 0, .maximum = 100, .total = -50}, -50},
        {{.before = 90, .after = 100, .maximum = 100, .total = 30}, 30},
        {{.before = 30, .after = 10, .maximum = 100, .total = -20}, -20},
        {{.before = 30, .after = 0, .maximum = 100, .total = -10}, -30},
        {{.before = 30, .after = 25, .maximum = 100, .total = -1, .force = true}, -30},
        {{.before = 30, .after = 50, .maximum = 100, .total = 5, .force = true}, 70},
        {{.before = 30, .after = 30.9, .maximum = 100, .total = 0}, 0},
        // Doubles truncate toward zero and saturate; NaN counts as 0.
        {{.before = nan, .after = 40, .maximum = 100, .total = 0}, 40},
        {{.before = -1e300, .after = 1e300, .maximum = 1e300, .total = 0}, std::numeric_limits<std::int32_t>::max()},
        {{.before = 1e300, .after = -1e300, .maximum = 1, .total = nan}, std::numeric_limits<std::int32_t>::min()},
    };
    // The last two rows would overflow in plain int arithmetic; they must end at the int limits
    // rather than wrap to the other sign.
    for (const case_t& test : cases) {
        EXPECT_EQ(shown_change(test.record), test.shown) << test.record.before << " " << test.record.total;
    }
}

// Both orders ask for a pop, but unit 7 goes from 40 to 40 and so gets none, while its gauge and
// footer are still refreshed. The gauge flag selects the call: dp_gauge leads to update_player_hp,
// pc_gauge to update_valet_hp. The delay of unit 9 shifts all three of its entries by 30 frames
// and does not hold back unit 7.
TEST(ValueOrders, HitPointsUpdateTheGaugeAndFooterAndPopOnlyAChange) {
    test::act_facade_t facade;
    auto unchanged = std::make_shared<change_hp_t>(7);
    unchanged->hp = {.before = 40, .after = 40, .maximum = 50, .total = 0, .kind = 1};
    unchanged->dp_gauge = true;
    unchanged->pop = true;
    auto wounded = std::make_shared<change_hp_t>(9);
    wounded->hp = {.before = 40, .after = 28, .maximum = 50, .total = -12};
    wounded->pc_gauge = true;
    wounded->pop = true;
    wounded->delay = 0.5;
    const auto shown = play(facade, {unchanged, wounded});
    // The first entry's frame serves as zero, so the expectations depend on the distances between
    // entries and not on how many drives pass before the orders open.
    const int start = std::stoi(shown.front().substr(shown.front().find('@') + 1));
    const auto at = [&](int frame) { return " @" + std::to_string(start + frame); };
    EXPECT_THAT(shown, ElementsAre("update_player_hp 40/50" + at(0), "footer_hp 7 40/50 1" + at(0),
                                   "update_valet_hp 9 28/50" + at(30), "footer_hp 9 28/50 0" + at(30),
                                   "pop_number 9 -12 loss" + at(30)));
}

// Only the prefix is compared: the unit and the number after it matter here, the starting frame
// does not.
TEST(ValueOrders, AUnitsFlashPlaysOnItsOwnActor) {
    test::act_facade_t facade;
    EXPECT_THAT(play(facade, {std::make_shared<flash_unit_t>(4)}),
                ElementsAre(testing::StartsWith("singly_at_actor 4 25 @")));
}

// Unit 5 asks for no view and gets a single footer entry. Unit 6 has an area, so the camera goes
// to its first corner, 2,3, the footer, log line and sound follow 30 frames later, and the focus
// passes to follow_unit 45 frames after those.
TEST(ValueOrders, ALevelChangeOfAnotherUnitShowsItOnlyWhenAViewIsAsked) {
    test::act_facade_t facade;
    auto quiet = std::make_shared<change_lv_t>(5);
    quiet->hp = 20;
    quiet->max_hp = 30;
    auto viewed = std::make_shared<change_lv_t>(6);
    viewed->hp = 40;
    viewed->max_hp = 40;
    viewed->area = {2, 3, 3, 4};
    viewed->follow_unit = 1;
    viewed->line = u"up";
    viewed->serial = 12;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    // The order must become the sole owner; a copy left in this test would keep the weak pointer
    // alive whatever the order did.
    viewed->held = std::move(held);
    const auto shown = play(facade, {quiet, viewed});
    // The size is asserted first because the lines below index and slice the log: one entry for
    // the quiet order and six for the viewed one.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_THAT(shown[0], testing::StartsWith("footer_hp 5 20/30 0 @"));
    // Zero is the view's first entry, not the quiet order's footer, so the two orders need not
    // start in the same frame.
    const int start = std::stoi(shown[1].substr(shown[1].find('@') + 1));
    const auto at = [&](int frame) { return " @" + std::to_string(start + frame); };
    EXPECT_THAT(std::vector(shown.begin() + 1, shown.end()),
                ElementsAre("unfocus" + at(0), "view_cell 6 2,3" + at(0), "footer_hp 6 40/40 0" + at(30),
                            "push_log 12 up" + at(30), "rs_volume 6 81" + at(30), "focus 1" + at(75)));
    // The order itself is still alive through the local pointer, so this holds only if playing it
    // released what it held, not merely if the order was destroyed.
    EXPECT_TRUE(watched.expired());
}

// The same order runs twice and differs only in its forced flag. Forced, four volume entries and a
// sound come first and the footer waits 30 frames for them; unforced, the footer comes at once.
TEST(ValueOrders, ANewShapeOfAFadingActorComesWithoutItsEffectsUnlessForced) {
    for (const bool forced : {false, true}) {
        test::act_facade_t facade;
        facade.fading.insert(3);
        auto changed = std::make_shared<modify_actor_t>(3, math::rect_t{1, 2, 2, 3}, nullptr);
        changed->forced = forced;
        changed->footer.text = u"new";
        const auto shown = play(facade, {changed});
        ASSERT_FALSE(shown.empty());
        const int start = std::stoi(shown.front().substr(shown.front().find('@') + 1));
        const auto at = [&](int frame) { return " @" + std::to_string(start + frame); };
        if (forced) {
            EXPECT_THAT(shown,
                        ElementsAre("rs_volume 3 40" + at(0), "rs_volume 3 41" + at(0), "rs_volume 3 42" + at(0),
                                    "rs_volume 3 43" + at(0), "sound sc112" + at(0), "footer_text 3 new" + at(30)));
        } else {
            // The match is exact, so a single leftover volume or sound entry would fail it.
            EXPECT_THAT(shown, ElementsAre("footer_text 3 new" + at(0)));
        }
    }
}

// The wait for the vanishing leaves no entry in the log, so the token stands in for it:
// remove_unit takes it over, and its release marks the end of the removal.
TEST(AppearanceOrders, ARemovalHoldsTheDeathPoseUntilTheUnitHasVanished) {
    test::act_facade_t facade;
    facade.motion_seconds = 1.0;
    removal_t removal{.unit = 4, .data_id = 321, .area = {1, 1, 2, 2}, .reason = 3, .wait_motion = true};
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = token;
    const auto origin = facade.front_driver()->push(facade.logged("start"));
    remove_unit(facade, origin, removal, std::move(token));
    // Nothing has been driven yet, so the queued commands must still own the token. Without this
    // check, a token dropped immediately would also satisfy the one after the drain.
    EXPECT_FALSE(watched.expired());
    ASSERT_TRUE(facade.drain());
    EXPECT_TRUE(watched.expired());
    // Reason 3 skips the death motion but runs "seize", whose result is false; the wait is the motion and a half.
    EXPECT_THAT(facade.labels, ElementsAre(u"seize"));
    // These values are read without the facade, so they live outside the stage. The data id goes
    // in as the parameter, and the false result reads back as 0.
    EXPECT_EQ(get_named_int("BtlParam"), 321);
    EXPECT_EQ(get_named_int("BtlResult"), 0);
    EXPECT_EQ(std::count(facade.calls.begin(), facade.calls.end(), "watched_motion"), 0);
    EXPECT_THAT(facade.calls, testing::Contains("dead"));
    EXPECT_THAT(facade.shown, ElementsAre("start @0", "adv_request seize @0", "wait_adv @0"));

    // A unit already gone, with reason 4, runs no script label and leaves one volume entry.
    // Assigning the whole record resets the fields not named here, so the data id and wait_motion
    // of the first removal do not carry over.
    test::act_facade_t gone_stage;
    removal = {.unit = 4, .gone = true, .reason = 4};
    remove_unit(gone_stage, gone_stage.front_driver()->push(gone_stage.logged({})), removal, std::make_shared<int>(0));
    ASSERT_TRUE(gone_stage.drain());
    EXPECT_THAT(gone_stage.shown, ElementsAre("rs_volume 4 31 @0"));
    EXPECT_THAT(gone_stage.labels, IsEmpty());
}

// The log order is the reverse of the list order: the erasure has no delay and comes first, and
// the death motion follows 0.25 s, or 15 frames, later. The second order does not wait for the
// first.
TEST(AppearanceOrders, ADeathMotionHoldsItsTokenAndAnActorWithoutFadeGoesAtOnce) {
    test::act_facade_t facade;
    auto dying = std::make_shared<dead_anime_t>(3);
    dying->delay = 0.25;
    const auto shown = play(facade, {dying, std::make_shared<del_unit_actor_t>(8, 0)});
    ASSERT_EQ(shown.size(), 2u);
    const int gate = std::stoi(shown[0].substr(shown[0].find('@') + 1));
    EXPECT_EQ(shown[0], "erase_actor 8 @" + std::to_string(gate));
    EXPECT_EQ(shown[1], "watched_motion 3 7 @" + std::to_string(gate + 15));
}

// The flag in each row tells whether the body hands back the point it was given. If it does, the
// next order starts from the same place; if not, the next order follows the commands just pushed.
TEST(StageOrders, EachBodyPushesItsCommandsAndReturnsWhereTheChainGoesOn) {
    test::act_facade_t facade;
    act_context_t context(facade);
    // This push is also the source of the "front_driver" that heads the expected calls.
    const push_point_t in = facade.front_driver()->push(facade.logged({}));
    struct case_t {
        std::shared_ptr<toppable_t> order;
        bool returns_input;
    };
    const std::vector<case_t> cases{
        {std::make_shared<marker_t>(std::set<gameid::UNIT_ID>{3}), false},
        {std::make_shared<marker_blind_t>(true), false},
        {std::make_shared<upd_marker_t>(false, 0, false), false},
        {std::make_shared<upd_marker_t>(true, 5, true), false},
        {std::make_shared<end_hug_t>(3, math::point_t{std::numeric_limits<std::int32_t>::min(), 4}, 2), false},
        {std::make_shared<scope_t>(2, std::weak_ptr<int>{}, true), true},
        {std::make_shared<log_t>(5, u"line"), true},
        {std::make_shared<footer_t>(3, u"zzz"), true},
        {std::make_shared<se_speak_t>(3), true},
        {std::make_shared<speak_t>(nullptr), true},
        {std::make_shared<show_alert_t>(false), true},
        {std::make_shared<restore_the_world_t>(), true},
        {std::make_shared<on_enemy_t>(), true},
    };
    for (const case_t& test : cases) {
        // The bodies are what the shared execute calls with the chain's point.
        struct opener_t : toppable_t {
            static push_point_t run(toppable_t& order, Interface::interface_t& facade, const push_point_t& point) {
                // Naming body through the derived type satisfies the access rule for protected
                // members, while the pointer still belongs to toppable_t. It therefore applies to
                // any order, and the call reaches that order's own override.
                return (order.*(&opener_t::body))(facade, point);
            }
        };
        // The bodies are called outside run_orders, so the context has to be supplied by hand
        // before each call.
        test.order->context = &context;
        EXPECT_EQ(opener_t::run(*test.order, facade, in) == in, test.returns_input);
    }
    context.commit();
    // Only the marker update that asks for it sets the markers' mode, before the map is redrawn.
    EXPECT_THAT(facade.calls, ElementsAre("front_driver", "marker", "blind_markers", "reveal_floor", "set_marker_mode",
                                          "reveal_floor", "set_cell", "turn_actor", "end_hug", "show_scope", "call",
                                          "show_alert", "music", "call"));
    // The calls were compared before any frame was driven, so they reflect the bodies alone; the
    // log and footer entries appear only now, at frame 0.
    ASSERT_TRUE(facade.drain());
    EXPECT_THAT(facade.shown, ElementsAre("push_log 5 line @0", "footer_text 3 zzz @0"));
}

// A log line returns the point it received, so its delay sits on a side branch. The chained footer
// starts at once, and the line follows 60 frames later although it is first in the list.
TEST(StageOrders, ALateLogLineLeavesTheChainToTheNextOrder) {
    test::act_facade_t facade;
    auto late = std::make_shared<log_t>(9, u"late");
    late->delay = 1;
    late->target = 3;
    late->chained = true;
    auto footer = std::make_shared<footer_t>(3, u"next");
    footer->chained = true;
    const auto shown = play(facade, {late, footer});
    ASSERT_EQ(shown.size(), 2u);
    const int footer_at = std::stoi(shown[0].substr(shown[0].find('@') + 1));
    EXPECT_EQ(shown[0], "footer_text 3 next @" + std::to_string(footer_at));
    EXPECT_EQ(shown[1], "push_log 9 late @" + std::to_string(footer_at + 60));
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

// Suborders of several kinds are stored in one action and played from it. The unstamped line takes
// the action's serial, 77, and the erasure delayed by 0.5 s lands at 2 + 30 = 32. The burnt item
// leaves no entry in the log, so it is looked for among the calls.
TEST(RecordedSuborders, AnActionPlaysWhatResolutionRecordedAtTheirMoments) {
    test::act_facade_t facade;
    auto performance = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    performance->user.id = 4;
    performance->user.shape = 1;
    performance->serial = 77;
    performance->suborders.push_back(std::make_unique<log_line_t>(5, u"struck"));
    // A line stamped when it was made keeps its own serial.
    auto stamped = std::make_unique<log_line_t>(5, u"later");
    stamped->serial = 80;
    performance->suborders.push_back(std::move(stamped));
    performance->suborders.push_back(std::make_unique<show_hp_t>(4, 12, 30, true));
    performance->suborders.push_back(std::make_unique<erase_actors_t>(std::vector<gameid::UNIT_ID>{8, 9}));
    performance->suborders.push_back(std::make_unique<burn_item_t<3>>(1, math::point_t{2, 2}, 40));
    auto fading = std::make_unique<erase_actor_t>(6);
    fading->delay = 0.5;
    performance->suborders.push_back(std::move(fading));
    // Checked before playing: the action has no warp, and its origin is the lowest int in both
    // coordinates rather than 0,0, which could be a real cell.
    EXPECT_EQ(performance->warp, nullptr);
    EXPECT_EQ(performance->origin(),
              (math::point_t{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}));
    const auto shown = play(facade, {performance});
    EXPECT_TRUE(recorded_player());
    // Without a puppet's timing every moment is the step's start, two drives in (the back container's join, then
    // the step's watch of it). A user of the party first has the camera turned to itself. The lines belong to the
    // impact, which is the next moment after the contact, so they follow what comes at the start in the same frame.
    EXPECT_THAT(shown, ElementsAre("unfocus @2", "view_cell 4 0,0 @2", "update_player_hp 12/30 @2",
                                   "footer_hp 4 12/30 1 @2", "erase_actor 8 @2", "erase_actor 9 @2",
                                   "push_log 77 struck @2", "push_log 80 later @2", "erase_actor 6 @32"));
    EXPECT_THAT(facade.calls, testing::Contains("pop_item"));
}

} // namespace
} // namespace velmora::battle::act
