/*
 * Drives a small battle scene through its turn loop and checks the orders, counters and records
 * that come out. The first test feeds count_turn_orders by hand; the TurnLoop tests build a scene
 * with two units, connect the turn hooks and then either step the run or call one hook directly.
 * Results are read from the order list, where the type and sequence of the entries matter, and
 * from shared state such as turn_record_t and the result table. The hook tables are process-wide,
 * so tests that replace them put them back before their assertions can return early. The last
 * fixture needs no scene: it feeds key presses and made-up times to the menu hold and the attack
 * binding.
 */
#include "battle/act/appearance_orders.h"
#include "battle/act/order.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/reaction.h"
#include "battle/support/act_facade.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/play_turn_counters.h"
#include "battle/system/play_turn_deaths.h"
#include "battle/system/play_turn_menu_hold.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_turn_run.h"
#include "battle/turn/npc_phase_utilities.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/level.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "device/support/input_rig.h"
#include "foundation/support/game_files.h"
#include "foundation/util/grid.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

constexpr std::int32_t hero = 0x103;
constexpr std::int32_t rat = 0x104;
/// A support skill.
constexpr std::int32_t guard_skill = 0x13000011;

TEST(TurnCounters, ACommandCountsAStepAndATurnThatEndsCountsARound) {
    struct row_t {
        bool command;
        std::optional<bool> ends_turn;
        std::int32_t steps;
        std::int32_t rounds;
    };
    // The row with neither a command nor an end shows the starting point: both targets at 1. A
    // command adds one step, and an end with reset_run set adds one round, so {true, true} gives 2
    // and 2. With nullopt the order list stays empty and only the command counts, giving 2 and 1.
    for (const row_t row : {row_t{true, true, 2, 2}, row_t{true, false, 2, 1}, row_t{false, true, 1, 2},
                            row_t{false, false, 1, 1}, row_t{true, std::nullopt, 2, 1}}) {
        turn_record_t turn;
        act::order_list_t orders;
        if (row.ends_turn) {
            auto end = std::make_shared<act::turnend_t>();
            end->reset_run = *row.ends_turn;
            // The end is deliberately not the last entry. Code that looked only at the back of the
            // list would meet the null pointer and miss the round.
            orders.push_back(std::move(end));
            // What follows the end of the step does not change what the step was.
            orders.push_back(nullptr);
        }
        count_turn_orders(turn, orders, row.command);
        EXPECT_EQ(turn.target_steps, row.steps);
        EXPECT_EQ(turn.target_rounds, row.rounds);
        EXPECT_EQ(turn.done_steps, 0);
    }
    // A plain signed increment of the largest int32 is undefined behaviour in C++, so the wrap to
    // the smallest value has to be produced on purpose. It is harmless to a comparison for
    // equality, but an ordering test between done and target would turn round here.
    turn_record_t turn;
    turn.target_steps = std::numeric_limits<std::int32_t>::max();
    count_turn_orders(turn, {}, true);
    EXPECT_EQ(turn.target_steps, std::numeric_limits<std::int32_t>::min()) << "the counters wrap";
}

/// A scene with the player and a rat on an empty 8 × 8 floor, its floor run, and the turn loop connected.
class TurnLoop : public testing::Test {
protected:
    TurnLoop() {
        // The tables must be filled before the units are made, because find_unitinf looks the
        // records up by these ids.
        store.data.put_table(info::unit_table,
                             {{.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = rat, .kind = info::unit_kind_t::unit, .size = 1}});
        // The rows pair a level with the experience it needs. One point reaches level 2 and falls
        // far short of the 1000 for level 3, so a single rat raises the player by exactly one
        // level.
        store.data.put_table(info::level_table, {{0, 0}, {1, 0}, {2, 1}, {3, 1000}});
        info::skillinf_t guard;
        guard.id = guard_skill;
        guard.kind = 3;
        store.data.put_table(info::skill_table, {guard});
        // The text key 259 is hero, 0x103, in decimal; that is how the name in the log lines is
        // found.
        store.data.put_document(u"btText", R"({"1": {"259": "Hero"}, "2": {"20": "<unit> gained <num>",
                                                "182": "<unit> was worth <num>", "3": "<unit> grew"}})");
        unit::unit_hooks() = {};
        scene_hooks() = {};
        set_floor_grid_size(8, 8);
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        std::int32_t serial = 1;
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        enemy = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(rat), {5, 5},
                                                                2, 0x100, {1, 2, 3, 4}, nullptr),
                                      true, 1);
        system->add_unit(enemy);
        run = make_main(*system);
        // The tests call turn_hooks().kept_units, death_followup and unit_moved without setting
        // them, so the wiring has to be in place before a test body starts.
        connect_npc_drivers();
        connect_turn_run();
    }
    ~TurnLoop() override {
        // The run was made from a reference to the system and therefore goes first. The hooks are
        // emptied afterwards so that no callback of this scene reaches the next test.
        run.reset();
        system.reset();
        scene_hooks() = {};
        unit::unit_hooks() = {};
        turn::turn_hooks() = {};
    }

    // Members are destroyed in reverse order, so the store, declared first, outlives the units and
    // the system that were built from its tables.
    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> enemy;
    std::shared_ptr<main_t> run;
};

TEST_F(TurnLoop, EachCommandStartsTheNextTurnOnceTheNpcsHaveAnswered) {
    turn_record_t& turn = system->turn();
    // The floor starts one turn behind: catching up starts the first turn.
    EXPECT_FALSE(turn.caught_up());
    run->turn_step();
    EXPECT_TRUE(turn.caught_up());
    EXPECT_EQ(turn.turn_number, 1);

    // A step is a command, and its npc phase ends the turn: the next turn step starts the next turn.
    inputter::state_t state;
    act::order_list_t orders;
    ASSERT_TRUE(step_move(*run, orders, *player, false, state, 2));
    // One move raises both targets from 1 to 2: the step for the command, the round for the npc
    // phase that ends the turn.
    EXPECT_EQ(turn.target_steps, 2);
    EXPECT_EQ(turn.target_rounds, 2);
    EXPECT_FALSE(turn.caught_up());
    run->turn_step();
    EXPECT_TRUE(turn.caught_up());
    EXPECT_EQ(turn.turn_number, 2);

    // A use without the npcs' answer counts a step alone: the turn step lets the npcs pass first, and the turn
    // after that starts the next turn.
    count_turn_orders(turn, {}, true);
    // Before this call the targets are 3 steps and 2 rounds. The npcs' pass brings the rounds to 3
    // but leaves turn_number at 2; only the second call finds the round complete and moves on to
    // turn 3.
    run->turn_step();
    EXPECT_EQ(turn.target_rounds, 3) << "the npcs answered";
    EXPECT_EQ(turn.turn_number, 2) << "no turn starts before the npcs have answered";
    run->turn_step();
    EXPECT_TRUE(turn.caught_up());
    EXPECT_EQ(turn.turn_number, 3);
}

TEST_F(TurnLoop, ADeadNpcIsHiddenKeptUnitsShowTheirConditionsAndAFallenPlayerLosesTheRun) {
    act::order_list_t orders;
    hide_dead_unit(orders, *enemy, nullptr);
    ASSERT_EQ(orders.size(), 1u);
    const auto* hide = dynamic_cast<const act::hide_t*>(orders.front().get());
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->unit, enemy->id());

    // One that dies before its appearance was shown shows itself first, and its pending appearance is let go.
    orders.clear();
    enemy->appear_token = std::make_shared<int>(0);
    // The weak pointer watches the token without keeping it alive. An order may still own a copy,
    // which is why expiry is checked only after the list has been cleared, while the unit's own
    // pointer must be empty at once.
    const std::weak_ptr<const void> pending = enemy->appear_token;
    hide_dead_unit(orders, *enemy, nullptr);
    ASSERT_EQ(orders.size(), 3u);
    const auto* show = dynamic_cast<const act::show_t*>(orders.front().get());
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->unit, enemy->id());
    EXPECT_EQ(enemy->appear_token, nullptr);
    orders.clear();
    EXPECT_TRUE(pending.expired());

    hide_dead_unit(orders, *player, nullptr);
    EXPECT_TRUE(orders.empty()) << "the player is not an npc";
    // The supporters that a drained gauge kept show their conditions, one order each.
    orders.clear();
    turn::unit_ptr partner;
    // The list of kept units may hold null entries; the one here is skipped and adds no order.
    turn::turn_hooks().kept_units(orders, *player, {enemy, nullptr}, partner);
    ASSERT_EQ(orders.size(), 1u);
    const auto* shown = dynamic_cast<const act::actor_condition_t*>(orders.front().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->unit, enemy->id());

    // An enemy that dies of its turn start leaves the stage after its death has played.
    orders.clear();
    turn::turn_hooks().death_followup(orders, *enemy, 0.5, partner);
    ASSERT_EQ(orders.size(), 1u);
    const auto* gone = dynamic_cast<const act::dead_to_hide_like_t*>(orders.front().get());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->unit, enemy->id());
    // The order carries two ids: unit names this one enemy on the stage, data_id its record in the
    // unit table. The delay is the hook's argument passed on unchanged.
    EXPECT_EQ(gone->data_id, rat);
    EXPECT_DOUBLE_EQ(gone->delay, 0.5);

    // A unit that a rule moved is one the npc phase's tracker reports.
    turn::cell_tracker_t::extra_moved().clear();
    // The list is static and shared by the whole program, so it is cleared before the call to make
    // the count meaningful and again afterwards to leave nothing for the next test. It holds weak
    // pointers, hence the lock().
    turn::turn_hooks().unit_moved(*enemy);
    ASSERT_EQ(turn::cell_tracker_t::extra_moved().size(), 1u);
    EXPECT_EQ(turn::cell_tracker_t::extra_moved().front().lock(), enemy);
    turn::cell_tracker_t::extra_moved().clear();

    // This comes last because it takes the player out of the registry, and the checks above need
    // both units in the scene.
    record_player_defeat(*player, 4, {rat, 0});
    EXPECT_FALSE(system->units().contains(player->id()));
    EXPECT_EQ(data::result_table().result, 3);
    EXPECT_EQ(data::result_table().value, rat) << "the race that caused the death";
}

TEST_F(TurnLoop, ADeathOutsideAUseShowsTheGainAndTheLevelItBringsAsOrdersAboutTheWinner) {
    // The rat is worth 1 experience, and 1 is the second level.
    ai::defeat_hooks().field = [this] { return ai::award_field_t{player.get(), {}}; };
    act::order_list_t orders;
    kill_unit_growth(orders, *enemy, 0);
    // The hook captures this fixture. It is dropped before the assertions, since a failing ASSERT
    // returns from the test and would leave it installed after the fixture is gone.
    ai::defeat_hooks() = {};

    EXPECT_EQ(player->level(), 2);
    std::vector<std::pair<std::u16string, gameid::UNIT_ID>> lines;
    const act::change_lv_t* change = nullptr;
    for (const auto& order : orders) {
        if (const auto* line = dynamic_cast<const act::log_t*>(order.get())) {
            lines.emplace_back(line->line, line->target);
        }
        // Keeps the first level change and ignores later ones, while the loop goes on collecting
        // log lines.
        change = change ? change : dynamic_cast<const act::change_lv_t*>(order.get());
    }
    // The winner is named, as a line about it, and its new level is shown.
    ASSERT_FALSE(lines.empty());
    // <unit> was replaced by the name followed by a bracket pair, and <num> by 1. A search rather
    // than a full comparison leaves room for other text around it.
    EXPECT_NE(lines.front().first.find(u"Hero[] gained 1"), std::u16string::npos) << "the gain names the winner";
    EXPECT_EQ(lines.front().second, player->id());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->unit, player->id());
    EXPECT_EQ(change->level, 2);
}

TEST_F(TurnLoop, AnItemThatADeathOutsideAUseDropsLandsWithTheDeathsOrders) {
    // The rat carries one item; the floor takes it and gives back the handle that keeps it from showing.
    static const info::unitinf_t pebble{.id = 0x06000010, .kind = info::unit_kind_t::consumable};
    // Receives the counter that kill_unit_growth hands to the placing hook, so that the pointer
    // can later be compared with the one in the order.
    std::shared_ptr<int> held;
    ai::defeat_hooks().take_carried_items = [](unit::unit_t&) {
        data::item_record_t item{};
        item.id = pebble.id;
        item.info = &pebble;
        return std::vector<data::item_record_t>{item};
    };
    ai::defeat_hooks().place_item_near = [&held](unit::unit_t& unit, const data::item_record_t&, std::int32_t,
                                                 const std::shared_ptr<int>& counter,
                                                 math::point_t&) -> std::shared_ptr<unit::lower_t> {
        held = counter;
        return std::make_shared<unit::litem_t>(nullptr, 0x20000700, &pebble, unit.position(), data::item_record_t{});
    };
    act::order_list_t orders;
    kill_unit_growth(orders, *enemy, 0);
    // The placing hook writes to a local variable by reference and must not outlive this test.
    ai::defeat_hooks() = {};

    ASSERT_NE(held, nullptr);
    const act::discard_t* landing = nullptr;
    for (const auto& order : orders) {
        if (const auto* discard = dynamic_cast<const act::discard_t*>(order.get())) {
            landing = discard;
        }
    }
    ASSERT_NE(landing, nullptr) << "the item's landing is one of the death's orders";
    EXPECT_EQ(landing->target, enemy->id());
    EXPECT_FALSE(landing->chained);
    EXPECT_FALSE(landing->gated);
    ASSERT_EQ(landing->objects.size(), 1u);
    // The comparison is of pointer identity: the order must share ownership of the very counter
    // given to the floor. A fresh counter with an equal value would not hold this item back.
    EXPECT_EQ(landing->objects.front(), held) << "the order holds the item back until it plays";
}

TEST_F(TurnLoop, ASupportThatAMoveSetsOffIsUsedAtOnceAmongTheStepsOrders) {
    // The player holds one support of the first reach finding, certain to win its roll.
    info::passiveinf_t support;
    support.id = 152;
    support.kind = 152;
    // The skill that gets used is taken from here: the stub below sees guard_skill in the request
    // although the passive's own id is 152.
    support.source_id = guard_skill;
    support.params = {100, 100, 100, 0};
    support.values[0] = 1.0f;
    player->conditions_for_update().push_back({support.kind, {support.id, 0, &support}, nullptr, 3.0});
    // The condition was pushed straight into the list, so results cached from before it have to be
    // dropped or the passive could go unnoticed.
    player->clear_caches();
    const logic::use_hooks_t saved_use = logic::use_hooks();
    const turn::npc_phase_services_t saved_services = turn::npc_phase_services();
    logic::use_hooks().run_of = [this](const unit::unit_t&) { return run; };
    logic::use_hooks().started = [](const main_t&) { return true; };
    logic::use_hooks().support_available = [](const main_t&, std::int32_t, std::int32_t) { return true; };
    std::vector<std::pair<gameid::SKILL_ID, std::int32_t>> used;
    // Stands in for the real use. It notes what was asked and adds a single order, so a list of
    // size 1 proves that the use wrote into the step's own list.
    turn::npc_phase_services().npc_act_begin = [&](act::order_list_t& orders, unit::unit_t& unit,
                                                   logic::level_result_ctx_t& request, bool) {
        EXPECT_EQ(&unit, player.get());
        used.emplace_back(request.skill != nullptr ? request.skill->id : 0, request.caller_value);
        orders.push_back(std::make_shared<act::turnend_t>());
    };

    act::order_list_t orders;
    // The two flags select the event. A passive of the first finding must ignore (false, true) and
    // answer (true, false), so used is checked between the calls to tell them apart.
    turn::support_triggers(orders, *player)(false, true);
    EXPECT_TRUE(used.empty()) << "the second finding asks for the other event";
    turn::support_triggers(orders, *player)(true, false);
    // Both tables are restored from copies rather than emptied, which brings back whatever the
    // fixture had connected.
    logic::use_hooks() = saved_use;
    turn::npc_phase_services() = saved_services;

    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used.front(), std::pair(guard_skill, logic::reaction_kind::support));
    EXPECT_EQ(orders.size(), 1u) << "the use's orders are the step's";
    EXPECT_TRUE(run->resolution().reactions[0].empty());
    EXPECT_TRUE(run->resolution().reactions[1].empty()) << "nothing waits for the npc phase";
}

TEST_F(TurnLoop, AnExpiredReservationOfFloorObjectsTakesThemAndTheirActorsAway) {
    static const info::unitinf_t stone{.id = 0x03000090, .kind = info::unit_kind_t::trap};
    std::vector<std::shared_ptr<unit::lower_t>> objects{
        std::make_shared<unit::ltrap_t>(nullptr, 0x20000601, &stone, math::point_t{1, 1})};
    std::vector<gameid::UNIT_ID> removed;
    // Hands out a copy of the list, so removing objects during the countdown cannot disturb the
    // walk over them. The removal hook only records ids.
    kinds::kind_services().floor_objects = [&] { return objects; };
    kinds::kind_services().remove_floor_object = [&](gameid::UNIT_ID id) { removed.push_back(id); };

    using kind_t = data::reserve_t::kind_t;
    data::reserve_map_t reserved;
    reserved.emplace(kind_t::floor_objects, data::reserve_t{kind_t::floor_objects, 0x20009999, 2, 1, {0x03000090, 0}});
    act::order_list_t orders;
    turn::reservation_countdown(reserved, system->units(), orders, nullptr);
    kinds::kind_services() = {};

    EXPECT_TRUE(reserved.empty());
    // The reservation names the kind 0x03000090, which matches stone. What is removed is the id of
    // the object of that kind, 0x20000601, and not the 0x20009999 stored in the reservation.
    EXPECT_EQ(removed, (std::vector<gameid::UNIT_ID>{0x20000601}));
    ASSERT_FALSE(orders.empty());
    const auto* gone = dynamic_cast<const act::del_unit_actor_t*>(orders.back().get());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->unit, 0x20000601);
}

/// The default keys share Space between attack binding 1 and the menu.
class SharedMenuKey : public testing::Test {
protected:
    static void key(std::uint8_t code, bool down) { window::inject_key(code, down); }
    /// One frame of the floor run: the menu is asked first, then the attack.
    std::pair<bool, bool> frame(double now) {
        // Polled once per frame and before both questions, so the menu and the attack judge the
        // same key state.
        rig.poll();
        const bool menu = hold.update(keys.binding(data::key_action::menu), data::sources_t(true), now, false).fired;
        const bool attack = keys.binding(data::key_action::attack).binding_state(data::sources_t(true)).fired;
        return {menu, attack};
    }

    test::game_files_t files;
    test::input_rig_t rig;
    data::KEYCFG keys = data::KEYCFG::make_default();
    // Keeps the progress of a hold between frames, so one object has to serve the whole sequence.
    menu_hold_t hold;
};

TEST_F(SharedMenuKey, ATapAttacksAndAHoldOpensTheMenu) {
    key(VK_SPACE, true);
    // Nothing fires on the way down, because a shared key cannot yet be told to be a tap or a
    // hold. Release after 0.15 seconds settles it as a tap.
    EXPECT_EQ(frame(1.0), std::pair(false, false));
    EXPECT_EQ(frame(1.1), std::pair(false, false));
    key(VK_SPACE, false);
    EXPECT_EQ(frame(1.15), std::pair(false, true)) << "a tap attacks when the key comes up";

    key(VK_SPACE, true);
    EXPECT_EQ(frame(2.0), std::pair(false, false));
    EXPECT_EQ(frame(2.2), std::pair(false, false));
    // The extra 0.01 puts the frame clearly past the limit, so rounding of the sum cannot decide
    // the result. The quiet frame at 2.2 shows that the limit is longer than 0.2 seconds.
    EXPECT_EQ(frame(2.01 + menu_hold_t::hold_seconds), std::pair(true, false)) << "a hold opens the menu";
    EXPECT_EQ(frame(2.6), std::pair(false, false)) << "once a hold";
    key(VK_SPACE, false);
    EXPECT_EQ(frame(2.7), std::pair(false, false)) << "the held key attacks nothing";

    // A menu key of its own opens the menu when it goes down.
    keys.set_key(data::key_action::menu, 'M');
    // Changing a key does not suffice by itself: the links between bindings are rebuilt here. M is
    // then shared with no attack, so the menu need not wait and fires on the first frame.
    keys.relink();
    key('M', true);
    EXPECT_EQ(frame(3.0), std::pair(true, false));
}

} // namespace
} // namespace velmora::battle
