/*
 * Moves the player or an npc from one cell to another on a small floor and checks what the step
 * leaves behind: scope orders, flushed tokens, marker requests, remembered cells and entrances,
 * and reach findings. The fixture builds one room and puts the player in the passage east of it. A
 * test sets battle.sight to say what the player sees, places the unit, and then calls the step
 * code with the cell that was left. Results also travel through global hook tables, so the test
 * that connects the game's rules clears them again itself.
 */
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/phase_services.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum : std::int32_t { imp = 0x100, hero };
constexpr std::int32_t width = 16;

// Cells are numbered in rows of sixteen: at(6, 3) is 6 + 16 * 3 = 54, and step() turns it back
// with 54 % 16 = 6 and 54 / 16 = 3. The round trip holds for x from 0 to 15 and y from 0 up.
constexpr std::int32_t at(std::int32_t x, std::int32_t y) {
    return x + width * y;
}

class CellEvents : public testing::Test {
protected:
    CellEvents() {
        // The rows go in first, because find_unitinf needs the hero's row a few lines below and
        // the imp's row whenever enemy() is called.
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
        unit::unit_hooks() = {};
        // A room from (0, 0) to (6, 6) with its entrance at (6, 3); passages elsewhere.
        battle.rooms = {{0, 0, 6, 6}};
        battle.entrances = {{at(6, 3)}};
        // Column 8 lies beyond the room's last column, 6, so the player starts in a passage.
        player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {8, 3}, 0, 1, {1, 2, 3, 4}, nullptr));
        battle.add(player);
        // Keeps one entry per flush, so a flush that has nothing to give up still shows, as 0.
        turn_hooks().flush_scoped = [this](order_list_t&, logic::scoped_t&& scope, const unit::unit_t&) {
            flushed_discards.push_back(scope.discards.size());
        };
    }
    ~CellEvents() override { unit::unit_hooks() = {}; }

    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t cell) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(imp), cell, 2, 0x100, {1, 2, 3, 4}, nullptr),
            true, 1);
        battle.add(unit);
        return unit;
    }

    /// The player steps onto the cell; answers the scope orders made.
    std::size_t step(std::int32_t cell) {
        // The old cell is read before the move overwrites the position. A test that needs another
        // starting cell moves the player there first.
        const std::int32_t from = player->position().x + width * player->position().y;
        test::turn_battle_fixture_t::move(*player, {cell % width, cell / width});
        order_list_t orders;
        player_move_step(orders, *player, cell, from, false, true);
        // Orders of other kinds are passed over, so a step may make them without changing the
        // answer.
        return static_cast<std::size_t>(std::count_if(orders.begin(), orders.end(), [](const auto& order) {
            return dynamic_cast<const act::scope_t*>(order.get()) != nullptr;
        }));
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
    std::shared_ptr<unit::player_unit_t> player;
    std::vector<std::size_t> flushed_discards;
};

TEST_F(CellEvents, APassageOpensOneScopeUntilTheRangeChangesAndARoomReleasesIt) {
    battle.sight = {1, true};
    EXPECT_EQ(step(at(9, 3)), 1u);
    EXPECT_EQ(step(at(10, 3)), 0u);
    battle.sight = {2, true};
    EXPECT_EQ(step(at(11, 3)), 1u) << "a new range opens a new scope";
    battle.sight = {2, false};
    EXPECT_EQ(step(at(5, 3)), 0u);
    // Each step flushes once. The first opens a scope with nothing to discard, the second stays in
    // it, the third gives up the scope of range 1 for one of range 2, and the fourth gives that
    // one up on entering the room.
    EXPECT_THAT(flushed_discards, ElementsAre(0u, 0u, 1u, 1u));
    EXPECT_FALSE(logic::pc_of(*player).scope_token);
}

// Nothing makes the player's cell event blind: connected as in the game, its first flush asks for markers that are not
// blind, a later one asks nothing more, and a flush of an npc's move makes the next cell event ask again.
TEST_F(CellEvents, TheCellEventAsksForMarkersThatAreNotBlindAfterEachReset) {
    connect_turn_start_rules();
    const auto blind_orders = [](const order_list_t& orders) {
        std::vector<bool> wishes;
        for (const auto& order : orders) {
            if (const auto* blind = dynamic_cast<const act::marker_blind_t*>(order.get())) {
                wishes.push_back(blind->blind);
            }
        }
        return wishes;
    };
    const auto cell_event = [&] {
        order_list_t orders;
        // The cell is the one the player already stands on, so a different answer from one call to
        // the next comes from kept state and not from a move.
        player_cell_event(orders, *player, at(8, 3), battle.sight_info(*player), false, true);
        return blind_orders(orders);
    };
    EXPECT_THAT(cell_event(), ElementsAre(false));
    EXPECT_THAT(cell_event(), IsEmpty());
    const auto imp_unit = enemy({9, 3});
    order_list_t npc_orders;
    // The imp stands at (9, 3) and has come from (10, 3). Its own orders hold no marker request;
    // the effect of its flush shows in the next cell event.
    npc_move_step_default(npc_orders, *imp_unit, at(10, 3), true);
    EXPECT_THAT(blind_orders(npc_orders), IsEmpty());
    EXPECT_THAT(cell_event(), ElementsAre(false));
    // These tables are global, and rules left in them would act in later tests. The checks above
    // are all EXPECT, which carries on after a failure, so this point is still reached.
    turn_hooks() = {};
    ai::defeat_hooks() = {};
    npc_phase_services() = {};
    phase_service_hooks() = {};
}

TEST_F(CellEvents, AQuickScopeNamesItsUnitAndWaitsForNothing) {
    // The order refers to the token weakly, so this owner has to live until the last check; lock()
    // must then give back the same pointer.
    const auto token = std::make_shared<unsigned int>(2);
    for (const bool quick : {false, true}) {
        order_list_t orders;
        make_scope_orders(orders, *player, 2, token, quick);
        ASSERT_EQ(orders.size(), 1u);
        const auto* scope = dynamic_cast<const act::scope_t*>(orders[0].get());
        ASSERT_NE(scope, nullptr);
        EXPECT_EQ(scope->target, quick ? player->id() : 0u) << quick;
        EXPECT_EQ(scope->gated, !quick) << quick;
        EXPECT_FALSE(scope->chained);
        EXPECT_EQ(scope->on, quick);
        EXPECT_EQ(scope->range, 2);
        EXPECT_EQ(scope->token.lock(), token);
    }
}

TEST_F(CellEvents, AMarkerRefreshPlaysAtOnceAndRedrawsTheMapOnlyForANewWord) {
    test::act_facade_t facade;
    // make_upd_marker takes no order list but plays on this stage at once, so the stage is set
    // before the first refresh.
    battle.stage = &facade;
    battle.sight = {1, true};
    // The scope and the floor map's redraw, as the orders asked the stage for them.
    const auto played = [&facade] {
        std::vector<std::string> names;
        for (const std::string& call : facade.calls) {
            if (call == "show_scope" || call == "set_marker_mode" || call == "reveal_floor") {
                names.push_back(call);
            }
        }
        // Emptied after each reading, so that an expectation covers just the refresh before it.
        facade.calls.clear();
        return names;
    };
    // In a passage the first refresh opens the player's scope; the marker word is still the one the floor keeps.
    make_upd_marker(*player);
    EXPECT_TRUE(facade.drain());
    EXPECT_THAT(played(), ElementsAre("show_scope"));
    battle.marker_word = 5;
    battle.combined_changes = true;
    make_upd_marker(*player);
    EXPECT_TRUE(facade.drain());
    // The markers take the new combined word as their mode before the map is drawn again.
    EXPECT_THAT(played(), ElementsAre("set_marker_mode", "reveal_floor"));
    EXPECT_EQ(battle.stored_marker, 5);
    // The stored word is 5 by now, equal to the current one, and the scope of range 1 is still
    // open, so nothing is left to play.
    make_upd_marker(*player);
    EXPECT_TRUE(facade.drain());
    EXPECT_THAT(played(), IsEmpty());
}

TEST_F(CellEvents, LeavingARoomByItsEntranceIsRemembered) {
    battle.sight = {1, false};
    // Starts inside the room, so that step() takes (5, 3), cell 53, as the cell being left.
    test::turn_battle_fixture_t::move(*player, {5, 3});
    step(at(6, 3));
    EXPECT_EQ(logic::pc_of(*player).exit_cell, at(6, 3));
    test::turn_battle_fixture_t::move(*player, {5, 1});
    // The room is left again, but (7, 1) is not in the entrance list, so the remembered cell stays
    // 54.
    step(at(7, 1));
    EXPECT_EQ(logic::pc_of(*player).exit_cell, at(6, 3)) << "a passage that is no entrance";
}

TEST_F(CellEvents, RecentCellsAndEntrancesHaveTheirLimits) {
    std::deque<std::int32_t> cells;
    // New cells go to the front. After 9 the list is 9 8 7 6 5 4 3 2, as 1 has fallen out at the
    // limit of 8; the second 3 moves to the front and is not stored twice; -1 is ignored.
    for (const std::int32_t cell : {1, 2, 3, 4, 5, 6, 7, 8, 9, 3, -1}) {
        remember_cell(cells, cell, 8);
    }
    EXPECT_THAT(cells, ElementsAre(3, 9, 8, 7, 6, 5, 4, 2));

    // An npc that comes into the room by seven entrances in turn remembers the last five.
    battle.entrances = {{at(6, 0), at(6, 1), at(6, 2), at(6, 3), at(6, 4), at(6, 5), at(6, 6)}};
    const auto unit = enemy({7, 3});
    order_list_t orders;
    for (std::int32_t y = 0; y < 7; ++y) {
        // The step is given the entrance as the cell just left, so the unit must already be
        // inside. min() keeps the seventh pass at (5, 5) while its entrance is (6, 6).
        test::turn_battle_fixture_t::move(*unit, {5, std::min(y, 5)});
        npc_move_step_default(orders, *unit, at(6, y), false);
    }
    EXPECT_THAT(logic::ai_of(*unit).entrances, ElementsAre(at(6, 6), at(6, 5), at(6, 4), at(6, 3), at(6, 2)));
    EXPECT_LE(logic::ai_of(*unit).cells.size(), 8u);
}

TEST_F(CellEvents, Passive79IsAskedOnlyWhileItMatters) {
    const auto unit = enemy({3, 3});
    std::vector<bool> heard;
    const on_passive79_t record = [&](bool positive) { heard.push_back(positive); };
    EXPECT_FALSE(passive_79_check(*unit, logic::ai_of(*unit), record));
    // Until the state is 1 the check answers false and leaves the callback alone, which is why
    // heard ends with one entry. The negative answer then turns the state from 1 to -1.
    logic::ai_of(*unit).passive79_state = 1;
    EXPECT_TRUE(passive_79_check(*unit, logic::ai_of(*unit), record));
    EXPECT_THAT(heard, ElementsAre(false));
    EXPECT_EQ(logic::ai_of(*unit).passive79_state, -1);
}

TEST_F(CellEvents, ReachFindingsNeedANearEnemyThatReachesOnlyNow) {
    battle.sight = {1, true};
    battle.reach_options = {true, true};
    std::vector<std::int32_t> events;
    const auto far = enemy({15, 3});
    const auto near = enemy({11, 3});
    // The enemy reaches the player's area when it is next to its own.
    turn_hooks().reaches_area = [&](unit::unit_t& who, const math::rect_t& area) {
        return &who == near.get() && area.left == 10;
    };
    const auto reach_step = [&](std::int32_t cell) {
        const std::int32_t from = player->position().x + width * player->position().y;
        test::turn_battle_fixture_t::move(*player, {cell % width, cell / width});
        player_move_core(
            *player, cell, from, battle.sight_info(*player), [](bool) {},
            [&](bool first, bool second) {
                // Two separate tests, as one call could set both flags; the recorded number tells
                // which one it was.
                if (first) {
                    events.push_back(152);
                }
                if (second) {
                    events.push_back(153);
                }
            });
    };
    reach_step(at(9, 3));
    EXPECT_THAT(events, IsEmpty());
    reach_step(at(10, 3));
    EXPECT_THAT(events, ElementsAre(152));
    static_cast<void>(far);
}

} // namespace
} // namespace velmora::battle::turn
