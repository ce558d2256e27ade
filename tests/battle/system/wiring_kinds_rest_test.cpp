/*
 * Exercises the rules that connect_defeat_rules and connect_kinds_rest install, mostly by calling
 * them through the global hook tables that the battle itself uses. The fixture fills the store,
 * clears the hook tables, connects the rules, then makes a system and publishes it as the current
 * one. A test puts units on that system, triggers a defeat or a kind service, and reads the result
 * from the dungeon record, the system's units, or the orders and suborders produced. Hook tables
 * and the current system are shared by the whole process, so the fixture clears them again at the
 * end. A derived fixture also builds a real floor for questions about cells.
 */
#include "battle/system/wiring_kinds_rest.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/defeat_rules.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/play_turn_deaths.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_defeats.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "data/tables/condition.h"
#include "data/tables/floor.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "store/valets/valets.h"
#include "store/valets/youriki.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using info::unit_flag_t;
using info::unit_kind_t;
using testing::ElementsAre;

// The ids double as decimal keys of the btText document in the fixture: 280 is the key of "Rat",
// and 0x21000300 is 553648896, the key of "Potion". Changing an id here without its key leaves the
// log lines without the expected name.
enum : std::int32_t {
    rat = 280,
    barrel = 290, ///< Fixed in place.
    fox = 300,    ///< Never drops its kotodama by chance.
    hound = 310,
    sword = 0x21000200,
    potion = 0x21000300,
    ether = 0x21000301,
};

// The low bits of the prefix are clear, so the OR adds the race: 0x08100000 | 280 is 135266584,
// the btText key of "Rat word".
constexpr std::int32_t kotodama_of_rat = 0x08100000 | rat;
/// The rat's cell on a floor eight cells wide.
constexpr std::int32_t rat_cell = 2 + 8 * 3;

/// An open floor of the scene with one reward and growth floor, and the defeat rules connected as at start-up.
class KindsRest : public testing::Test {
protected:
    // The order matters: tables first, then cleared hooks, then the connect calls, and the system
    // last, so that the system finds its records and its facade hook in place when it is made.
    KindsRest() {
        // Takes the record by value, so the flag is set on the copy that goes into the table.
        const auto known = [](info::unitinf_t record) {
            record.flags.set(unit_flag_t::identified_by_default);
            return record;
        };
        // Builds a one-cell unit record; the flags are the one thing besides the id that differs
        // between the units here.
        const auto unit = [](std::int32_t id, std::initializer_list<unit_flag_t> flags = {}) {
            info::unitinf_t record{
                .id = id, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}};
            for (const unit_flag_t flag : flags) {
                record.flags.set(flag);
            }
            return record;
        };
        store.data.put_table(
            info::unit_table,
            {unit(rat),
             unit(barrel, {unit_flag_t::inanimate}),
             unit(fox, {unit_flag_t::no_kotodama_by_chance}),
             unit(hound),
             {.id = sword, .kind = unit_kind_t::weapon, .size = 1},
             known({.id = potion, .kind = unit_kind_t::consumable, .size = 1, .item = {.initial_stack = 3}}),
             known({.id = ether, .kind = unit_kind_t::consumable, .size = 1})});
        // A certain kotodama, the youkon cap, one roll for record points and a record cap of 5.
        store.data.put_config({{10, std::int32_t{99}},
                               {43, 0.9999999},
                               {187, std::int32_t{99}},
                               {197, std::int32_t{1}},
                               {198, std::int32_t{1}},
                               {199, std::int32_t{5}}});
        // Group "1" holds names by id and group "2" holds line templates by number. The tests
        // search the logged text for words of a template, such as "was let go" from 159, so these
        // words and the expectations must change together.
        store.data.put_document(
            u"btText",
            R"({"1": {"135266584": "Rat word", "280": "Rat", "310": "Hound", "553648896": "Potion", "553648897": "Ether"},
                 "2": {"234": "<unit> was touched", "159": "<unit> was let go", "26": "<unit> fell asleep", "91": "<unit> lost <item> x<num>"}})");
        // With a width of eight a cell number is x + 8 * y, so the position {2, 3} is cell 26, the
        // value of rat_cell.
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        reward_hooks() = {};
        // Hands out the addresses of two fixture members and captures the fixture itself, so the
        // hook must be cleared before the fixture is gone; the destructor does that.
        reward_hooks().offset_floors = [this](system_t&) {
            return offset_floors_t{.reward = &reward_floor, .growth = &growth_floor};
        };
        // Answers with a present value of 0 for whatever id is asked, which is not the same as an
        // empty optional.
        reward_hooks().opened_kotodama = [](std::int32_t) { return std::optional<double>{0}; };
        // The first reward is certain and the second impossible, so a fall that pays from this
        // floor yields the first count, 3, and never 7.
        reward_floor.reward_percents = {100, 0};
        reward_floor.reward_counts = {3, 7};
        // Both chances are certain here, so the count alone tells which entry was taken: 2 for the
        // first, 4 for the second.
        growth_floor.reward_percents = {100, 100};
        growth_floor.reward_counts = {2, 4};
        ai::defeat_hooks() = {};
        kinds::kind_services() = {};
        // Both calls come after the tables are cleared; clearing any later would wipe what they
        // install.
        connect_defeat_rules();
        connect_kinds_rest();
        system = pre_shared::make<system_t>(false, true);
        // The current system is published as a plain pointer; the fixture's shared pointer is what
        // keeps it alive.
        system_t::set_current(system.get());
    }
    // The current system is withdrawn before the object goes, so nothing reaches a destroyed
    // system through it. The hook tables are emptied last, because they outlive the fixture and
    // one of them captures it.
    ~KindsRest() override {
        system_t::set_current(nullptr);
        system.reset();
        scene_hooks() = {};
        reward_hooks() = {};
        ai::defeat_hooks() = {};
        kinds::kind_services() = {};
    }

    // The unit is already among the system's units on return, so tests do not add it themselves.
    // The result can be null, which is why several tests assert it before use.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at) {
        return make_enemy(*system, {.record = info::find_unitinf(race), .position = at}).object;
    }

    // Declared first and therefore destroyed last: the system and the units below point at records
    // of the store.
    test::fresh_store_t store;
    info::floorinf_t reward_floor;
    info::floorinf_t growth_floor;
    std::shared_ptr<system_t> system;
};

// Two falls on the same cell show that the two rewards exclude each other: a fall that leaves a
// kotodama leaves no youkon, and the other way round.
TEST_F(KindsRest, AFallenEnemyLeavesItsKotodamaOrElseTheRewardFloorsSoulsWhereItFell) {
    // Without a player the event takes the fallen unit's own cell.
    const auto rat_unit = enemy(rat, {2, 3});
    const auto fox_unit = enemy(fox, {2, 3});
    ASSERT_TRUE(rat_unit && fox_unit);
    // The shift binds tighter than the &, so this reads bits 8 and 10 of the type. It is asserted
    // first because a unit without either would leave no events, and the failures below would then
    // be hard to read.
    ASSERT_NE(rat_unit->type >> 8 & 0x5u, 0u) << "an enemy of the other side leaves events";

    ai::handle_defeat(nullptr, *rat_unit, nullptr, 3, {});
    // A reference, so the checks further down also see the events that the second and third falls
    // add.
    const auto& events = data::dung2_record();
    ASSERT_EQ(events.kotodama_events.size(), 1u);
    EXPECT_EQ(events.kotodama_events[0].id, kotodama_of_rat);
    EXPECT_EQ(events.kotodama_events[0].cell, rat_cell);
    EXPECT_TRUE(events.youkon_events.empty());

    // The fox's word never drops by chance: the reward floor's normal youkon, three souls, fall instead.
    ai::handle_defeat(nullptr, *fox_unit, nullptr, 3, {});
    // Still the one event of the rat; events pile up over the falls and are not cleared in
    // between.
    EXPECT_EQ(events.kotodama_events.size(), 1u);
    // One entry per soul, each with the cell where it lies, so three souls on one cell are the
    // same number three times.
    EXPECT_THAT(events.youkon_events, ElementsAre(rat_cell, rat_cell, rat_cell));

    // With its drop switched off by the script, nothing falls.
    system->zako_youkon_canceller = false;
    ai::handle_defeat(nullptr, *fox_unit, nullptr, 3, {});
    EXPECT_EQ(events.youkon_events.size(), 3u);
}

/// A rat whose fall puts every hound to sleep.
class SleepOnFalling : public KindsRest {
protected:
    static constexpr gameid::CONDITION_ID sleep = 0x24000001;
    static constexpr gameid::CONDITION_ID rat_curse = 0x24000100;

    // Runs after the base constructor, so the system and the connected rules already exist when
    // the two units are made.
    SleepOnFalling() {
        store.data.put_table(info::condition_table,
                             {info::conditioninf_t{.id = sleep}, info::conditioninf_t{.id = rat_curse}});
        // The passive row carries the same id as the condition; that shared id is what ties the
        // two together.
        store.data.put_table(info::passive_table, {info::passiveinf_t{.id = sleep, .kind = 45}});
        // The hound stands three cells away, so the curse is seen to work without the two units
        // touching.
        rat_unit = enemy(rat, {2, 3});
        hound_unit = enemy(hound, {5, 3});
        // Static because the unit's condition entry keeps the address of this record; a local
        // would be gone by the time the tests let the rat fall.
        static const info::passiveinf_t curse = [] {
            info::passiveinf_t record{.id = rat_curse, .kind = 125};
            // The first word names the race that is reached and the second the condition that it
            // receives.
            record.params.words = {hound, sleep, 0, 0};
            return record;
        }();
        static const info::conditioninf_t origin{.id = rat_curse};
        // The entry is pushed in directly, past logic::give_condition, so the cached answers about
        // the unit's passives are stale until clear_caches runs on the next line.
        rat_unit->conditions_for_update().push_back({curse.kind, {curse.id, 1, &curse}, &origin, 1.0});
        rat_unit->clear_caches();
    }

    std::shared_ptr<unit::enemy_unit_t> rat_unit;
    std::shared_ptr<unit::enemy_unit_t> hound_unit;
};

// Covers a fall during a use, where the effects must become suborders of the use's own order.
TEST_F(SleepOnFalling, InAUseTheGrantIsLoggedAndTheReceiversMarksRedrawn) {
    auto order = act::make_act_action(act::user_t(*rat_unit, false, false, 0), 0, false, nullptr, 0, {}, 0);
    // These callbacks bind the defeat to the order, so that its lines and marks are appended
    // there. The tests that pass an empty set here look at state instead of at lines.
    ai::handle_defeat(nullptr, *rat_unit, nullptr, 6, ai::gain_routine_callbacks(*order));
    EXPECT_TRUE(hound_unit->has_condition(sleep));
    std::vector<std::u16string> lines;
    const act::actor_condition_so* marks = nullptr;
    for (const auto& suborder : order->suborders) {
        // Suborders of several types share one list, so the casts pick out the two of interest and
        // pass over the rest.
        if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
            lines.push_back(line->text);
        } else if (const auto* shown = dynamic_cast<const act::actor_condition_so*>(suborder.get())) {
            marks = shown;
        }
    }
    // The curse's own line, template 234, comes before the line of the condition it gives,
    // template 26.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(u"Hound"), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"was touched"), std::u16string::npos);
    EXPECT_NE(lines[1].find(u"fell asleep"), std::u16string::npos);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->id, hound_unit->id());
}

// Covers the same fall outside a use: there is no order to append to, so the effects become
// entries of the turn's order list, with types of their own (log_t and actor_condition_t in place
// of log_line_t and actor_condition_so).
TEST_F(SleepOnFalling, InATurnTheSameLinesAndMarksAreOrders) {
    act::order_list_t orders;
    kill_unit_growth(orders, *rat_unit, 6);
    EXPECT_TRUE(hound_unit->has_condition(sleep));
    std::vector<std::u16string> lines;
    bool marks = false;
    for (const auto& order : orders) {
        if (const auto* line = dynamic_cast<const act::log_t*>(order.get())) {
            lines.push_back(line->line);
        }
        // Once a match is found the flag stays true, whatever orders follow.
        marks = marks || dynamic_cast<const act::actor_condition_t*>(order.get()) != nullptr;
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(u"fell asleep"), std::u16string::npos);
    EXPECT_TRUE(marks);

    // A second fall finds the hound asleep already: only the receiver's line is logged.
    orders.clear();
    // The list was cleared first, so the count covers this fall alone. The hound is still reached
    // and told so, but no new sleep is given, which leaves one line out of two.
    kill_unit_growth(orders, *rat_unit, 6);
    EXPECT_EQ(std::ranges::count_if(
                  orders, [](const auto& order) { return dynamic_cast<const act::log_t*>(order.get()) != nullptr; }),
              1);
}

TEST_F(KindsRest, AUnitThatDarkensTheFloorCanFallInATurn) {
    // Kind 131 goes straight into the unit's conditions with its own record, so no table rows are
    // needed for it.
    static const info::passiveinf_t darkens{.id = 0x24000101, .kind = 131};
    static const info::conditioninf_t origin{.id = 0x24000101};
    const auto rat_unit = enemy(rat, {2, 3});
    rat_unit->conditions_for_update().push_back({darkens.kind, {darkens.id, 1, &darkens}, &origin, 1.0});
    rat_unit->clear_caches();
    act::order_list_t orders;
    // The turn's defeat once had no darkness to report it to, and threw.
    EXPECT_NO_THROW(kill_unit_growth(orders, *rat_unit, 6));
}

TEST_F(KindsRest, ASpecialDropIsMadeAnItemOfTheCurrentFloor) {
    info::floorinf_t floor{.level = 1};
    // Both values are 4, so the expected level does not depend on a draw between them.
    floor.weapon_levels = {4, 4};
    system->floor_context.record = &floor;
    data::item_record_t weapon = data::make_item_view(*info::find_unitinf(sword));
    // Works on the record in place; the same hook treats weapons and supplies differently, by the
    // kind in the item's record.
    ai::defeat_hooks().adjust_drop(weapon);
    EXPECT_EQ(weapon.level, 4) << "the floor's weapon level";
    data::item_record_t supply = data::make_item_view(*info::find_unitinf(potion));
    ai::defeat_hooks().adjust_drop(supply);
    EXPECT_EQ(supply.stack, 3) << "a supply gets its first stack";
}

// The item and the player share the cell {2, 2}, which gives the run something to do besides
// catching up with turns. The barrel's fall must then drop that remaining work.
TEST_F(KindsRest, ABrokenFixedObjectEndsTheWorkOnWhatLiesUnderThePlayer) {
    std::int32_t serial = 1;
    auto player = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hound), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    system->add_unit(player);
    data::item_record_t record = data::make_item_view(*info::find_unitinf(potion));
    system->append_floor_object(std::make_shared<unit::litem_t>(system.get(), 0x20000001, info::find_unitinf(potion),
                                                                math::point_t{2, 2}, record));
    const auto run = make_main(*system);
    // The turn has caught up: only the objects under the player are pending.
    run->turn().target_steps = run->turn().done_steps;
    run->turn().target_rounds = run->turn().done_rounds;
    run->lower_phase = 0;
    // Checks the starting point: without it the later true could stem from something other than
    // the item.
    ASSERT_FALSE(run->has_pending_turn());
    run->step_floor_objects();
    ASSERT_TRUE(run->has_pending_turn()) << "the item under the player waits for the step";
    // Made directly and not added to the system, well away from the player, so its defeat alone is
    // what ends the pending work.
    const auto broken =
        unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(barrel), {5, 5}, 0,
                                                        0x100, {5, 6, 7, 8}, nullptr),
                              true, 1);
    ai::handle_defeat(nullptr, *broken, nullptr, 6, {});
    EXPECT_FALSE(run->has_pending_turn());
}

TEST_F(KindsRest, AFallenCompanionHandsItsPresentationOverAndLeavesItsConditions) {
    static const info::passiveinf_t guard{.id = 0x24000102, .kind = 45};
    static const info::conditioninf_t origin{.id = 0x24000102};
    std::int32_t serial = 1;
    auto companion = unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(hound),
                                                                     {3, 3}, 2, 0x2, {1, 2, 3, 4}, nullptr),
                                           {0, false}, 0);
    companion->conditions_for_update().push_back({guard.kind, {guard.id, 1, &guard}, &origin, 1.0});
    companion->clear_caches();
    // Makes sure the passive was really there, so that its absence after the fall means something.
    ASSERT_TRUE(companion->has_passive(45));
    ai::handle_defeat(nullptr, *companion, nullptr, 6, {});
    // No clear_caches is called here by the test, so the defeat itself must leave the cached
    // answers fresh as well as the list empty.
    EXPECT_FALSE(companion->has_passive(45));
}

/// The scene on a plain room, with its answers to the kinds' floor questions.
class KindsRestOnAFloor : public KindsRest {
protected:
    // The base has connected the rest already. It is connected once more after
    // connect_kind_services, so where both set the same service the rest has the last word.
    KindsRestOnAFloor() {
        connect_kind_services();
        connect_kinds_rest();
        // The holder is a short-lived builder: the floor lands in the system's slot and stays
        // there after the holder is gone. The check is an EXPECT because a fatal assertion cannot
        // be used in a constructor.
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
    }

    static bool contains(const std::vector<math::point_t>& cells, math::point_t cell) {
        return std::ranges::find(cells, cell) != cells.end();
    }
};

TEST_F(KindsRestOnAFloor, TheFreeCellsAreTheFloorsOpenCellsThatNoUnitTakes) {
    const std::vector<math::point_t> open = kinds::kind_services().free_cells();
    ASSERT_FALSE(open.empty());
    // A cell from the middle of the list, taken from the answer itself so that the test does not
    // depend on where the room's walls lie.
    const math::point_t taken = open[open.size() / 2];
    const auto rat_unit = enemy(rat, taken);
    ASSERT_TRUE(rat_unit);
    const std::vector<math::point_t> now = kinds::kind_services().free_cells();
    EXPECT_FALSE(contains(now, taken));
    // The rat's record has size 1, so exactly one cell leaves the list.
    EXPECT_EQ(now.size(), open.size() - 1);
    // Comparing y before x gives the order of cell numbers, x + width * y.
    EXPECT_TRUE(std::ranges::is_sorted(now, [](math::point_t a, math::point_t b) {
        return std::pair(a.y, a.x) < std::pair(b.y, b.x);
    })) << "by cell number";
}

TEST_F(KindsRestOnAFloor, CalledEnemiesStandRoundTheTargetFromItsFacingAtTheGivenLevel) {
    const std::vector<math::point_t> open = kinds::kind_services().free_cells();
    const auto target = enemy(rat, open[open.size() / 2]);
    ASSERT_TRUE(target);
    target->dir = 2;
    // Replaces the floor's own pick, so that the race asked for below is known in advance.
    kinds::kind_services().pick_floor_enemy = [] { return info::find_unitinf(hound); };
    std::vector<kinds::kind_services_t::enemy_request_t> asked;
    // Notes each request and then makes a real enemy from it, so the caller gets a unit back and
    // the cell becomes taken.
    kinds::kind_services().make_enemy = [&](const kinds::kind_services_t::enemy_request_t& request) {
        asked.push_back(request);
        return enemy(request.race->id, request.cell);
    };
    const auto called = kinds::kind_services().call_floor_enemies(*target, 2, 7);
    ASSERT_EQ(called.size(), 2u);
    ASSERT_EQ(asked.size(), 2u);
    const math::point_t at = target->position();
    for (const auto& request : asked) {
        EXPECT_EQ(request.race->id, hound);
        EXPECT_EQ(request.level, 7);
        EXPECT_TRUE(request.floor_relative);
        EXPECT_EQ(request.facing, 2);
        // The larger of the two distances is at most 1 for the eight cells around the target: an
        // offset of (1, -1) gives 1, one of (2, 0) gives 2.
        EXPECT_LE(std::max(std::abs(request.cell.x - at.x), std::abs(request.cell.y - at.y)), 1) << "beside it";
        EXPECT_EQ(request.counter, asked.front().counter) << "one presentation counter for the call";
    }
    EXPECT_NE(asked[0].cell, asked[1].cell);
    kinds::kind_services().pick_floor_enemy = [] { return nullptr; };
    EXPECT_TRUE(kinds::kind_services().call_floor_enemies(*target, 2, 7).empty()) << "the floor has none to give";
}

TEST_F(KindsRestOnAFloor, ACalledUnitThatThePlayerSeesComesOutOfHidingWithTheUse) {
    const std::vector<math::point_t> open = kinds::kind_services().free_cells();
    std::int32_t serial = 1;
    auto player =
        unit::make_player_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(hound), open.front(),
                                                         4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    system->add_unit(player);
    const auto called = enemy(rat, open.back());
    ASSERT_TRUE(called);
    // It came onto the floor hidden, as a unit out of sight would be.
    called->hide_handle = std::make_shared<int>(0);
    // Watches the hiding without keeping it alive, so that the test can tell who still holds it.
    const std::weak_ptr<int> handle = called->hide_handle;
    auto order = act::make_act_action(act::user_t(*player, false, false, 0), 0, false, nullptr, 0, {}, 0);
    // The unit lets go of its handle and the order takes it over: the unit's pointer is null while
    // the weak one has not expired. Freeing the handle here at once would end the hiding before
    // the performance reached it.
    kinds::kind_services().hide_unseen(*order, {called});
    EXPECT_EQ(called->hide_handle, nullptr) << "the player in the room sees it";
    EXPECT_FALSE(handle.expired()) << "the performance lets the hiding go";
    // The order held the last reference, so dropping it ends the hiding.
    order.reset();
    EXPECT_TRUE(handle.expired());
}

TEST_F(KindsRest, TheFloorsDefaultTurnAllowanceIsKeptInItsSettingRecord) {
    EXPECT_EQ(kinds::kind_services().floor_turn_allowance(), 0);
    kinds::kind_services().set_floor_turn_allowance(6);
    EXPECT_EQ(kinds::kind_services().floor_turn_allowance(), 6);
    EXPECT_EQ(system->global_state().state_value_2, 6) << "the value the battle's save keeps";
}

TEST_F(KindsRest, AHoldsChangeOfConditionsIsShownInTheUseOrInTheStep) {
    const auto rat_unit = enemy(rat, {2, 3});
    // The rat was held a moment ago.
    const std::vector<gameid::CONDITION_ID> held{0x24000007};
    auto order = act::make_act_action(act::user_t(*rat_unit, false, false, 0), 0, false, nullptr, 0, {}, 0);
    // One of the two targets is null in each call: the lines go into the use's order here, and
    // into the plain order list in the second call.
    kinds::kind_services().set_passive_orders(order.get(), nullptr, *rat_unit, held);
    const auto let_go = [](const std::u16string& text) { return text.find(u"was let go") != std::u16string::npos; };
    EXPECT_TRUE(std::ranges::any_of(order->suborders, [&](const auto& suborder) {
        const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get());
        return line != nullptr && let_go(line->text);
    }));
    act::order_list_t orders;
    kinds::kind_services().set_passive_orders(nullptr, &orders, *rat_unit, held);
    EXPECT_TRUE(std::ranges::any_of(orders, [&](const auto& made) {
        const auto* line = dynamic_cast<const act::log_t*>(made.get());
        return line != nullptr && let_go(line->line);
    }));
}

TEST_F(KindsRest, ADismissedUnitLeavesTheFloorWithTheUnitItHolds) {
    const auto holder = enemy(hound, {2, 3});
    const auto held = enemy(rat, {3, 3});
    const auto bystander = enemy(fox, {5, 5});
    ASSERT_TRUE(holder && held && bystander);
    (void)unit::unit_t::begin_hold(*holder, *held);
    auto order = act::make_act_action(act::user_t(*holder, false, false, 0), 0, false, nullptr, 0, {}, 0);
    // Both units leave the system at once, while their actors stay until the order is performed;
    // hence the checks on units come first and those on suborders after.
    kinds::kind_services().hide_with_held(*order, *holder);
    EXPECT_FALSE(system->units().contains(holder->id()));
    EXPECT_FALSE(system->units().contains(held->id()));
    EXPECT_TRUE(system->units().contains(bystander->id()));
    std::vector<gameid::UNIT_ID> hidden;
    std::vector<gameid::UNIT_ID> erased;
    for (const auto& suborder : order->suborders) {
        // Two separate casts, since hiding is one suborder per unit whereas erasing carries a list
        // of ids.
        if (const auto* hide = dynamic_cast<const act::hide_actor_t*>(suborder.get())) {
            hidden.push_back(hide->id);
        }
        if (const auto* erase = dynamic_cast<const act::erase_actors_t*>(suborder.get())) {
            EXPECT_TRUE(erase->late) << "the actors go once they have faded";
            erased.insert(erased.end(), erase->ids.begin(), erase->ids.end());
        }
    }
    EXPECT_THAT(hidden, ElementsAre(holder->id(), held->id()));
    // Their hide ends with the use: the actors must leave the stage, and a companion's panel with them.
    EXPECT_THAT(erased, ElementsAre(holder->id(), held->id()));
}

// Tries the same condition on an enemy and then on a companion, so that what decides is the party
// and not the condition's mere presence on the floor.
TEST_F(KindsRest, ACompanionUnderTheAlarmOrTheWatchKeepsTheWarpFromLeavingItBehind) {
    constexpr gameid::CONDITION_ID alarm = 0x24000012;
    constexpr gameid::CONDITION_ID watch = 0x24000021;
    store.data.put_table(info::condition_table, {info::conditioninf_t{.id = alarm}, info::conditioninf_t{.id = watch}});
    store.data.put_table(info::passive_table,
                         {info::passiveinf_t{.id = alarm, .kind = 45}, info::passiveinf_t{.id = watch, .kind = 45}});
    // Each round makes its own companion and enemy and removes both at the end. A companion left
    // over from the alarm's round would make the watch's first expectation fail.
    for (const gameid::CONDITION_ID held : {alarm, watch}) {
        std::int32_t serial = 1;
        auto companion =
            unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(hound), {3, 3}, 2,
                                                            0x2, {1, 2, 3, 4}, nullptr),
                                  {0, false}, 0);
        system->add_unit(companion);
        // Being on the floor is not the same as being in the party, so the companion is enlisted
        // besides being added.
        system->enlist_valet(companion);
        // An enemy under it leaves the party free to go.
        const auto rat_unit = enemy(rat, {5, 5});
        (void)logic::give_condition(*rat_unit, *rat_unit, *info::find_conditioninf(held), 0, 5, 0);
        EXPECT_FALSE(kinds::kind_services().party_condition_test()) << std::hex << held;
        (void)logic::give_condition(*companion, *companion, *info::find_conditioninf(held), 0, 5, 0);
        ASSERT_TRUE(companion->has_condition(held));
        EXPECT_TRUE(kinds::kind_services().party_condition_test()) << std::hex << held;
        system->remove_unit(companion->id());
        system->remove_unit(rat_unit->id());
    }
}

TEST_F(KindsRest, TheFloorRunWaitsForARetreatsPresentation) {
    const auto run = make_main(*system);
    ASSERT_FALSE(run->is_busy());
    // The counter's lifetime is the signal and its value stays 0. The run must not own a
    // reference, or resetting the test's one could not end the wait.
    auto counter = std::make_shared<int>(0);
    kinds::kind_services().retreat_request(counter);
    EXPECT_TRUE(run->is_busy());
    counter.reset();
    EXPECT_FALSE(run->is_busy());
}

// Each kind of item that burned gets its line, with the owner and the count, and burns up over the owner's cell,
// both at the use's second moment.
TEST_F(KindsRest, ACremationLogsAndBurnsEachKindOfItemThatBurnedWithItsCount) {
    const auto rat_unit = enemy(rat, {2, 3});
    auto order = act::make_act_action(act::user_t(*rat_unit, false, false, 0), 0, false, nullptr, 0, {}, 0);
    // The pairs are {item, count}. Template 91 turns the first into a line with the rat's name,
    // the potion's and the 2.
    kinds::kind_services().cremation_results(*order, *rat_unit, {{potion, 2}, {ether, 1}}, {});
    std::vector<std::u16string> lines;
    std::vector<std::int32_t> burnt;
    for (const auto& suborder : order->suborders) {
        if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
            EXPECT_EQ(line->kind, 3);
            lines.push_back(line->text);
        } else if (const auto* burn = dynamic_cast<const act::burn_item_t<3>*>(suborder.get())) {
            EXPECT_EQ(burn->cell, (math::point_t{2, 3}));
            burnt.push_back(burn->item);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    // Pairs each line with its expected count, which also fixes the order: lines come in the order
    // in which the items were passed.
    for (const auto& [line, count] : {std::tuple{lines[0], u"2"}, std::tuple{lines[1], u"1"}}) {
        EXPECT_NE(line.find(u"Rat"), std::u16string::npos) << "the owner";
        EXPECT_NE(line.find(count), std::u16string::npos);
    }
    EXPECT_EQ(burnt, (std::vector<std::int32_t>{potion, ether}));
}

TEST_F(KindsRest, AFallenKeyUnitGivesEachOwnedKindTheGrowthFloorsRecordPoints) {
    // Points go to kinds the player owns, so the hound is added first; the rat that falls is not
    // one of them.
    ASSERT_TRUE(data::add_valet(hound).record != nullptr);
    const auto boss = enemy(rat, {2, 3});
    ASSERT_TRUE(boss);
    boss->type |= unit::type_bit::boss;
    std::vector<std::pair<gameid::RACE_ID, int>> told;
    // The callback collects what would be told to the player. Together with the stored value below
    // it shows that both agree.
    ai::award_race_points(*boss, 0, [&](const gameid::RACE_ID& race, const unit::unit_t&, const int& count) {
        told.emplace_back(race, count);
    });
    // The last boss of its family is special: the growth floor's second count, 4.
    EXPECT_THAT(told, ElementsAre(std::pair<gameid::RACE_ID, int>{hound, 4}));
    // The count of 4 lies below the fixture's record cap of 5, so it is stored whole.
    EXPECT_EQ(data::vyriki_value(hound), 4);
}

TEST_F(KindsRest, BtConfigsItemListsGiveTheThiefsLastLootAndTheSpecialUnitsToken) {
    // The first list from 128 in pairs {weight, item}; the second from 146. A zero weight is never drawn.
    store.data.put_config({{128, 0.0}, {129, potion}, {130, 1.0}, {131, ether}, {146, 1.0}, {147, sword}});
    // The potion's weight is 0 and the ether's 1, so the draw can give nothing but the ether,
    // whatever the random state.
    EXPECT_EQ(kinds::kind_services().config_loot(), ether);
    EXPECT_EQ(ai::defeat_hooks().token_item(), sword);
    // Putting a new config replaces the old one as a whole, so both lists are empty now and the
    // answer is 0, not an error.
    store.data.put_config({});
    EXPECT_EQ(kinds::kind_services().config_loot(), 0) << "an empty list gives nothing";
    EXPECT_EQ(ai::defeat_hooks().token_item(), 0);
}

TEST_F(KindsRest, AnAbilityGivenToAPackWeaponSealsOrCursesItOnce) {
    data::item_record_t weapon{.id = sword, .info = info::find_unitinf(sword), .flags = data::item_flag::equipment};
    // The result tells whether the item changed: true on the first call, false on the second, when
    // the curse is already there.
    ASSERT_TRUE(kinds::kind_services().apply_item_passives(weapon, 41));
    EXPECT_TRUE(weapon.is_cursed());
    EXPECT_FALSE(kinds::kind_services().apply_item_passives(weapon, 41)) << "a cursed weapon stays as it is";
    // It has no equipment flag, and that is the difference that matters here, since the ability
    // asked for is the same.
    data::item_record_t supply{.id = potion, .info = info::find_unitinf(potion), .stack = 1};
    EXPECT_FALSE(kinds::kind_services().apply_item_passives(supply, 41)) << "only equipment takes abilities";
}

TEST_F(KindsRest, AThiefThatTookWhatKeptThePlayersAuraTakesTheAuraToo) {
    auto player = unit::make_player_unit(unit::unit_params_t::make(
        nullptr, system->unit_serial(), info::find_unitinf(hound), {1, 1}, 2, 0x1, {9, 10, 11, 12}, nullptr));
    // The state is set by hand, and the player has been given nothing that carries the passive.
    // The check therefore moves it from 1 to -1, which is distinct from the plain 0.
    logic::pc_of(*player).passive79_state = 1;
    kinds::kind_services().passive_79_check(*player);
    EXPECT_EQ(logic::pc_of(*player).passive79_state, -1);
}

} // namespace
} // namespace velmora::battle
