#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/context.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/support/act_facade.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/system/wiring_turn_builders.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "interface/interface.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum : std::int32_t { imp = 0x100, hero };

/// Every callback of the presenter, recorded by name.
struct heard_t {
    std::vector<std::string> calls;
    bool take_over = false;

    condition_callbacks_t callbacks() {
        condition_callbacks_t c;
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
        c.on_expire = [this]() {
            calls.emplace_back("expire");
            return take_over;
        };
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
            out.emplace_back("other");
        }
    }
    return out;
}

class ConditionPresentation : public testing::Test {
protected:
    ConditionPresentation() {
        store.data.put_table(
            info::unit_table,
            {{.id = imp,
              .appearance_id = info::appearance::none,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = 291, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        store.data.put_document(
            u"btText",
            R"json({"2": {"45": ["awake"], "84": ["asleep"], "50": ["calm"], "23": ["up"], "36": ["clean"]}})json");
        reset_bt_text();
        unit::unit_hooks() = {};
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

    std::shared_ptr<unit::enemy_unit_t> enemy() {
        auto unit = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(imp), {3, 3}, 2,
                                                                    0x100, {1, 2, 3, 4}, nullptr),
                                          true, 1);
        battle.add(unit);
        return unit;
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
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
    present_condition_changes(*unit, {condition(6), condition(8), condition(40)}, {}, {}, 0, 0, heard.callbacks());
    EXPECT_THAT(heard.calls, ElementsAre("expire", "lost awake 0"));
}

TEST_F(ConditionPresentation, APartnerSwapOfAnotherFormTakesTheOldBogeyAndMakesNone) {
    auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {1, 2, 3, 4}, nullptr));
    battle.add(player);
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
    // The unit takes record 291, for a unit of size 1, and is shown by its own id, having no shape of its own; the
    // aura state is worked out for the first time.
    EXPECT_THAT(heard.calls, ElementsAre("shape 256", "aura off"));
    EXPECT_EQ(unit->record()->id, 291);

    heard.calls.clear();
    const auto same = enemy();
    same->change_race(info::find_unitinf(291), false, false, 1);
    present_condition_changes(*same, {}, {condition(17)}, {}, 0, 0, heard.callbacks());
    EXPECT_THAT(heard.calls, IsEmpty());
}

TEST_F(ConditionPresentation, OrdersOfAStepFollowThePairOrSingleRule) {
    const auto unit = enemy();
    order_list_t orders;
    set_passive_orders2(orders, *unit, {}, {condition(55)}, {}, partner, 0, 0);
    ASSERT_EQ(orders.size(), 1u);
    const auto& line = dynamic_cast<const act::log_t&>(*orders[0]);
    EXPECT_EQ(line.serial, 1u);
    EXPECT_EQ(battle.serial, 2u) << "a line of the presenter moves the display serial on";
    EXPECT_EQ(line.target, unit->id());
    EXPECT_TRUE(line.gated);

    orders.clear();
    const unit_ptr other = enemy();
    set_passive_orders2(orders, *unit, {condition(8)}, {}, {}, other, 0, 0);
    ASSERT_EQ(orders.size(), 1u);
    const auto& lost = dynamic_cast<const act::log_t&>(*orders[0]);
    EXPECT_EQ(lost.target, 0u);
    EXPECT_THAT(lost.targets, ElementsAre(unit->id(), other->id()));
    EXPECT_FALSE(lost.gated);
    EXPECT_EQ(battle.serial, 2u) << "lost-condition lines leave the serial";

    orders.clear();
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
    condition_presenters().as_orders(orders, *unit, {condition(8)}, {}, {}, other.get());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_THAT(dynamic_cast<const act::log_t&>(*orders[0]).targets, ElementsAre(unit->id(), other->id()))
        << "the partner is named beside the unit";
    orders.clear();
    condition_presenters().as_orders(orders, *unit, {condition(8)}, {}, {condition(8)}, nullptr);
    EXPECT_THAT(orders, IsEmpty()) << "an excluded condition is not shown";
    condition_presenters() = {};
    turn_hooks().unit_can_use = {};
    turn_hooks().unit_targets_unit = {};
}

TEST_F(ConditionPresentation, AStepsConditionOrdersPlayOnTheStage) {
    test::act_facade_t facade;
    battle.stage = &facade;
    const auto unit = enemy();
    order_list_t orders;
    set_passive_orders2(orders, *unit, {condition(8)}, {condition(55)}, {}, partner, 0, 0);
    act::run_orders(facade, orders);
    EXPECT_TRUE(facade.drain());
    std::vector<std::string> shown;
    for (const std::string& line : facade.shown) {
        shown.push_back(line.substr(0, line.find(" @")));
    }
    // The line of the presenter moves the display serial on, so the lost-condition line after it carries the next.
    EXPECT_THAT(shown, ElementsAre("push_log 1 asleep", "push_log 2 awake"));
}

TEST_F(ConditionPresentation, TheMakersMakeTheActOrdersSuborders) {
    connect_suborder_makers();
    const auto unit = enemy();
    auto action = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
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

TEST_F(ConditionPresentation, SuborderTimingsOfLostLines) {
    EXPECT_EQ(lost_line_kind(0, 5), -1);
    EXPECT_EQ(lost_line_kind(2, 5), 6);
    EXPECT_EQ(lost_line_kind(0, -4), 0);
    EXPECT_EQ(lost_line_kind(0, 0), 4);
    EXPECT_EQ(lost_line_kind(9, 0), 4);
    EXPECT_EQ(lost_line_kind(-2, 0), 2);
}

TEST_F(ConditionPresentation, AnActionShowsTheChangeAsSuborders) {
    const auto unit = enemy();
    auto action = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
    set_passive_orders(*action, *unit, {condition(8), condition(21)}, {condition(17)}, {}, 0, 5);
    // Untimed lines are not shown at timing 5; condition 21 brings its own.
    EXPECT_THAT(suborder_names(*action), ElementsAre("show_hp", "modify_actor", "aura 5", "aura 2", "show_log 6"));

    logic::unit_snapshot_t target(enemy());
    auto targeted = act::make_act_action(act::user_t(*unit, false, false, 0), 1, false, nullptr, 0, {}, 0);
    present_target_conditions(target, *targeted, {condition(8)}, {}, {}, 0);
    EXPECT_TRUE(target.use.passive_change);
    EXPECT_THAT(suborder_names(*targeted), ElementsAre("show_log 4"));

    const auto other = enemy();
    auto early = act::make_act_action(act::user_t(*other, false, false, 0), 1, false, nullptr, 0, {}, 0);
    set_passive_orders(*early, *other, {condition(8)}, {condition(17)}, {}, 0, -4);
    EXPECT_THAT(suborder_names(*early),
                ElementsAre("show_hp", "modify_actor at start", "aura 5", "aura 2", "show_log 0"));
}

} // namespace
} // namespace velmora::battle::turn
