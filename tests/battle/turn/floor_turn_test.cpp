/*
 * Checks what happens to the floor as turns pass: traps running down, timed masks, time stop,
 * loss, darkness and the traps that a passive lays. Some tests go through advance_unit_conditions,
 * which runs several of these steps in one call, while others call a single maker to follow its
 * countdown apart from the rest. The state sits in battle.floor_state and, for the next trap turn,
 * in data::dungeon_data(); the functions change it and append orders to a list. That list is
 * turned into words by kinds, so one comparison checks types and sequence together.
 */
#include "battle/act/action.h"
#include "battle/act/stage_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/logic/controller.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum : std::int32_t { hero = 0x100, bat, pit = 0x03000001 };
constexpr gameid::CONDITION_ID trapper = 0x24000030;
constexpr gameid::CONDITION_ID gloom = 0x24000031;
constexpr gameid::CONDITION_ID haste = 0x24000032;

std::string kind_of(const act::order_t& order) {
    if (dynamic_cast<const act::del_unit_actor_t*>(&order) != nullptr) {
        return "del_unit_actor";
    }
    if (dynamic_cast<const act::footer_t*>(&order) != nullptr) {
        return "footer";
    }
    if (dynamic_cast<const act::upd_marker_t*>(&order) != nullptr) {
        return "upd_marker";
    }
    if (dynamic_cast<const act::restore_the_world_t*>(&order) != nullptr) {
        return "restore_the_world";
    }
    if (dynamic_cast<const act::show_loss_t*>(&order) != nullptr) {
        return "show_loss";
    }
    if (dynamic_cast<const act::discard_t*>(&order) != nullptr) {
        return "discard";
    }
    if (const auto* dark = dynamic_cast<const act::show_dark_t*>(&order)) {
        return "show_dark " + std::to_string(static_cast<int>(dark->darkness * 10));
    }
    if (dynamic_cast<const act::log_t*>(&order) != nullptr) {
        return "log";
    }
    return "other";
}

std::vector<std::string> kinds(const order_list_t& orders) {
    std::vector<std::string> out;
    for (const auto& order : orders) {
        out.push_back(kind_of(*order));
    }
    return out;
}

class FloorTurn : public testing::Test {
protected:
    // The tables have to be filled before anything is looked up in them: the player is built from
    // its unit record, and give takes the address of a passive record.
    FloorTurn() {
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = bat, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}},
             {.id = pit, .kind = info::unit_kind_t::trap}});
        store.data.put_table(info::condition_table, {{.id = trapper}, {.id = gloom}, {.id = haste}});
        info::passiveinf_t traps{.id = trapper, .serial = 1, .kind = 14};
        // As the trap tests show, 5 is the number of turns between placements, 2 is the value
        // handed on when a trap is placed, and 3 is the number of lying traps at which placing
        // stops.
        traps.params.words = {5, 2, 3, 0};
        info::passiveinf_t dark{.id = gloom, .serial = 1, .kind = 131};
        info::passiveinf_t twice{.id = haste, .serial = 1, .kind = 27};
        store.data.put_table(info::passive_table, {traps, dark, twice});
        unit::unit_hooks() = {};
        connect_condition_advance();
        player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {1, 2, 3, 4}, nullptr));
        battle.add(player);
    }
    ~FloorTurn() override { unit::unit_hooks() = {}; }

    // Puts a trap with the given life into the battle's object list and also returns it, so a test
    // can read rem after the turn has passed. With no_remaining the trap does not run down.
    std::shared_ptr<unit::ltrap_t> trap(std::int32_t life) {
        auto made = unit::make_ltrap(nullptr, unit::unit_id_for_serial(serial++), info::find_unitinf(pit), {serial, 1},
                                     false, life, 0);
        battle.objects.push_back(made);
        return made;
    }

    // Writes the condition straight into the unit's list with a pointer into the passive table, so
    // that table must stay loaded while the unit holds it. The id needs at least one passive
    // record, because front() on an empty range is undefined.
    static void give(unit::unit_t& unit, gameid::CONDITION_ID id) {
        const info::passiveinf_t* record = &info::passive_table.equal_range(id).front();
        unit.conditions_for_update().push_back({record->kind, {id, 1, record}, info::find_conditioninf(id), 99});
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
    std::shared_ptr<unit::player_unit_t> player;
    unit_ptr partner;
};

TEST_F(FloorTurn, TrapsRunDownAndVanish) {
    const auto brief = trap(1);
    const auto lasting = trap(3);
    const auto permanent = trap(unit::ltrap_t::no_remaining);
    order_list_t orders;
    // One pass takes a limited life down by one. The 1 runs out, and that trap leaves with an
    // actor removal and a log order; the 3 becomes 2 and brings a footer; the trap without a limit
    // brings no order.
    advance_unit_conditions(*player, orders, partner, false);
    EXPECT_THAT(kinds(orders), ElementsAre("del_unit_actor", "log", "footer"));
    EXPECT_EQ(battle.objects.size(), 2u);
    EXPECT_EQ(battle.object_serial, 1);
    EXPECT_EQ(lasting->rem, 2);
    EXPECT_EQ(permanent->rem, unit::ltrap_t::no_remaining);
    EXPECT_EQ(dynamic_cast<const act::footer_t&>(*orders[2]).unit, lasting->id());

    // While time stands still the traps keep their life.
    battle.floor_state.time_stop = 2;
    orders.clear();
    advance_unit_conditions(*player, orders, partner, false);
    EXPECT_EQ(lasting->rem, 2);
    EXPECT_EQ(battle.floor_state.stopped_turns, 1);
}

TEST_F(FloorTurn, ActingTwiceATurnFlipsThePlayersDoubleTurnAtEveryTurnStart) {
    order_list_t orders;
    // Without the passive the flag stays false, so the flips below come from haste, whose record
    // has kind 27.
    advance_unit_conditions(*player, orders, partner, false);
    EXPECT_FALSE(logic::pc_of(*player).double_turn);
    give(*player, haste);
    std::vector<bool> seen;
    for (int turn = 0; turn < 3; ++turn) {
        advance_unit_conditions(*player, orders, partner, false);
        seen.push_back(logic::pc_of(*player).double_turn);
    }
    EXPECT_THAT(seen, ElementsAre(true, false, true));
}

TEST_F(FloorTurn, TimedMasksThatEndTogetherAreShownOnce) {
    // The two timers at 0 end in this pass, and their bits 0x2 and 0x4 are asked for as one 0x6.
    // What remains in entry 0 is 0x11: the 0x1 of entry 1 together with the 0x10 that is still
    // running. Clearing 0x6 from 0x1f would have left 0x19, so entry 0 is built anew from what
    // still holds, and the 0x8 goes as well.
    battle.floor_state.masks = {0x1f, 0x1, 0, 0, 0};
    battle.floor_state.timed_masks = {{0, 0x2}, {0, 0x4}, {3, 0x10}};
    std::vector<std::int32_t> asked;
    turn_hooks().floor_mask_names = [&](std::int32_t mask) {
        asked.push_back(mask);
        return std::u16string(u"traps");
    };
    order_list_t orders;
    advance_unit_conditions(*player, orders, partner, false);
    EXPECT_THAT(kinds(orders), ElementsAre("log", "upd_marker"));
    EXPECT_THAT(asked, ElementsAre(0x6));
    EXPECT_EQ(battle.floor_state.masks[0], 0x11);
    ASSERT_EQ(battle.floor_state.timed_masks.size(), 1u);
    EXPECT_EQ(battle.floor_state.timed_masks[0].turns, 2);
}

TEST_F(FloorTurn, TimeStopAndLossEndWithALine) {
    battle.floor_state.time_stop = 3;
    battle.floor_state.loss = 1;
    order_list_t orders;
    // This call takes the time stop from 3 to 2 and adds nothing, while the loss of 1 runs out at
    // once. The two later calls bring 2 to 1 and 1 to 0, and the last of them adds the orders.
    make_restore_the_world(*player, orders, partner);
    make_show_loss(*player, orders, partner);
    EXPECT_THAT(kinds(orders), ElementsAre("show_loss", "log"));
    EXPECT_FALSE(battle.floor_state.loss.has_value());
    make_restore_the_world(*player, orders, partner);
    make_restore_the_world(*player, orders, partner);
    EXPECT_THAT(kinds(orders), ElementsAre("show_loss", "log", "restore_the_world", "log"));
    EXPECT_FALSE(battle.floor_state.time_stop.has_value());
    EXPECT_EQ(dynamic_cast<const act::toppable_t&>(*orders[2]).target, 0u);
    EXPECT_EQ(dynamic_cast<const act::restore_the_world_t&>(*orders[2]).world.lock(), battle.world)
        << "the time's end lets go of the floor's time-stop token";
}

TEST_F(FloorTurn, Passive14PlacesTrapsEveryFifthTurnUntilThreeLie) {
    give(*player, trapper);
    trap(unit::ltrap_t::no_remaining);
    order_list_t orders;
    // Nothing is scheduled yet, so this call sets the next placement to turn 0 + 5 and lays
    // nothing, although one trap is below the limit of 3.
    place_passive_traps(*player, orders, partner);
    EXPECT_THAT(orders, IsEmpty()) << "the first call only schedules";
    EXPECT_EQ(data::dungeon_data().next_trap_turn, 5);
    battle.floor_state.player_turns = 4;
    place_passive_traps(*player, orders, partner);
    EXPECT_THAT(battle.placed_traps, IsEmpty());
    // Turn 5 reaches the schedule, so a trap is placed and the next turn moves on to 5 + 5 = 10.
    battle.floor_state.player_turns = 5;
    place_passive_traps(*player, orders, partner);
    EXPECT_THAT(battle.placed_traps, ElementsAre(2));
    EXPECT_THAT(kinds(orders), ElementsAre("discard"));
    EXPECT_EQ(data::dungeon_data().next_trap_turn, 10);
    // Together with the trap laid at the start these two make three, so turn 10 places nothing
    // although it is due.
    trap(unit::ltrap_t::no_remaining);
    trap(unit::ltrap_t::no_remaining);
    battle.floor_state.player_turns = 10;
    place_passive_traps(*player, orders, partner);
    EXPECT_THAT(battle.placed_traps, ElementsAre(2)) << "three lie on the floor";
}

TEST_F(FloorTurn, TheNextTrapTurnStaysInRange) {
    give(*player, trapper);
    // Adding the interval of 5 to max - 2 would overflow a signed integer, which is undefined
    // behaviour, so the sum has to stop at the maximum.
    battle.floor_state.player_turns = std::numeric_limits<std::int32_t>::max() - 2;
    order_list_t orders;
    place_passive_traps(*player, orders, partner);
    EXPECT_EQ(data::dungeon_data().next_trap_turn, std::numeric_limits<std::int32_t>::max());
    // Once the passive is gone the schedule goes back to 0, so a turn planned for a former holder
    // does not linger.
    player->conditions_for_update().clear();
    place_passive_traps(*player, orders, partner);
    EXPECT_EQ(data::dungeon_data().next_trap_turn, 0);
}

TEST_F(FloorTurn, DarknessEndsWithTheLastUnitOfASideThatCarriesIt) {
    const auto dark_bat = unit::make_enemy_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(bat), {5, 5}, 0, 0x100, {1, 2, 3, 4}, nullptr),
        true, 1);
    give(*dark_bat, gloom);
    battle.add(dark_bat);
    // Entry 0 belongs to the player's side and entry 1 to the enemies'. The bat carries gloom and
    // the player does not, so the 0.8 drops to 0 while the 0.5 stays and is shown.
    battle.floor_state.darkness = std::array<float, 2>{0.8f, 0.5f};
    order_list_t orders;
    make_show_dark(battle, orders, partner, true);
    EXPECT_THAT(kinds(orders), ElementsAre("show_dark 5"));
    EXPECT_FLOAT_EQ((*battle.floor_state.darkness)[0], 0.0f);
    // With its last carrier gone the enemies' share ends too: the next call shows 0 and empties
    // the optional, and the one after it finds no darkness and adds no order.
    battle.remove_unit(dark_bat->id());
    make_show_dark(battle, orders, partner, true);
    EXPECT_THAT(kinds(orders), ElementsAre("show_dark 5", "show_dark 0"));
    EXPECT_FALSE(battle.floor_state.darkness.has_value());
    make_show_dark(battle, orders, partner, true);
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(FloorTurn, ADefeatDuringAUseShowsTheEndOfDarknessInsideIt) {
    // Connects the defeat hook that is called below, so it has to come first.
    connect_turn_start_rules();
    std::vector<float> shown;
    // Records the darkness asked for and returns an empty pointer, so the value can be checked
    // without a real suborder. No unit carries gloom here, so both shares end and the value is 0.
    suborder_makers().show_dark = [&](float darkness, std::int32_t) {
        shown.push_back(darkness);
        return std::unique_ptr<act::suborder_t>();
    };
    battle.floor_state.darkness = std::array<float, 2>{0.8f, 0.5f};
    auto action = act::make_act_action(act::user_t(*player, false, false, 0), 1, false, nullptr, 0, {}, 0);
    ai::defeat_hooks().darkness_suborders(*action);
    EXPECT_THAT(shown, ElementsAre(0.0f));
    EXPECT_FALSE(battle.floor_state.darkness.has_value());
    // Hooks and makers outlive the test, and the maker above refers to the local list shown, so it
    // must be gone before that list is.
    ai::defeat_hooks() = {};
    suborder_makers() = {};
}

} // namespace
} // namespace velmora::battle::turn
