/*
 * Plays player steps with the battle's rules connected and checks what the units do in answer:
 * counters, support skills and the display of passives. The fixture fills the data tables, builds
 * a room with two units facing each other and makes the floor run. The tests then attach passives
 * as conditions, call step_prepared or a single hook, and read hit points, the users of the
 * resulting orders and the run's two reaction queues. Queue 0 takes the answers to a blow, queue 1
 * the supports that wait. The hooks, the range table and the current system are global, so the
 * fixture resets them around each test.
 */
#include "battle/system/wiring_reactions.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/order.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/connect.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/ai/think.h"
#include "battle/kinds/floor_kinds.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_kinds.h"
#include "battle/logic/attack.h"
#include "battle/logic/controller.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/reaction.h"
#include "battle/resolve/use_serial.h"
#include "battle/support/act_facade.h"
#include "battle/support/rule_hooks.h"
#include "battle/system/hide_after_death.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_connections.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_defeats.h"
#include "battle/system/wiring_floor_rules.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/system/wiring_kinds.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/system/wiring_npc_decisions.h"
#include "battle/system/wiring_npc_phase.h"
#include "battle/system/wiring_party.h"
#include "battle/system/wiring_resolution.h"
#include "battle/system/wiring_rules_rest.h"
#include "battle/system/wiring_scene_queries.h"
#include "battle/system/wiring_turn_builders.h"
#include "battle/system/wiring_turn_run.h"
#include "battle/system/wiring_use_area.h"
#include "battle/system/wiring_use_rules.h"
#include "battle/turn/action_fields.h"
#include "battle/turn/connect.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

// The player is the first of the two heroes, whose support skills the party learns.
enum : std::int32_t { hero = 10, partner = 20, imp = 0x100 };
constexpr gameid::SKILL_ID bite = 0x10000201;
constexpr std::int32_t counter_passive = 90;
/// Support skills: a self heal the hero has learned, one only the partner has, and one that nobody knows.
enum : gameid::SKILL_ID { learned = 0x13000001, partners = 0x13000002, unknown = 0x13000003 };
// Given to a unit together, these offer one usable support and two that must be passed over, so a
// test can tell a skipped skill from a missing event.
constexpr gameid::SKILL_ID heal_skills[] = {learned, partners, unknown};
// These values go into the kind field of a passive row; give_support uses them to tie a skill to
// the event that sets it off.
enum : std::int32_t {
    event_tp = 147,
    event_pinch = 148,
    event_endure = 150,
    event_first_reach = 152,
    event_second_reach = 153,
    event_cover = 154
};

/// The player facing an imp on the cell to its east, in a plain room of 10 × 8 cells, with the battle's rules
/// connected as the start-up connects them. Both know a bite of the cell ahead.
class Reactions : public testing::Test {
protected:
    Reactions() {
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero,
              .race_kind = 10,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 5, 5, 5}}}});
        // The range_id is the key of the range document below: 110 is the cell ahead and 111,
        // which the heals use, is the user's own cell.
        info::skillinf_t attack{.id = bite, .range_id = 110, .kind = 2, .scale = 1, .ratio = 1};
        // The index 0x54 - 0x4c is 8, and 2 << 4 puts a 2 in the upper half of that byte, where
        // the heals below have a 1.
        attack.flags.bytes[0x54 - 0x4c] = 2 << 4;
        std::vector<info::skillinf_t> skills{attack};
        for (const gameid::SKILL_ID id : heal_skills) {
            // The reference is good only until the next emplace_back, which may move the vector's
            // elements, so it is used within this pass alone.
            info::skillinf_t& heal = skills.emplace_back(info::skillinf_t{
                .id = id, .range_id = 111, .kind = 3, .params = {0, 23, 23}, .bias = 20, .targets = 3});
            heal.flags.bytes[0x54 - 0x4c] = 1 << 4; // aimed at the user's own side
        }
        store.data.put_table(info::skill_table, skills);
        // Who has which support is settled here: the hero's row lists the learned one, the
        // partner's row lists the partner's, and the unknown one is in no row.
        store.data.put_table(info::master_table, {{imp, {{{bite, 1, 100, 50}}}},
                                                  {hero, {{{bite, 1, 100, 50}, {learned, 1, 100, 1}}}},
                                                  {partner, {{{partners, 1, 100, 1}}}}});
        // The bite's range and every unit's own reach: the cell ahead; the heal's: the user's own cell.
        store.data.put_document(u"btRange", R"({"110": {"1": [0, [0, -1], [1, -1]]}, "111": {"1": [0, [0, 0]]},
                            "570425585": {"1": [0, [0, -1], [1, -1]]}})");
        // Reset only once the new document is in place, so that ranges kept from an earlier test
        // cannot stand in for it.
        logic::reset_range_table();
        store.data.put_table(info::difficulty_table, {{.id = 0, .flags = {info::difficulty_flag_t::mp_free}}});
        // The reset must come before connect_all, since the other way round it would drop the
        // connections just made.
        test::reset_battle_rule_hooks();
        connect_all();
        // Set after connect_all, so that no connection made there can replace it, and before the
        // system is built.
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        system_t::set_current(system.get());
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        // Directions count clockwise in eighths of a turn from north, so the player at (4, 4) with
        // 2 looks east and the imp at (5, 4) with 6 looks west, each with the other on the cell
        // ahead.
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {4, 4}, 2, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        player->set_hp(30, false);
        foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(imp), {5, 4}, 6,
                                                              0x100, {1, 2, 3, 4}, nullptr),
                                    true, 1);
        system->add_unit(foe);
        // The imp's own turn is over, so whatever it does in this step is an answer to the player.
        logic::ai_of(*foe).phase_done = true;
        run = make_main(*system);
        system->initialized();
    }
    // Tears down from the user to the used: the run was made from the system and goes first, the
    // current-system pointer is cleared before its target can be freed, and the units are let go
    // before the system. The hooks are emptied last.
    ~Reactions() override {
        run.reset();
        system_t::set_current(nullptr);
        foe.reset();
        player.reset();
        system.reset();
        test::reset_battle_rule_hooks();
        logic::reset_range_table();
    }

    // Expects hooks that have just been reset. The connection under test comes last, so a hook
    // that it sets is the one that the tests see. A new battle connection that these steps depend
    // on has to be added here as well.
    static void connect_all() {
        ai::connect_battle_rules();
        ai::connect_use_rules();
        ai::connect_think_rules();
        logic::connect_damage_kinds();
        turn::connect_turn_rules();
        turn::connect_turn_start_rules();
        connect_floor_run_services();
        turn::connect_action_presentation();
        logic::connect_floor_kinds();
        kinds::connect_state_kinds();
        connect_battle_scene();
        connect_scene_views();
        connect_npc_decisions();
        connect_npc_phase_services();
        connect_turn_builders();
        connect_party_and_floor_values();
        connect_kind_services();
        connect_hide_after_death();
        connect_turn_run();
        connect_defeat_rules();
        connect_use_services();
        connect_resolution_floor();
        connect_scene_queries();
        connect_floor_rules();
        connect_use_area();
        connect_kinds_and_thinking();
        connect_kinds_rest();
        connect_rules_rest();
        connect_reactions();
    }

    /// A support of the event that names the skill, certain to win its roll.
    void give_support(unit::unit_t& unit, std::int32_t event, gameid::SKILL_ID skill) {
        // Each row has its own allocation because the condition below keeps a pointer to it; rows
        // stored directly in the vector would move when it grows.
        info::passiveinf_t& entry = *supports.emplace_back(std::make_unique<info::passiveinf_t>(info::passiveinf_t{
            .id = 0x24000191, .source_id = skill, .kind = event, .params = {100, 100, 100, 0}, .values = {1, 1, 0}}));
        // The condition list is edited directly, so the caches must be cleared afterwards, or the
        // unit could go on answering from the conditions it had before.
        unit.conditions_for_update().push_back({entry.kind, {entry.id, 1, &entry}, &origin, 1.0});
        unit.clear_caches();
    }

    /// The skills of the support reservations waiting in a queue.
    static std::vector<gameid::SKILL_ID> reserved(const std::deque<logic::reaction_entry_t>& queue) {
        std::vector<gameid::SKILL_ID> ids;
        for (const auto& entry : queue) {
            // An entry may carry no skill, so the pointer is tested before its id is read; entries
            // of other kinds are left out.
            if (entry.kind == logic::reaction_kind::support && entry.skill) {
                ids.push_back(entry.skill->id);
            }
        }
        return ids;
    }

    // The value is the chance of the counter, and 1.0 makes it certain. There is a single counter
    // row, to which the condition points, so a second call would rewrite the row under the first
    // condition.
    void give_counter(float value) {
        counter = {.id = 0x24000190, .kind = counter_passive, .values = {value, 0, 0}};
        foe->conditions_for_update().push_back({counter.kind, {counter.id, 1, &counter}, &origin, 1.0});
        foe->clear_caches();
    }

    /// The ids of the units whose uses the step's orders show, in order.
    static std::vector<gameid::UNIT_ID> users(const act::order_list_t& orders) {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& order : orders) {
            // The pointer form of the cast gives null for orders that are not actions, and these
            // are skipped, so the list compares uses only.
            if (const auto* action = dynamic_cast<const act::action_t*>(order.get())) {
                ids.push_back(action->user.id);
            }
        }
        return ids;
    }

    // Members are destroyed in reverse order, so the store and the passive rows, declared before
    // the system and the units, outlive whatever points into them.
    test::fresh_store_t store;
    std::int32_t serial = 1;
    info::conditioninf_t origin{.id = 0x24000100};
    info::passiveinf_t counter;
    std::vector<std::unique_ptr<info::passiveinf_t>> supports;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> foe;
    std::shared_ptr<main_t> run;
};

TEST_F(Reactions, AStruckFoeWithACertainCounterStrikesBackInTheSameStep) {
    give_counter(1.0f);
    // Both values are taken before the step, since the blow and its answer land within the one
    // call and leave no point between them to look at.
    const double player_hp = player->hp();
    const double foe_hp = foe->hp();

    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));

    EXPECT_LT(foe->hp(), foe_hp);
    EXPECT_LT(player->hp(), player_hp) << "the imp's counter reached the player";
    EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id(), foe->id()}))
        << "the player's bite is shown first, then the imp's answer";
    EXPECT_TRUE(run->resolution().reactions[0].empty()) << "a played answer leaves the queue";
}

TEST_F(Reactions, WithoutACounterTheStruckFoeLetsTheBlowStand) {
    const double player_hp = player->hp();
    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    // The imp's phase is already marked as done in the fixture, so without a counter it has no
    // other way to act, and the player's hit points must stay exactly equal.
    EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id()}));
    EXPECT_DOUBLE_EQ(player->hp(), player_hp);
}

TEST_F(Reactions, TheNpcPhasePlaysTheRunsFirstQueueAndSupportsRollOnceTheBattleHasStarted) {
    turn::npc_phase_host_t& host = phase_host(*system);
    // Compares addresses, not contents: two separate queues would both be empty here and look the
    // same, yet an answer put in one would never be played from the other.
    EXPECT_EQ(&host.reactions(), &run->resolution().reactions[0]) << "one queue, the floor run's";

    EXPECT_TRUE(logic::use_hooks().started(*run));
    system->battle_initialised = false;
    EXPECT_FALSE(logic::use_hooks().started(*run)) << "still in its set-up, the battle rolls no support skill";
}

TEST_F(Reactions, ALearnedCoverSupportTurnsTheFoesCounterAsideAndNoOtherDoes) {
    give_counter(1.0f);
    for (const auto& [skill, covered] :
         {std::pair(learned, true), std::pair(partners, false), std::pair(unknown, false)}) {
        // Removes the support of the previous round. The clear alone leaves the unit's caches as
        // they were; give_support clears them right after.
        player->conditions_for_update().clear();
        give_support(*player, event_cover, skill);
        // The counter may have hurt the player in the previous round, and the check below compares
        // with exactly 30. The imp's losses, in contrast, carry over from round to round.
        player->set_hp(30, false);
        act::order_list_t orders;
        ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
        // Without this check a counter that never came would look the same as one that was
        // covered, as both leave the player at 30.
        ASSERT_EQ(users(orders).size(), 2u) << "the imp still counters";
        EXPECT_EQ(player->hp() == 30, covered) << std::hex << skill;
    }
}

TEST_F(Reactions, ALearnedEnduranceSupportKeepsTheStruckFoeAtOneHitPoint) {
    give_support(*foe, event_endure, learned);
    // With 1.5 hit points left, a bite for 1.5 or more would fell the imp; endurance must stop the
    // fall at exactly 1.0.
    foe->set_hp(1.5, false);
    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    EXPECT_EQ(foe->hp(), 1.0) << "everyone may use a skill that the party knows";

    // One that nobody has learned lets the next bite fell it.
    foe->conditions_for_update().clear();
    // The imp still stands at 1.0 from the first bite, so any damage that gets through shows as a
    // value below 1.0.
    give_support(*foe, event_endure, unknown);
    orders.clear();
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    EXPECT_LT(foe->hp(), 1.0);
}

TEST_F(Reactions, TheTurnsSupportsWaitInTheSecondQueueUntilTheNextPhasePlaysThem) {
    // Gives three supports for each of two events, six in all, of which only the two learned ones
    // may end up in the queue.
    for (const std::int32_t event : {event_tp, event_pinch}) {
        for (const gameid::SKILL_ID skill : heal_skills) {
            give_support(*player, event, skill);
        }
    }
    auto& held = run->resolution().reactions[1];
    for (const std::int32_t event : {event_tp, event_pinch}) {
        (void)logic::advance_use_serial();
        // Calls the hook outside a step, so nothing plays the reservations yet and they can be
        // looked at while they wait. The use serial is advanced before each event, so that the two
        // count as separate uses.
        turn::turn_hooks().support_event(*player, event);
    }
    EXPECT_EQ(reserved(held), (std::vector<gameid::SKILL_ID>{learned, learned})) << "one learned support an event";
    EXPECT_TRUE(run->resolution().reactions[0].empty());

    // Lowered only after the reservations are made, so that the heals have something to restore.
    // No counter was given, so the imp takes nothing away in this step.
    player->set_hp(10, false);
    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id(), player->id(), player->id()}))
        << "the bite, then both supports";
    EXPECT_GT(player->hp(), 10);
}

// The starting value is a fifth of the maximum plus a half: with a maximum of 40 it would be 8.5,
// just above a pinch at 8. The player is thus outside the pinch until the counter lands, and only
// that blow can set off the support.
TEST_F(Reactions, AFoesBlowThatBringsTheHeroIntoAPinchSetsOffItsSupportAfterwards) {
    give_counter(1.0f);
    give_support(*player, event_pinch, learned);
    // Just above the pinch: the counter's first point of damage takes the hero into it.
    player->set_hp(0.2 * player->max_hp() + 0.5, false);
    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id(), foe->id(), player->id()}));
    // The support was reserved during the step and also played by it, so the second queue is empty
    // again, unlike reservations made between steps.
    EXPECT_TRUE(run->resolution().reactions[1].empty());
}

TEST_F(Reactions, AStepsReachFindingsUseTheirLearnedSupportsAtOnce) {
    for (const std::int32_t event : {event_first_reach, event_second_reach}) {
        for (const gameid::SKILL_ID skill : heal_skills) {
            give_support(*player, event, skill);
        }
    }
    // Raises one finding at a time, so each event has to fire by itself. Of its three supports
    // only the learned one may yield a use, hence a single user in the orders.
    for (const auto& [first, second] : {std::pair(true, false), std::pair(false, true)}) {
        (void)logic::advance_use_serial();
        act::order_list_t orders;
        turn::support_triggers(orders, *player)(first, second);
        EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id()})) << first;
    }
    // Nothing but the unknown and the partner's supports: nothing fires.
    player->conditions_for_update().clear();
    give_support(*player, event_first_reach, partners);
    give_support(*player, event_first_reach, unknown);
    (void)logic::advance_use_serial();
    act::order_list_t orders;
    // Both findings are raised, but the player now has supports for the first event only, and
    // neither of those is known to the party.
    turn::support_triggers(orders, *player)(true, true);
    EXPECT_TRUE(users(orders).empty());
}

TEST_F(Reactions, ThePlayersControllerRemembersWhetherItsLastUseFoundTargets) {
    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    // The flag is read after a hit first, so that the false below shows a change made by the
    // second step and not merely a starting value.
    EXPECT_TRUE(logic::pc_of(*player).use_had_targets) << "the imp stood on the cell ahead";

    // Facing north, the bite reaches an empty cell; the swing still counts as the player's step.
    player->dir = 0;
    orders.clear();
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    EXPECT_FALSE(logic::pc_of(*player).use_had_targets);
}

TEST_F(Reactions, AUsesPassiveDisplaysShowTheUnitsConditionMarksAsTheTargetsReactOrLater) {
    // The icon row below shares the counter's id but has serial 2, so the two are rows of one
    // passive: asking for the counter's id must find the mark 5 on the other row. The icon is
    // static because the condition keeps a pointer to it.
    give_counter(1.0f);
    // The counter's condition shows its icon through a passive-32 row of its own.
    static const info::passiveinf_t icon{.id = 0x24000190, .serial = 2, .kind = 32, .params = {{5, 0, 0, 0}}};
    foe->conditions_for_update().push_back({icon.kind, {icon.id, 2, &icon}, &origin, 1.0});
    foe->clear_caches();
    // A bare action of the player that serves only to collect the suborders; it is not played.
    auto order = act::make_act_action(act::user_t(*player, false, false, 0), 0, false, nullptr, 0, {}, 0);
    constexpr std::int32_t before_effects = -4;
    // Each of the three calls adds one suborder, in this order: the timing -4 gives an early
    // display, 0 a late one, and the passive change one that is both late and latest.
    logic::use_hooks().set_passive_orders(*order, *foe, counter.id, before_effects);
    logic::use_hooks().set_passive_orders(*order, *foe, counter.id, 0);
    logic::use_hooks().passive_change_orders(*order, *foe);

    struct shown_t {
        bool late;
        bool latest;
    };
    const std::vector<shown_t> expected{{false, false}, {true, false}, {true, true}};
    // Stops the test on a wrong count, since the loop indexes the suborders by the length of the
    // expected list.
    ASSERT_EQ(order->suborders.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto* shown = dynamic_cast<const act::actor_condition_so*>(order->suborders[i].get());
        ASSERT_NE(shown, nullptr) << i;
        EXPECT_EQ(shown->id, foe->id()) << i;
        EXPECT_EQ(shown->late, expected[i].late) << i;
        EXPECT_EQ(shown->latest, expected[i].latest) << i;
        EXPECT_EQ(shown->conditions, (std::vector<std::int32_t>{5})) << i;
    }
}

} // namespace
} // namespace velmora::battle
