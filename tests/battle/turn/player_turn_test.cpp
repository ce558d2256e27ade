/*
 * Plays the start of the player's turn on a small test battle and checks what it does to hit
 * points, TP and the emitted orders. Each test prepares the player, the battle and the store,
 * calls begin_player_turn, and compares the orders, turned into text by describe, with the state
 * left behind. Two counters carry over from call to call: player->general holds fractions of a hit
 * point, and battle.tp holds progress towards the next lost point of TP. The first start of a
 * fresh player moves neither, so tests that need an effect from a single call set had_turn first.
 */
#include "battle/act/context.h"
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/player_turn.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "store/records/status_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum : std::int32_t { hero = 0x100, fox };

class PlayerTurn : public testing::Test {
protected:
    // 10000 parts make one hit point, the scale behind the worked numbers in the tests.
    PlayerTurn() : PlayerTurn(10000) {}
    explicit PlayerTurn(std::int32_t whole_unit) {
        // The tables must be in the store before the player is made below, because find_unitinf
        // looks the hero up there. At level 1 a growth base of 50 gives the hero 50 maximum hit
        // points, on which the regeneration and starvation amounts depend.
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        // A TP gauge of 100, and the turn start's cells at their usual values.
        store.data.put_config({{3, std::int32_t{100}},
                               {4, std::int32_t{100}},
                               {26, 0.2f},
                               {70, 1.0f},
                               {107, 0.05},
                               {108, std::int32_t{20}},
                               {109, std::int32_t{10}},
                               {110, 0.0},
                               {111, std::int32_t{200}},
                               {112, std::int32_t{200}},
                               {113, 1.0},
                               {114, 0.5},
                               {115, whole_unit}});
        // The hooks outlive a single test, so they are cleared before connecting; clearing
        // afterwards would drop whatever had been connected.
        unit::unit_hooks() = {};
        connect_condition_advance();
        data::edit_pc_level_record().level = 1;
        player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 3}, 0, 1, {1, 2, 3, 4}, nullptr));
        battle.add(player);
    }
    // Runs before the members are destroyed, so the hooks are already empty when the player, the
    // battle and the store go, and the next test inherits none of them.
    ~PlayerTurn() override { unit::unit_hooks() = {}; }

    // Company raises the hunger tick from 20 to 30 a turn but leaves the player's own regeneration
    // as it is.
    void add_companion() {
        battle.add(unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {3, 3}, 0, 2, {5, 6, 7, 8}, nullptr),
            {1, false}, 0));
    }

    // Declared first so that it is built before the battle and the player and destroyed after
    // them.
    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
    std::shared_ptr<unit::player_unit_t> player;
};

// The state expected right after the given turn start. Turns count from 1, and a row is needed
// only where something is to be checked.
struct turn_row_t {
    int turn;
    std::int32_t hp;
    std::int32_t tp;
    std::vector<std::string> orders;
};

// Rows must be in ascending order of turn. The turns between two rows are played as well and must
// give no orders, so an effect that comes too early fails even though no row names its turn.
// Counting begins at 0 on each call, while the battle keeps its state.
void play_turns(test::turn_battle_fixture_t& battle, unit::player_unit_t& player, const std::vector<turn_row_t>& rows) {
    int turn = 0;
    for (const turn_row_t& row : rows) {
        std::vector<std::string> shown;
        while (turn < row.turn) {
            ++turn;
            shown = describe(begin_player_turn(battle));
            if (turn < row.turn) {
                // A failed ASSERT leaves only this function; the calling test goes on with its
                // next statement.
                ASSERT_THAT(shown, IsEmpty()) << "turn " << turn;
            }
        }
        EXPECT_EQ(shown, row.orders) << "turn " << row.turn;
        // The cast drops any fraction, so rows compare whole hit points.
        EXPECT_EQ(static_cast<std::int32_t>(player.hp()), row.hp) << "turn " << row.turn;
        EXPECT_EQ(unit::player_tp(), row.tp) << "turn " << row.turn;
    }
}

// The fraction left over is kept: turns 2 to 4 add up to 14925, which gives one hit point and
// leaves 4925. Turn 6 then reaches 14875, and so on every second turn.
TEST_F(PlayerTurn, AWoundedPlayerRegeneratesAndGrowsHungryAlone) {
    ASSERT_DOUBLE_EQ(player->max_hp(), 50);
    player->set_hp(20, false);
    unit::player_set_tp(50);
    // (200 - level 1 x 1.0) x 0.5 x 50 = 4975 ten-thousandths of a hit point each turn after the first; the satiety
    // clock gains 20 a turn and takes a point of TP at 200, on the tenth tick.
    play_turns(battle, *player,
               {{1, 20, 50, {}},
                {4, 21, 50, {"change_hp 20->21"}},
                {6, 22, 50, {"change_hp 21->22"}},
                {8, 23, 50, {"change_hp 22->23"}},
                {10, 24, 50, {"change_hp 23->24"}},
                {11, 24, 49, {"change_tp 49"}},
                {12, 25, 49, {"change_hp 24->25"}}});
    // The counter went back to 0 when TP fell on turn 11, and turn 12 added 20.
    EXPECT_EQ(battle.tp, 20);
}

TEST_F(PlayerTurn, ACompanionMakesThePlayerHungrierAndTheCounterStartsAgainAtItsThreshold) {
    add_companion();
    player->set_hp(30, false);
    unit::player_set_tp(22);
    // 20 + 10 for the company: 210 on the seventh tick, and nothing beyond 200 is carried, so the next point goes
    // seven ticks later again. Regeneration is the player's own.
    play_turns(battle, *player,
               {{4, 31, 22, {"change_hp 30->31"}},
                {6, 32, 22, {"change_hp 31->32"}},
                {8, 33, 21, {"change_tp 21", "change_hp 32->33"}},
                {10, 34, 21, {"change_hp 33->34"}},
                {12, 35, 21, {"change_hp 34->35"}},
                {14, 36, 21, {"change_hp 35->36"}},
                {15, 36, 20, {"change_tp 20", "speak"}}});
}

// Turn 1 costs nothing, so turns 2 to 5 make the first -10000, exactly one hit point with no
// remainder.
TEST_F(PlayerTurn, AStarvingPlayerLosesAHitPointEveryFourthTurnAndDoesNotRegenerate) {
    player->set_hp(20, false);
    unit::player_set_tp(0);
    // 0.05 x 50 x -1000 x 1.0 = -2500 ten-thousandths a turn.
    play_turns(battle, *player,
               {{5, 19, 0, {"change_hp 20->19", "pop -1"}},
                {9, 18, 0, {"change_hp 19->18", "pop -1"}},
                {13, 17, 0, {"change_hp 18->17", "pop -1"}}});
    // With TP already at 0 the hunger counter does not build up.
    EXPECT_EQ(battle.tp, 0);
}

// Remainders carry below zero too: turn 3 stands at -15000, takes one hit point and keeps -5000;
// turn 4 reaches -12500 and turn 5 exactly -10000. Turn 6 only gets to -7500, so the next loss
// waits for turn 7.
TEST_F(PlayerTurn, OnTheDrainingFloorTheStarvingPlayerLosesThreeTimesAsFast) {
    battle.drain = true;
    player->set_hp(20, false);
    unit::player_set_tp(0);
    // Factor 3: -7500 a turn; no regeneration on this floor.
    play_turns(battle, *player,
               {{3, 19, 0, {"change_hp 20->19", "pop -1"}},
                {4, 18, 0, {"change_hp 19->18", "pop -1"}},
                {5, 17, 0, {"change_hp 18->17", "pop -1"}},
                {7, 16, 0, {"change_hp 17->16", "pop -1"}}});
}

TEST_F(PlayerTurn, HungerVoices) {
    struct case_t {
        std::int32_t tp;
        std::vector<std::string> orders;
        std::vector<std::int32_t> support_events;
    };
    // The voice comes when TP arrives at 20, 10 or 0, not at 14 in between. Only the arrival at 20
    // also raises a support event.
    const std::vector<case_t> cases{
        {21, {"change_tp 20", "speak"}, {147}},
        {11, {"change_tp 10", "speak"}, {}},
        {1, {"change_tp 0", "speak"}, {}},
        {15, {"change_tp 14"}, {}},
        // TP kept above the gauge of 100 is read as a full gauge; the store keeps a fresh full gauge as the largest
        // int.
        {130, {"change_tp 99"}, {}},
        {data::full_gauge, {"change_tp 99"}, {}},
    };
    for (const case_t& test : cases) {
        std::vector<std::int32_t> events;
        turn_hooks().support_event = [&](unit::unit_t&, std::int32_t event) { events.push_back(event); };
        unit::player_set_tp(test.tp);
        // The cases share one player, so its state is set afresh each time. With general at 0 a
        // single start cannot reach a whole hit point, which keeps change_hp out of the expected
        // orders.
        player->set_hp(50, false);
        player->general = 0;
        // Must equal the current TP: a remembered value below it would count as a rise, clear the
        // counter and skip the tick under test.
        data::dung2_record().remembered_tp = test.tp;
        logic::controller_of(*player).had_turn = true;
        // 190 + 20 = 210 passes the threshold of 200, so one start takes exactly one point.
        battle.tp = 190;
        const order_list_t orders = begin_player_turn(battle);
        EXPECT_EQ(describe(orders), test.orders) << test.tp;
        EXPECT_EQ(events, test.support_events) << test.tp;
    }
}

TEST_F(PlayerTurn, RegenerationNeverLiftsAFullPlayerAboveItsMaximum) {
    logic::controller_of(*player).had_turn = true;
    player->set_hp(50, false);
    unit::player_set_tp(50);
    // 9000 + 4975 = 13975 is worth a whole hit point, so the order is still issued, but its target
    // is held at the maximum.
    player->general = 9000;
    const order_list_t orders = begin_player_turn(battle);
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 50->50"));
    EXPECT_DOUBLE_EQ(player->hp(), 50);
}

TEST_F(PlayerTurn, TableValuesBeyondTheIntRangeSaturate) {
    // A TP factor of NaN counts as a factor; the product saturates, so the minimum of the difficulty holds.
    battle.tp_factor = std::numeric_limits<float>::quiet_NaN();
    // The tick gains at least this much, so an empty counter reaches the threshold of 200 in one
    // start.
    battle.min_tp = 200;
    logic::controller_of(*player).had_turn = true;
    player->set_hp(20, false);
    unit::player_set_tp(50);
    data::dung2_record().remembered_tp = 50;
    EXPECT_THAT(describe(begin_player_turn(battle)), ElementsAre("change_tp 49"));
    // Now the minimum cannot help, and the huge factor alone has to fill the counter. The two
    // starts bring general to 9950, just short of a hit point, so no change_hp appears.
    battle.tp_factor = 1e30f;
    battle.min_tp = 0;
    EXPECT_THAT(describe(begin_player_turn(battle)), ElementsAre("change_tp 48"));
    EXPECT_EQ(battle.tp, 0);
}

// The cell has to be chosen through the constructor, since the base fixture writes the config
// while it is being built.
class PlayerTurnWithoutWholeUnit : public PlayerTurn {
protected:
    PlayerTurnWithoutWholeUnit() : PlayerTurn(0) {}
};

TEST_F(PlayerTurnWithoutWholeUnit, AWholeUnitCellBelowOneCountsInTenThousandths) {
    logic::controller_of(*player).had_turn = true;
    player->set_hp(20, false);
    unit::player_set_tp(50);
    data::dung2_record().remembered_tp = 50;
    player->general = 6000;
    EXPECT_THAT(describe(begin_player_turn(battle)), ElementsAre("change_hp 20->21"));
    // With the cell at 0 the scale is still 10000: 6000 + 4975 = 10975 gives one hit point and
    // leaves 975.
    EXPECT_EQ(player->general, 975);
}

TEST_F(PlayerTurn, ATurnStartPlaysOnTheStage) {
    test::act_facade_t facade;
    battle.stage = &facade;
    logic::controller_of(*player).had_turn = true;
    player->set_hp(20, false);
    unit::player_set_tp(0);
    data::dung2_record().remembered_tp = 0;
    // Starvation adds -2500, making exactly -10000, so this one start takes a hit point and shows
    // the pop.
    player->general = -7500;
    const order_list_t orders = begin_player_turn(battle);
    act::run_orders(facade, orders);
    EXPECT_TRUE(facade.drain());
    std::vector<std::string> shown;
    for (const std::string& line : facade.shown) {
        // Cuts off everything from " @" on; a line without it is kept whole, since find then
        // returns npos.
        shown.push_back(line.substr(0, line.find(" @")));
    }
    const std::string id = std::to_string(player->id());
    EXPECT_THAT(shown,
                ElementsAre("update_player_hp 19/50", "footer_hp " + id + " 19/50 0", "pop_number " + id + " -1 loss"));
}

TEST_F(PlayerTurn, RisingTPClearsTheCounterAndSkipsTheTick) {
    player->set_hp(20, false);
    logic::controller_of(*player).had_turn = true;
    data::dung2_record().remembered_tp = 10;
    unit::player_set_tp(30);
    // A tick of 20 would pass the threshold and cost a point of TP. The rise from 10 to 30 clears
    // the counter instead, while regeneration goes on as usual.
    battle.tp = 190;
    static_cast<void>(begin_player_turn(battle));
    EXPECT_EQ(battle.tp, 0);
    EXPECT_EQ(unit::player_tp(), 30);
    EXPECT_EQ(data::dung2_record().remembered_tp, 30);
    EXPECT_EQ(player->general, 4975);
}

TEST_F(PlayerTurn, GentleDifficultyTakesAtMostOneHitPointAndKeepsThePlayerAlive) {
    battle.flags = difficulty_bit::gentle_damage | difficulty_bit::keep_alive;
    logic::controller_of(*player).had_turn = true;
    player->set_hp(1, false);
    unit::player_set_tp(0);
    data::dung2_record().remembered_tp = 0;
    // -47500 - 2500 = -50000, five whole hit points. As the hit points do not change in the end,
    // there is a pop but no change_hp.
    player->general = -47500;
    const order_list_t orders = begin_player_turn(battle);
    // -5 whole hit points become one pop of -1; keep-alive leaves the player at 1.
    EXPECT_THAT(describe(orders), ElementsAre("pop -1"));
    EXPECT_DOUBLE_EQ(player->hp(), 1);
}

TEST_F(PlayerTurn, NoTurnHealUnderPassive82OrTheSacrifice) {
    logic::controller_of(*player).had_turn = true;
    player->set_hp(20, false);
    unit::player_set_tp(50);
    battle.floor_state.sacrifice = 1;
    // Already worth more than two hit points before this turn's gain, so the empty order list
    // shows that the stored healing is held back too.
    player->general = 25025;
    EXPECT_THAT(describe(begin_player_turn(battle)), IsEmpty());
    EXPECT_DOUBLE_EQ(player->hp(), 20);
}

TEST_F(PlayerTurn, TheSacrificeSwitchesOnAtTheNextPlayerTurnStart) {
    logic::controller_of(*player).had_turn = true;
    // -1 is the waiting state; the turn start turns it into 1 and mirrors that in script value 25.
    battle.floor_state.sacrifice = -1;
    battle.tp = 150;
    player->set_hp(20, false);
    unit::player_set_tp(50);
    static_cast<void>(begin_player_turn(battle));
    EXPECT_EQ(battle.floor_state.sacrifice, 1);
    EXPECT_EQ(data::ivalue_at(25), 1);
    EXPECT_EQ(battle.tp, 0);
    // No regeneration is gained on the start that switches the sacrifice on.
    EXPECT_EQ(player->general, 0);
}

TEST_F(PlayerTurn, AFinishedBattleAndASkippedTurnGetNothing) {
    logic::controller_of(*player).had_turn = true;
    player->set_hp(20, false);
    player->general = 9999;
    // Any decided result would do here; the battle has to be undecided again before the skipped
    // turn can be tested on its own.
    data::edit_result_table().result = 1;
    EXPECT_THAT(begin_player_turn(battle), IsEmpty());
    EXPECT_TRUE(battle.fresh);
    data::edit_result_table().result = data::result_record_t::undecided;
    logic::controller_of(*player).passive28_state = 1;
    // Read after the first call, so the comparison covers the skipped start alone.
    const std::uint32_t effects = battle.effect_serial;
    EXPECT_THAT(begin_player_turn(battle), IsEmpty());
    EXPECT_EQ(player->general, 9999);
    EXPECT_EQ(battle.effect_serial, effects);
    // Without passive 28 the skip word is not cleared here; the condition advance does that.
    EXPECT_EQ(logic::controller_of(*player).passive28_state, 1);
}

TEST_F(PlayerTurn, EveryTurnStartCountsTheDisplaySerialAndThePlayersTurns) {
    static_cast<void>(begin_player_turn(battle));
    static_cast<void>(begin_player_turn(battle));
    // The display serial ends one above the number of starts, unlike the turn and effect counts,
    // which equal it.
    EXPECT_EQ(battle.serial, 3u);
    EXPECT_EQ(battle.floor_state.player_turns, 2);
    EXPECT_EQ(data::ivalue_at(32), 2);
    EXPECT_EQ(battle.effect_serial, 2u);
}

} // namespace
} // namespace velmora::battle::turn
