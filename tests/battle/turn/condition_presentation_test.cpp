/*
 * Checks how a change between two condition lists is shown, at three levels: the bare presenter
 * with its callbacks recorded as strings, the orders of a step, and the suborders of an action.
 * Each test makes fresh units, passes the conditions before and after together with an excluded
 * set, and compares the resulting sequence, whose order matters. Presenting a change also acts on
 * the unit, for instance by giving it a frozen body, so a unit that was used once is no longer a
 * neutral starting point. The makers, hooks and texts are global and are reset around the tests.
 */
#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/context.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/think.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/support/act_facade.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/system/wiring_turn_builders.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/display_serial.h"
#include "battle/turn/floor_display_orders.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "interface/interface.h"
#include "interface/motion_params.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum : std::int32_t { imp = 0x100, hero, ogre };
/// The look of the common frozen body.
constexpr std::int32_t ice_look = 102;

/// Every callback of the presenter, recorded by name.
struct heard_t {
    std::vector<std::string> calls;
    bool take_over = false;

    // The callbacks hold a pointer to this object, so it must stay alive and in place while they
    // are in use. They share one list, which keeps the order in which the presenter calls them.
    condition_callbacks_t callbacks() {
        condition_callbacks_t c;
        // Gives strings such as "lost awake 0" or "lost clean 0 flag". Copying each UTF-16 unit
        // into a char works because the test texts are plain ASCII.
        c.on_lost_log = [this](const std::u16string& line, std::int32_t timing, bool flag) {
            calls.push_back("lost " + std::string(line.begin(), line.end()) + " " + std::to_string(timing) +
                            (flag ? " flag" : ""));
        };
        c.on_spare = [this](bool) { calls.emplace_back("spare"); };
        c.on_shape = [this](const shape_change_t& change) {
            calls.push_back("shape " + std::to_string(change.shape) + (change.plain ? " plain" : ""));
        };
        c.on_condition_6 = [this](bool gained) { calls.push_back(gained ? "6 gained" : "6 lost"); };
        c.on_hug = [this](unit::unit_t&, bool ended) { calls.push_back(ended ? "hug ended" : "hug begins"); };
        c.on_aura = [this](bool shown) { calls.push_back(shown ? "aura on" : "aura off"); };
        // The answer is read when the call comes, so a test can set take_over after making the
        // object. True tells the presenter that the unit has been dealt with elsewhere.
        c.on_expire = [this]() {
            calls.emplace_back("expire");
            return take_over;
        };
        // Names just the pointers that are set: "bogey old" means that one was removed, with no
        // new one and no link.
        c.on_bogey_swap = [this](std::shared_ptr<unit::bogey_unit_t>&& added, std::shared_ptr<void>&& link,
                                 std::shared_ptr<unit::bogey_unit_t>&& removed) {
            calls.push_back(std::string("bogey") + (added ? " new" : "") + (link ? " link" : "") +
                            (removed ? " old" : ""));
        };
        c.on_log = [this](const std::u16string& line) {
            calls.push_back("log " + std::string(line.begin(), line.end()));
        };
        c.on_passive = [this](std::int32_t mark, bool shown) {
            calls.push_back("passive " + std::to_string(mark) + (shown ? " on" : " off"));
        };
        return c;
    }
};

/// A suborder that only says what it is.
struct named_so final : act::suborder_t {
    explicit named_so(std::string what) : name(std::move(what)) {}
    // Left empty, because the tests look at these suborders inside the action and do not play
    // them.
    void execute(Interface::interface_t&, act::action_t&, act::timing_t&) override {}
    std::string name;
};

std::vector<std::string> suborder_names(const act::action_t& action) {
    std::vector<std::string> out;
    for (const auto& suborder : action.suborders) {
        if (const auto* named = dynamic_cast<const named_so*>(suborder.get())) {
            out.push_back(named->name);
        } else if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
            out.push_back("show_log " + std::to_string(line->kind));
        } else if (dynamic_cast<const act::show_hp_t*>(suborder.get()) != nullptr) {
            out.emplace_back("show_hp");
        } else if (dynamic_cast<const act::erase_actor_t*>(suborder.get()) != nullptr) {
            out.emplace_back("erase_actor");
        } else {
            // An unknown kind still takes its place in the list, so an unexpected suborder makes
            // the comparison fail and does not vanish.
            out.emplace_back("other");
        }
    }
    return out;
}

/// The turn start's rules connected as the game connects them, and let go at the end of the test.
struct connected_rules_t {
    connected_rules_t() { connect_turn_start_rules(); }
    // Done in a destructor because a failed ASSERT returns from the test body at once and would
    // skip any clearing written at its end.
    ~connected_rules_t() {
        ai::defeat_hooks() = {};
        npc_phase_services() = {};
        phase_service_hooks() = {};
    }
};

class ConditionPresentation : public testing::Test {
protected:
    ConditionPresentation() {
        // Besides the three units, the table holds the bodies that freezing can give: 290, the
        // common one with a look of its own, 291 of size 1 and 292 of size 2. The imp and all
        // three bodies have the same first growth value, 40, so freezing an imp leaves its hp
        // figure alone.
        store.data.put_table(
            info::unit_table,
            {{.id = imp,
              .appearance_id = info::appearance::none,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = ogre,
              .appearance_id = info::appearance::none,
              .kind = info::unit_kind_t::unit,
              .size = 2,
              .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = 290,
              .appearance_id = ice_look,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = 291, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = 292, .kind = info::unit_kind_t::unit, .size = 2, .unit = {.growth_base = {40, 5, 5, 5}}}});
        store.data.put_document(u"btText", R"json({"2": {"45": ["awake"], "84": ["asleep"], "50": ["calm"],
            "23": ["up"], "36": ["clean"], "293": ["<str> fade"]},
            "0": {"297": [", "], "298": ["traps"], "300": ["items"], "301": ["stairs"]}})json");
        reset_bt_text();
        unit::unit_hooks() = {};
        // The table is emptied and then filled with makers that return a named_so, so that tests
        // can compare names. Log lines and hp displays still arrive as their real types, which
        // suborder_names recognises by cast.
        suborder_makers() = {};
        suborder_makers().modify_actor = [](gameid::UNIT_ID, const math::rect_t&, const shape_change_t&,
                                            bool at_start) {
            return std::make_unique<named_so>(at_start ? "modify_actor at start" : "modify_actor");
        };
        suborder_makers().aura = [](gameid::UNIT_ID, const Interface::aura_t& aura, bool) {
            return std::make_unique<named_so>("aura " + std::to_string(aura.kind));
        };
        suborder_makers().show_tp = [](gameid::UNIT_ID, std::int32_t, std::int32_t) {
            return std::make_unique<named_so>("show_tp");
        };
        suborder_makers().discard_object = [](std::int32_t selector, std::shared_ptr<const void>) {
            return std::make_unique<named_so>("discard " + std::to_string(selector));
        };
    }
    ~ConditionPresentation() override {
        unit::unit_hooks() = {};
        suborder_makers() = {};
        reset_bt_text();
    }

    // The type carries the side bits and the race picks the table row, so the freezing tests can
    // vary one without the other.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::uint32_t type = 0x100, gameid::UNIT_ID race = imp) {
        auto unit = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), {3, 3},
                                                                    2, type, {1, 2, 3, 4}, nullptr),
                                          true, 1);
        battle.add(unit);
        return unit;
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
    // Stays empty in these tests. Passing it means that the change has no second unit, which
    // selects the single form of the orders.
    unit_ptr partner;
};

TEST_F(ConditionPresentation, WhatEachChangeReports) {
    struct case_t {
        const char* name;
        condition_list_t before;
        condition_list_t after;
        excluded_set_t excluded;
        std::vector<std::string> calls;
    };
    // Conditions 8 and 9 share the line "awake", which is still reported once for each; an
    // excluded condition reports nothing. Falling asleep and the end of 45 arrive through on_log,
    // without a timing. The other endings arrive through on_lost_log with one: 0 if the line is
    // untimed, 2 for condition 21.
    const std::vector<case_t> cases{
        {"nothing changed", {condition(8)}, {condition(8)}, {}, {}},
        {"two conditions with one line", {condition(8), condition(9)}, {}, {}, {"lost awake 0", "lost awake 0"}},
        {"excluded", {condition(8), condition(9)}, {}, {condition(9)}, {"lost awake 0"}},
        {"no line for 18", {condition(18)}, {}, {}, {}},
        {"asleep", {}, {condition(55)}, {}, {"log asleep"}},
        {"45 ends", {condition(45)}, {}, {}, {"log up"}},
        {"condition 6", {}, {condition(6)}, {}, {"6 gained"}},
        {"the flagged line", {condition(4)}, {}, {}, {"lost clean 0 flag"}},
        {"a timed line", {condition(21)}, {}, {}, {"lost calm 2"}},
    };
    for (const case_t& test : cases) {
        // A new unit for each row, so that what one change does to its unit cannot reach the next
        // row.
        const auto unit = enemy();
        heard_t heard;
        present_condition_changes(*unit, test.before, test.after, test.excluded, 0, 0, heard.callbacks());
        EXPECT_EQ(heard.calls, test.calls) << test.name;
    }
}

TEST_F(ConditionPresentation, AnExpiryThatTakesOverSkipsOnlyTheAppearance) {
    const auto unit = enemy();
    heard_t heard;
    heard.take_over = true;
    // Condition 6 ends here as well, yet no "6 lost" is heard: that callback belongs to the
    // appearance, which the takeover skips. The line for condition 8 is not part of it and still
    // comes, after the expiry.
    present_condition_changes(*unit, {condition(6), condition(8), condition(40)}, {}, {}, 0, 0, heard.callbacks());
    EXPECT_THAT(heard.calls, ElementsAre("expire", "lost awake 0"));
}

// When condition 40 runs out, the enemy's defeat takes over: it leaves the floor and its appearance is not shown.
TEST_F(ConditionPresentation, AnEnemyThatLosesConditionFortyVanishes) {
    // Connected before the hook below is set, so that connecting cannot replace it.
    const connected_rules_t rules;
    const auto unit = enemy();
    // Without this, the later check for hp below 1 could pass on a unit that had none to begin
    // with.
    ASSERT_GE(unit->hp(), 1.0);
    // The departure itself is the floor run's; it takes the unit off the floor.
    std::vector<gameid::UNIT_ID> departed;
    turn_hooks().defeat_on_expire = [&departed](order_list_t&, unit::unit_t& gone, const unit_ptr&) {
        departed.push_back(gone.id());
        (void)gone.set_hp(0.0, false);
        return true;
    };
    order_list_t orders;
    // Condition 17 is gained in the same change and would by itself bring a modify_actor_t order.
    // Its absence below therefore shows that the takeover skipped the appearance.
    set_passive_orders2(orders, *unit, {condition(40)}, {condition(17)}, {}, partner, 0, 0);
    EXPECT_EQ(departed, std::vector<gameid::UNIT_ID>{unit->id()});
    EXPECT_LT(unit->hp(), 1.0);
    EXPECT_TRUE(std::none_of(orders.begin(), orders.end(), [](const auto& order) {
        return dynamic_cast<const act::modify_actor_t*>(order.get()) != nullptr;
    })) << "no shape change after the departure";
    // The hook refers to the local list departed, so it has to go before the test returns.
    turn_hooks().defeat_on_expire = {};
}

TEST_F(ConditionPresentation, APartnerSwapOfAnotherFormTakesTheOldBogeyAndMakesNone) {
    auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {1, 2, 3, 4}, nullptr));
    battle.add(player);
    // The player has a bogey before the change, so that gaining condition 50 has one to give up.
    // Just the removed pointer is passed on, battle.bogey ends empty and nothing is added.
    battle.bogey = unit::make_bogey_unit(nullptr, serial, info::find_unitinf(hero), {1, 2, 3, 4});
    heard_t heard;
    present_condition_changes(*player, {}, {condition(50)}, {}, 0, 0, heard.callbacks());
    EXPECT_THAT(heard.calls, ElementsAre("bogey old"));
    EXPECT_THAT(battle.added_bogeys, IsEmpty());
    EXPECT_FALSE(battle.bogey);
}

TEST_F(ConditionPresentation, AFrozenBodyIsShownAndARejectedChangeIsNot) {
    const auto unit = enemy();
    heard_t heard;
    present_condition_changes(*unit, {}, {condition(17)}, {}, 0, 0, heard.callbacks());
    // An ordinary enemy takes the common frozen body 290 and is shown in that body's look; the aura state is worked
    // out for the first time.
    EXPECT_THAT(heard.calls, ElementsAre("shape " + std::to_string(ice_look), "aura off"));
    EXPECT_EQ(unit->record()->id, 290);

    heard.calls.clear();
    const auto same = enemy();
    // This unit has body 290 already, so the freeze is turned down and even the aura callback
    // stays silent.
    same->change_race(info::find_unitinf(290), false, false, 1);
    present_condition_changes(*same, {}, {condition(17)}, {}, 0, 0, heard.callbacks());
    EXPECT_THAT(heard.calls, IsEmpty());
}

TEST_F(ConditionPresentation, AKeyUnitOrAUnitWithALookOfItsOwnFreezesByItsSize) {
    struct case_t {
        const char* name;
        std::uint32_t type;
        gameid::UNIT_ID race;
        condition_list_t after;
        gameid::UNIT_ID body;
    };
    // The second side byte is the type's second byte: bit 1 (0x200) a key unit, bit 2 (0x400) a look of its own.
    const std::vector<case_t> cases{
        {"ordinary", 0x100, imp, {condition(17)}, 290},
        {"key unit", 0x300, imp, {condition(17)}, 291},
        {"own look", 0x500, imp, {condition(17)}, 291},
        {"own look of size 2", 0x500, ogre, {condition(17)}, 292},
        {"own look, disguised", 0x500, imp, {condition(17), condition(25)}, 290},
        {"key unit, disguised", 0x700, imp, {condition(17), condition(25)}, 291},
    };
    // Type 0x300 has 3 as its second byte, so bit 1 is set; 0x500 has 5, so bit 2; 0x700 has 7, so
    // both. Either bit leads away from body 290 to one chosen by size, 291 for size 1 and 292 for
    // size 2. Condition 25 undoes the look of its own but not the key unit, so 0x500 goes back to
    // 290 while 0x700 stays at 291.
    for (const case_t& test : cases) {
        const auto unit = enemy(test.type, test.race);
        heard_t heard;
        present_condition_changes(*unit, {}, test.after, {}, 0, 0, heard.callbacks());
        ASSERT_NE(unit->record(), nullptr) << test.name;
        EXPECT_EQ(unit->record()->id, test.body) << test.name;
    }
}

TEST_F(ConditionPresentation, OrdersOfAStepFollowThePairOrSingleRule) {
    const auto unit = enemy();
    order_list_t orders;
    set_passive_orders2(orders, *unit, {}, {condition(55)}, {}, partner, 0, 0);
    ASSERT_EQ(orders.size(), 1u);
    // A cast to a reference throws std::bad_cast when the order is of another kind, so the test
    // fails without a null check of its own.
    const auto& line = dynamic_cast<const act::log_t&>(*orders[0]);
    EXPECT_EQ(line.serial, 1u);
    EXPECT_EQ(battle.serial, 2u) << "a line of the presenter moves the display serial on";
    EXPECT_EQ(line.target, unit->id());
    EXPECT_TRUE(line.gated);

    orders.clear();
    const unit_ptr other = enemy();
    // With a partner the line names both units in targets, leaves target at 0 and is not gated,
    // the reverse of the single form above.
    set_passive_orders2(orders, *unit, {condition(8)}, {}, {}, other, 0, 0);
    ASSERT_EQ(orders.size(), 1u);
    const auto& lost = dynamic_cast<const act::log_t&>(*orders[0]);
    EXPECT_EQ(lost.target, 0u);
    EXPECT_THAT(lost.targets, ElementsAre(unit->id(), other->id()));
    EXPECT_FALSE(lost.gated);
    EXPECT_EQ(battle.serial, 2u) << "lost-condition lines leave the serial";

    orders.clear();
    // The hp order comes first, from 40 to 40, since the imp and body 290 share their base.
    // describe() answers "other" for the remaining three, so their kinds are checked by cast.
    set_passive_orders2(orders, *unit, {}, {condition(17)}, {}, partner, 0, 0);
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 40->40", "other", "other", "other"));
    EXPECT_NE(dynamic_cast<const act::modify_actor_t*>(orders[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const act::change_aura_t*>(orders[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const act::change_aura_t&>(*orders[3]).aura.kind, 2);
}

TEST_F(ConditionPresentation, TheConnectedPresentersShowAChangeAsThePlainPassiveOrders) {
    velmora::battle::connect_turn_builders();
    const auto unit = enemy();
    const unit_ptr other = enemy();
    order_list_t orders;
    // Here the partner is a plain pointer: other.get() gives the pair form, and nullptr further
    // down the single one.
    condition_presenters().as_orders(orders, *unit, {condition(8)}, {}, {}, other.get());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_THAT(dynamic_cast<const act::log_t&>(*orders[0]).targets, ElementsAre(unit->id(), other->id()))
        << "the partner is named beside the unit";
    orders.clear();
    condition_presenters().as_orders(orders, *unit, {condition(8)}, {}, {condition(8)}, nullptr);
    EXPECT_THAT(orders, IsEmpty()) << "an excluded condition is not shown";
    // The tables are global, so what connect_turn_builders put into them would otherwise still be
    // there for later tests.
    condition_presenters() = {};
    turn_hooks().unit_can_use = {};
    turn_hooks().unit_targets_unit = {};
}

TEST_F(ConditionPresentation, AStepsConditionOrdersPlayOnTheStage) {
    test::act_facade_t facade;
    battle.stage = &facade;
    const auto unit = enemy();
    order_list_t orders;
    // One call both loses condition 8 and gains 55. The line for falling asleep comes first with
    // serial 1, although the loss is the earlier argument.
    set_passive_orders2(orders, *unit, {condition(8)}, {condition(55)}, {}, partner, 0, 0);
    act::run_orders(facade, orders);
    EXPECT_TRUE(facade.drain());
    std::vector<std::string> shown;
    for (const std::string& line : facade.shown) {
        // Cuts the recorded line at " @". Where there is none, find gives npos and substr keeps
        // the whole line.
        shown.push_back(line.substr(0, line.find(" @")));
    }
    // The line of the presenter moves the display serial on, so the lost-condition line after it carries the next.
    EXPECT_THAT(shown, ElementsAre("push_log 1 asleep", "push_log 2 awake"));
}

TEST_F(ConditionPresentation, TheMakersMakeTheActOrdersSuborders) {
    // Puts the real makers in place of the fixture's named ones, without which the casts below
    // would find nothing. The fixture's destructor empties the table again.
    connect_suborder_makers();
    const auto unit = enemy();
    auto action = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
    // Timing -4 asks for the change at the start of the performance, which sets at_start on the
    // shape. The four suborders are the hp, the shape and two auras, so the casts begin at index
    // 1.
    set_passive_orders(*action, *unit, {}, {condition(17)}, {}, 0, -4);
    ASSERT_EQ(action->suborders.size(), 4u);
    const auto* modify = dynamic_cast<const act::modify_actor_s*>(action->suborders[1].get());
    ASSERT_NE(modify, nullptr);
    EXPECT_TRUE(modify->at_start);
    EXPECT_EQ(modify->id, unit->id());
    const auto* aura = dynamic_cast<const act::change_aura_so*>(action->suborders[2].get());
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->aura.kind, 5);
    EXPECT_NE(dynamic_cast<const act::change_aura_so*>(action->suborders[3].get()), nullptr);
}

TEST_F(ConditionPresentation, AnActionShowsTheChangeAsSuborders) {
    const auto unit = enemy();
    auto action = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
    // The freeze gives the hp, the shape and both auras, and the log line follows them. Condition
    // 21, whose own timing is 2, comes out as a line of kind 6.
    set_passive_orders(*action, *unit, {condition(8), condition(21)}, {condition(17)}, {}, 0, 5);
    // Untimed lines are not shown at timing 5; condition 21 brings its own.
    EXPECT_THAT(suborder_names(*action), ElementsAre("show_hp", "modify_actor", "aura 5", "aura 2", "show_log 6"));

    logic::unit_snapshot_t target(enemy());
    auto targeted = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
    // The change is worked out on the target's snapshot, which is marked with passive_change,
    // while the line goes into the action of the acting unit. The untimed line has kind 4 here.
    present_target_conditions(target, *targeted, {condition(8)}, {}, {}, 0);
    EXPECT_TRUE(target.use.passive_change);
    EXPECT_THAT(suborder_names(*targeted), ElementsAre("show_log 4"));

    // A new unit is needed because the first one now has body 290, and freezing it again would
    // show nothing.
    const auto other = enemy();
    auto early = act::make_act_action(act::user_t(*other, false, false, 0), 1, false, nullptr, 0, {}, 0);
    // At timing -4 the untimed line of condition 8 does appear, as kind 0, and the shape is made
    // for the start.
    set_passive_orders(*early, *other, {condition(8)}, {condition(17)}, {}, 0, -4);
    EXPECT_THAT(suborder_names(*early),
                ElementsAre("show_hp", "modify_actor at start", "aura 5", "aura 2", "show_log 0"));
}

TEST_F(ConditionPresentation, ADisguiseAsksTheStageForTheBodyWithItsScaleAndMarker) {
    // The row for condition 53 carries the scale as its first value, 0.75, which must reach the
    // shape unchanged.
    info::passiveinf_t small{.id = condition(53), .serial = 1, .kind = 159};
    small.values = {0.75f, 0, 0};
    store.data.put_table(info::passive_table, {small});
    const connected_rules_t rules;
    // Set after the rules are connected, so that this answer is the one in force: a disguised unit
    // takes the ogre's row.
    turn_hooks().disguise = [](unit::unit_t&) { return gameid::UNIT_ID{ogre}; };
    const auto check = [](const std::shared_ptr<const Interface::actor_shape_t>& shape, const char* form) {
        // A failed ASSERT leaves just this lambda, so the caller goes on with its own checks. The
        // form in each message tells the order from the suborder.
        ASSERT_NE(shape, nullptr) << form;
        // Shown in the disguise's body, which has no look of its own but its id, at the size of condition 53, with
        // the disguise's marker; the disguise shows without the change's effects.
        EXPECT_EQ(shape->record_id, ogre) << form;
        EXPECT_FLOAT_EQ(shape->scale, 0.75f) << form;
        EXPECT_FLOAT_EQ(shape->alpha, 1.0f) << form;
        EXPECT_TRUE(shape->plain) << form;
        EXPECT_FALSE(shape->quick) << form;
        EXPECT_EQ(shape->marker_kind, footer_marker::disguised) << form;
    };

    const auto unit = enemy();
    order_list_t orders;
    set_passive_orders2(orders, *unit, {}, {condition(25), condition(53)}, {}, partner, 0, 0);
    // The count is asserted before orders[1] is read; the shape comes second, behind the hp order.
    ASSERT_EQ(orders.size(), 4u);
    const auto& modify = dynamic_cast<const act::modify_actor_t&>(*orders[1]);
    check(modify.shape, "order");
    EXPECT_EQ(unit->record()->id, ogre);

    // The suborder form gets its own unit, as the first one already has the ogre's body.
    const auto other = enemy();
    auto action = act::make_act_action(act::user_t(*other, false, false, 0), 1, false, nullptr, 0, {}, 0);
    set_passive_orders(*action, *other, {}, {condition(25), condition(53)}, {}, 0, 0);
    ASSERT_GE(action->suborders.size(), 2u);
    check(dynamic_cast<const act::modify_actor_s&>(*action->suborders[1]).shape, "suborder");
}

TEST_F(ConditionPresentation, LinesOfAnActionCarryTheDisplaySerial) {
    // A value other than the usual 1 shows that the lines of an action take their serial from
    // here. Both carry 41, so neither line moves it on, unlike the presenter's line in a step's
    // orders.
    ai::step_serial() = 41;
    const auto unit = enemy();
    auto action = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
    set_passive_orders(*action, *unit, {condition(8)}, {condition(55)}, {}, 0, -4);
    std::vector<std::pair<std::int32_t, std::uint64_t>> lines;
    for (const auto& suborder : action->suborders) {
        if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
            lines.emplace_back(line->kind, line->serial);
        }
    }
    // The falling-asleep line shows at the end of the performance, the untimed lost line at its start.
    EXPECT_THAT(lines, ElementsAre(std::pair<std::int32_t, std::uint64_t>{8, 41},
                                   std::pair<std::int32_t, std::uint64_t>{0, 41}));
    // The serial is global, so it is put back to 1 for the tests that follow.
    ai::step_serial() = 1;
}

TEST_F(ConditionPresentation, FloorDisplaysNameTheEndedMaskKindsAndShowTheUnitsConditionMarks) {
    store.data.put_table(info::condition_table, {{.id = condition(8)}, {.id = condition(9)}});
    // Condition 8 shows two icons through its passive-32 row; condition 9 an aura.
    info::passiveinf_t icons{.id = condition(8), .serial = 1, .kind = 32};
    // The words are out of order and padded with zeros on purpose: the order made at the end must
    // hold 41 and 42, ascending and without the zeros.
    icons.params.words = {42, 41, 0, 0};
    info::passiveinf_t mark{.id = condition(9), .serial = 1, .kind = 95};
    mark.params.words = {1017, 0, 0, 0};
    store.data.put_table(info::passive_table, {icons, mark});
    const connected_rules_t rules;
    const auto unit = enemy();
    for (const gameid::CONDITION_ID id : {condition(9), condition(8)}) {
        // Each condition points into the passive table, so the table must stay as it is while the
        // unit holds them. If an id had several rows the last would be taken; with none the
        // pointer stays null and the kind is 0.
        const info::passiveinf_t* record = nullptr;
        for (const info::passiveinf_t& candidate : info::passive_table.equal_range(id)) {
            record = &candidate;
        }
        unit->conditions_for_update().push_back(
            {record != nullptr ? record->kind : 0, {id, 1, record}, info::find_conditioninf(id), 5});
    }

    order_list_t orders;
    // Bits 1, 3 and 4 end; with bits 3 and 4 together only bit 3 is named. The markers take the marker value as
    // their mode, and a floor whose map is shown whole redraws it whole.
    data::edit_dungeon_data().floor_start_word = data::dungeon_data_t::reveals_map;
    floor_mask_orders(orders, *unit, 0x1b, 0x01, 0x11, partner);
    ASSERT_EQ(orders.size(), 2u);
    const auto& line = dynamic_cast<const act::log_t&>(*orders[0]);
    EXPECT_EQ(line.line, u"traps, items fade");
    const auto* marker = dynamic_cast<const act::upd_marker_t*>(orders[1].get());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->set_mode);
    EXPECT_EQ(marker->mode, 0x11);
    EXPECT_TRUE(marker->full);

    orders.clear();
    // From 0x01 to 0x00 just bit 0 ends. The marker update does not depend on there being a line
    // to show.
    floor_mask_orders(orders, *unit, 0x01, 0x00, 0, partner);
    EXPECT_EQ(orders.size(), 1u) << "bit 0 has no name: only the marker update";

    orders.clear();
    // Both conditions are gathered into a single order, with the icons of condition 8 and the aura
    // of condition 9 in lists of their own.
    actor_condition_order(orders, *unit, partner);
    ASSERT_EQ(orders.size(), 1u);
    const auto& marks = dynamic_cast<const act::actor_condition_t&>(*orders[0]);
    EXPECT_THAT(marks.icons, ElementsAre(41, 42)) << "the pictures that the conditions name, not their ids";
    ASSERT_EQ(marks.auras.size(), 1u);
    EXPECT_EQ(marks.auras[0].kind, 1017);
}

} // namespace
} // namespace velmora::battle::turn
