/*
 * Places a player, enemies and a companion on a small battle floor and checks who is seen, marked,
 * hidden or shown. Sight updates collect hides, discards and markers in a scope, and a flush then
 * turns that scope into suborders of an action in a fixed order. Stealthy units follow a second
 * path: a presence mode is chosen from distance and step count, and hide or show orders are queued
 * from it. Shared handles tie the two halves together, since a unit stays hidden or pending for as
 * long as someone holds its token.
 */
#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/logic/controller.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/appearance_orders.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/scope_suborders.h"
#include "battle/turn/sight.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "settings/settings.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

enum : std::int32_t { imp = 0x100, hero, sneak, sly, herb = 0x06000001 };

// A suborder that carries a name and does nothing when executed, so a test can read the order of a
// queue without playing it.
struct named_so final : act::suborder_t {
    explicit named_so(std::string what) : name(std::move(what)) {}
    void execute(Interface::interface_t&, act::action_t&, act::timing_t&) override {}
    std::string name;
};

std::vector<std::string> names(const act::action_t& action) {
    std::vector<std::string> out;
    for (const auto& suborder : action.suborders) {
        const auto* named = dynamic_cast<const named_so*>(suborder.get());
        // Suborders of another type are listed as "other" instead of being skipped, so an
        // unexpected one still breaks a comparison of the whole queue.
        out.push_back(named != nullptr ? named->name : "other");
    }
    return out;
}

class Sight : public testing::Test {
protected:
    Sight() {
        // The tables have to be filled before a unit is made, because the unit parameters take
        // their record from find_unitinf.
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = sneak, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = sly, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = herb, .kind = info::unit_kind_t::consumable}});
        // The sneak and the sly companion are driven by their controllers (passive 91), the companion fading to
        // the larger of its two values.
        store.data.put_table(info::passive_table, {{.id = sneak, .serial = 1, .kind = 91, .values = {0.4f, 0, 0}},
                                                   {.id = sly, .serial = 1, .kind = 91, .values = {0.6f, 0, 0}},
                                                   {.id = sly, .serial = 2, .kind = 91, .values = {0.3f, 0, 0}}});
        // Hooks, makers and battle settings are process-wide, so they are reset here and again in
        // the destructor; otherwise a maker installed by one test would still be there in the
        // next.
        unit::unit_hooks() = {};
        suborder_makers() = {};
        settings::battle().exclamation = true;
        // One room from (0, 0) to (6, 6).
        battle.rooms = {{0, 0, 6, 6}};
        player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {1, 1}, 0, 1, {1, 2, 3, 4}, nullptr));
        battle.add(player);
    }
    ~Sight() override {
        unit::unit_hooks() = {};
        suborder_makers() = {};
        settings::battle().exclamation = true;
    }

    // The unit is added to the battle as well as returned, so the map keeps it alive even when a
    // test drops the pointer.
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, gameid::UNIT_ID race = imp) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, 2, 0x100, {1, 2, 3, 4}, nullptr),
            true, 1);
        battle.add(unit);
        return unit;
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(Sight, OutsideEveryRoomEverythingHidesAndNothingIsMarked) {
    const auto near = enemy({2, 1});
    const auto far = enemy({12, 12});
    logic::scoped_t scope;
    // The last argument is the room index, and -1 means no room. The far enemy is in the known
    // set, yet it is hidden like the near one: outside the rooms that set earns no marker.
    update_floor_sight(scope, battle, *player, 1, std::make_unique<std::set<gameid::UNIT_ID>>(std::set{far->id()}), -1);
    EXPECT_THAT(scope.markers, IsEmpty());
    EXPECT_EQ(scope.hides.size(), 2u);
    // Having no markers still counts as a change of the marker state.
    EXPECT_TRUE(scope.markers_dirty);
    EXPECT_TRUE(near->hide_handle);
    EXPECT_THAT(battle.marks.quiet, UnorderedElementsAre(near->id(), far->id()));

    // Inside the room everything is shown again; the marks go to the room's units and to those the player knows.
    logic::scoped_t inside;
    // Room 0 reaches to (6, 6), so it covers the near enemy at (2, 1) but not the far one at (12,
    // 12), which gets its marker through the known set alone.
    update_floor_sight(inside, battle, *player, 1, std::make_unique<std::set<gameid::UNIT_ID>>(std::set{far->id()}), 0);
    EXPECT_THAT(inside.markers, UnorderedElementsAre(near->id(), far->id()));
    EXPECT_EQ(inside.discards.size(), 2u);
    EXPECT_FALSE(near->hide_handle);
    EXPECT_THAT(battle.marks.quiet, IsEmpty());
}

TEST_F(Sight, AHiddenObjectKeepsItsHandleAndAnEnemyFirstSeenRaisesTheAlert) {
    const auto unit = enemy({3, 3});
    logic::scoped_t scope;
    update_sight(scope, *unit, false, false);
    const std::shared_ptr<int> handle = unit->hide_handle;
    update_sight(scope, *unit, false, false);
    // The handle is compared by identity: a second hiding must neither replace it nor queue
    // another hide, since whoever holds the first one keeps the unit hidden.
    EXPECT_EQ(unit->hide_handle, handle);
    EXPECT_EQ(scope.hides.size(), 1u);

    // Seen before it was ever quiet: the alert mark goes up, with its handle.
    const auto other = enemy({4, 4});
    // Setting the handle by hand makes the unit hidden without passing through update_sight, so it
    // never enters the quiet set. Being shown from that state is what raises the alert.
    other->hide_handle = std::make_shared<int>(0);
    logic::scoped_t seen;
    update_sight(seen, *other, true, true);
    EXPECT_THAT(battle.marks.alert, ElementsAre(other->id()));
    ASSERT_FALSE(battle.marks.guard.expired()) << "the discard holds the guard";
    // One discard releases the hide handle and the other holds the alert's guard, which the marks
    // keep only as a weak pointer.
    EXPECT_EQ(seen.discards.size(), 2u);
}

TEST_F(Sight, WithoutExclamationMarksTheSetsStayUntouched) {
    settings::battle().exclamation = false;
    const auto unit = enemy({3, 3});
    logic::scoped_t scope;
    update_sight(scope, *unit, false, false);
    update_sight(scope, *unit, true, true);
    EXPECT_THAT(battle.marks.quiet, IsEmpty());
    EXPECT_THAT(battle.marks.alert, IsEmpty());
}

TEST_F(Sight, SightInRangeMarksOnlyWhatIsNear) {
    const auto near = enemy({3, 1});
    const auto far = enemy({5, 5});
    logic::scoped_t scope;
    // Both enemies stand in the only room, so range alone separates them: (3, 1) is 2 steps from
    // the player on (1, 1), while (5, 5) is 4 steps away.
    update_floor_sight_in_range(scope, battle, *player, 2);
    EXPECT_THAT(scope.markers, ElementsAre(near->id()));
    EXPECT_TRUE(far->hide_handle);
    EXPECT_FALSE(near->hide_handle);
}

TEST_F(Sight, DistancesBetweenAreas) {
    EXPECT_EQ(area_step_distance({0, 0, 1, 1}, {0, 0, 1, 1}), 0);
    // A diagonal neighbour is one step away, so the larger of the two axis distances counts, not
    // their sum.
    EXPECT_EQ(area_step_distance({0, 0, 1, 1}, {1, 1, 2, 2}), 1);
    EXPECT_EQ(area_step_distance({0, 0, 1, 1}, {5, 0, 6, 1}), 5);
    // Upper bounds are exclusive and the nearest cells count: the first area covers columns 0 and
    // 1, and from column 1 to column 3 is 2.
    EXPECT_EQ(area_step_distance({0, 0, 2, 2}, {3, 0, 4, 1}), 2);
}

TEST_F(Sight, AnNpcWithoutItsControllerNeverHidesAndAnUnchangedHidingIsShownOnce) {
    const auto unit = enemy({3, 3});
    // The imp has no passive 91, so even a forced look gives mode 0, which neither hides nor shows
    // it.
    EXPECT_EQ(presence_mode(*unit, true), 0);
    order_list_t orders;
    hide_npc_orders(*unit, orders, nullptr);
    ASSERT_EQ(orders.size(), 1u);
    const auto& hide = dynamic_cast<const act::hide_t&>(*orders[0]);
    EXPECT_EQ(hide.target, unit->id());
    EXPECT_TRUE(hide.gated);
    // Mind the sense of this flag: `shown` is true while the unit's hiding is on display, and
    // emplace_show_t sets it back to false.
    EXPECT_TRUE(logic::ai_of(*unit).shown) << "kept hidden";
    hide_npc_orders(*unit, orders, player.get());
    EXPECT_EQ(orders.size(), 1u) << "the same alpha again";
}

TEST_F(Sight, AStealthyEnemyHidesWithinReachOfThePlayerAndShowsItselfLater) {
    struct case_t {
        const char* name;
        std::int32_t x;
        std::optional<std::int32_t> reach;
        std::int32_t mode;
    };
    // The player stands on (1, 1); an enemy on (x, 1) is x - 1 cells away, and hides while that less one is at
    // most 5 and at most btConfig 83 (3 without the cell). Out of reach, the second step is one past the last hiding
    // (none yet): it shows itself.
    const std::vector<case_t> cases{
        {"three", 5, std::nullopt, 1}, {"four", 6, std::nullopt, 2}, {"four, reach 4", 6, 4, 1},
        {"five, reach 9", 7, 9, 1},    {"six, reach 9", 8, 9, 2},
    };
    battle.steps = 2;
    // The case names give the distance less one. For "four" the enemy is on x = 6, 5 cells away; 5
    // - 1 = 4 exceeds the default reach of 3, but not a configured 4. At x = 8 the value is 6, and
    // the fixed limit of 5 wins over a reach of 9.
    for (const case_t& test : cases) {
        if (test.reach) {
            // The tables load again with the configuration: the floor is peopled anew.
            store.data.put_config({{83, std::int32_t{*test.reach}}});
            battle.unit_map.clear();
            player = unit::make_player_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {1, 1},
                                                                      0, 1, {1, 2, 3, 4}, nullptr));
            battle.add(player);
        }
        const auto unit = enemy({test.x, 1}, sneak);
        ASSERT_TRUE(unit->stealthy());
        EXPECT_EQ(presence_mode(*unit, false), test.mode) << test.name;
        // Hiding records the current step, here 2, as the last hiding; showing leaves the count at
        // 0. The timing checks further down compare against this value.
        EXPECT_EQ(logic::ai_of(*unit).last_hide_count, test.mode == 1 ? 2u : 0u) << test.name;
        EXPECT_FALSE(battle.waiting.contains(unit->id())) << test.name;
    }

    const auto unit = enemy({9, 1}, sneak);
    battle.steps = 1;
    EXPECT_EQ(presence_mode(*unit, false), 0) << "the first step of a busy floor run waits";
    EXPECT_TRUE(battle.waiting.contains(unit->id()));
    EXPECT_EQ(presence_mode(*unit, true), 2) << "unless forced";
    // The recheck is used up by one call: it clears the flag, takes the unit off the waiting list
    // and decides at once. With step 1 and the last hiding at 0 the gap is 1, too small for the
    // unit to show itself.
    unit->recheck = true;
    EXPECT_EQ(presence_mode(*unit, false), 0) << "a recheck looks again, and one step is not past the last";
    EXPECT_FALSE(unit->recheck);
    EXPECT_FALSE(battle.waiting.contains(unit->id()));
    battle.steps = 3;
    battle.move(*unit, {5, 1});
    // The unit hides again at step 3, which becomes the new last hiding. Out of reach it gives 0
    // while the step is still 3 and 2 at step 5, since the gap has to be more than one step.
    EXPECT_EQ(presence_mode(*unit, false), 1);
    battle.move(*unit, {9, 1});
    EXPECT_EQ(presence_mode(*unit, false), 0) << "the step right after a hiding";
    battle.steps = 5;
    EXPECT_EQ(presence_mode(*unit, false), 2);
}

TEST_F(Sight, AStealthyCompanionHidesFromItsTargetOrTheFirstEnemyNearIt) {
    battle.steps = 2;
    const auto far = enemy({9, 1});
    const auto dead = enemy({4, 2});
    const auto near = enemy({6, 2});
    // Hit points below 1 already count as dead, so 0.5 is enough to rule this enemy out although
    // it is the closest.
    dead->set_hp(0.5, false);
    auto valet = unit::make_valet_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(sly), {3, 1}, 0, 2, {1, 2, 3, 4}, nullptr),
        {0, false}, 0);
    battle.add(valet);
    ASSERT_TRUE(valet->stealthy());
    valet->remembered_target = dead;
    // The dead target no longer counts; the far enemy is 5 cells off; the near one 3, with its turn in key order.
    EXPECT_EQ(presence_mode(*valet, false), 1);
    // Choosing a new target also overwrites the remembered one, so later looks start from the
    // living enemy.
    EXPECT_EQ(valet->remembered_target.lock(), near);
    EXPECT_EQ(logic::ai_of(*valet).last_hide_count, 2u);
    // The long number is 0.6f widened to double; the other value, 0.3, loses.
    EXPECT_DOUBLE_EQ(hide_value(*valet), 0.6000000238418579) << "the largest of its passive-91 values";
    static_cast<void>(far);
}

TEST_F(Sight, APendingAppearanceIsShownOnce) {
    const auto unit = enemy({3, 3});
    order_list_t orders;
    emplace_show_t(*unit, orders, true, nullptr);
    EXPECT_THAT(orders, IsEmpty());
    // The token marks an appearance as pending. Without one, as in the call above, no order is
    // queued.
    unit->appear_token = std::make_shared<int>(0);
    const std::weak_ptr<const void> pending = unit->appear_token;
    logic::ai_of(*unit).shown = true;
    emplace_show_t(*unit, orders, true, nullptr);
    emplace_show_t(*unit, orders, true, nullptr);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_NE(dynamic_cast<const act::show_t*>(orders[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const act::waited_discard_t*>(orders[1].get()), nullptr);
    EXPECT_FALSE(logic::ai_of(*unit).shown) << "no longer hidden";
    EXPECT_DOUBLE_EQ(unit->appear_alpha, 1.0);
    EXPECT_FALSE(pending.expired()) << "the discard holds it until it plays";
    orders.clear();
    // With the orders gone the token expires, which proves that the unit handed it over to the
    // discard and kept no copy.
    EXPECT_TRUE(pending.expired());

    // Unseen, for the player: only the release, after nothing.
    unit->appear_token = std::make_shared<int>(0);
    // With nothing to see there is no fade to wait for, so a plain discard aimed at the player
    // takes the place of the show and its waited discard.
    emplace_show_t(*unit, orders, false, player.get());
    ASSERT_EQ(orders.size(), 1u);
    const auto& release = dynamic_cast<const act::discard_t&>(*orders[0]);
    EXPECT_EQ(release.target, player->id());
    EXPECT_FALSE(release.gated);
}

// A stealthy enemy that the player's move inside an action shows or hides joins the watch list, as it does when the
// move is a step of its own.
TEST_F(Sight, AnNpcShownOrHiddenInsideAnActionIsWatchedAfterwards) {
    unit::stealth_units().clear();
    const auto unit = enemy({5, 1}, sneak);
    ASSERT_TRUE(unit->stealthy());
    battle.steps = 2;
    auto action = act::make_act_action(act::user_t(*player, false, false, 0), 1, false, nullptr, 0, {}, 0);
    // A cell index is y * width + x, so this is (1, 1), the cell the player already stands on. The
    // enemy on (5, 1) is 4 cells away, and 4 - 1 = 3 is just within the default reach, so it
    // hides.
    const std::int32_t cell = battle.grid_width() + 1;
    player_move_step_for_action(*action, *player, cell, cell);
    ASSERT_EQ(unit::stealth_units().size(), 1u);
    EXPECT_EQ(unit::stealth_units()[0].lock(), unit);
    unit::stealth_units().clear();
}

TEST_F(Sight, AFlushIntoAnActionKeepsItsOrder) {
    // Each maker puts its selector or count into the name, so one list of strings pins both the
    // order of the flush and what went into it.
    suborder_makers().hides = [](std::int32_t selector, suborder_makers_t::hide_entries_t entries, bool, bool,
                                 std::int32_t) {
        return std::make_unique<named_so>("hides " + std::to_string(selector) + " " + std::to_string(entries.size()));
    };
    suborder_makers().discard_objects = [](std::int32_t selector, std::vector<std::shared_ptr<const void>>) {
        return std::make_unique<named_so>("discards " + std::to_string(selector));
    };
    suborder_makers().marker_blind = [](bool blind) { return std::make_unique<named_so>(blind ? "blind" : "seeing"); };
    suborder_makers().marker = [](std::set<gameid::UNIT_ID> units, bool) {
        return std::make_unique<named_so>("marker " + std::to_string(units.size()));
    };
    auto action = act::make_act_action(act::user_t(*player, false, false, 0), 1, false, nullptr, 0, {}, 0);
    logic::marker_state_t shown;
    shown.markers = {7};
    logic::scoped_t quiet;
    quiet.shown = &shown;
    // An empty scope adds no suborder, yet it still writes its empty marker set over the shown
    // state, so the 7 disappears.
    flush_scoped_so(*action, std::move(quiet), 0, 0, false);
    EXPECT_THAT(names(*action), IsEmpty());
    EXPECT_THAT(shown.markers, IsEmpty()) << "nothing pending clears what is shown";

    const auto unit = enemy({3, 3});
    logic::scoped_t scope;
    scope.shown = &shown;
    // This queues the single hide entry that the flush reports as "hides 5 1".
    update_sight(scope, *unit, false, false);
    scope.discards.push_back(std::make_shared<int>(1));
    scope.markers = {unit->id()};
    flush_scoped_so(*action, std::move(scope), 1, 1, false);
    // Hides come first, then discards, then the blindness of the markers and last the markers
    // themselves; the shown state, which outlives both scopes, remembers the blindness for the
    // next flush.
    EXPECT_THAT(names(*action), ElementsAre("hides 5 1", "discards 4", "blind", "marker 1"));
    EXPECT_EQ(shown.blind, 1);
}

} // namespace
} // namespace velmora::battle::turn
