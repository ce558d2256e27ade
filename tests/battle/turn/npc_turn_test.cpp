/*
 * Checks what npcs do as their turn starts: hiding, rising a level, losing turns of their
 * conditions, taking poison damage and regenerating. A test places units in the battle fixture,
 * gives them conditions through give(), and calls one rule or a whole turn start; the outcome is
 * read from the unit and from the order list. Much of the wiring lives in global hooks: the
 * constructor connects the common part, and some tests connect more. Damage gathered at a turn
 * start takes effect only once it is settled, which the poison tests do through the death check
 * hook or the phase services.
 */
#include "battle/ai/defeat_rules.h"
#include "battle/logic/controller.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/system/wiring_last.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/npc_turn_start.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/suborder_makers.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;

enum : std::int32_t { imp = 0x100, hero, fox, herb = 0x06000001 };
// The same number names a condition and the passive record behind it, which is how give() finds
// the records of lurking and timid.
constexpr gameid::CONDITION_ID lurking = 0x24000020;
constexpr gameid::CONDITION_ID timid = 0x24000021;
constexpr gameid::CONDITION_ID watchful = 0x24000022;
constexpr gameid::CONDITION_ID level_up = 0x2400002d;
constexpr gameid::CONDITION_ID level_block = 0x24000038;

class NpcTurn : public testing::Test {
protected:
    NpcTurn() {
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = herb, .kind = info::unit_kind_t::consumable}});
        info::conditioninf_t watch{.id = watchful};
        watch.flags.set(info::condition_flag_t::forbids_hiding);
        store.data.put_table(
            info::condition_table,
            {{.id = hidden_condition}, {.id = lurking}, {.id = timid}, watch, {.id = level_up}, {.id = level_block}});
        // Kind 84 is the hiding passive and its first value the chance: 1.0 hides wherever the
        // place allows it, while the record without values has chance 0.
        info::passiveinf_t sure{.id = lurking, .serial = 1, .kind = 84};
        sure.values = {1.0f, 0, 0};
        info::passiveinf_t never{.id = timid, .serial = 1, .kind = 84};
        store.data.put_table(info::passive_table, {sure, never});
        // 112, 114 and 115 feed the companion's regeneration: 200 and 0.5 go into the gain of a
        // turn, and 10000 is what makes a whole hit point.
        store.data.put_config({{112, std::int32_t{200}}, {113, 1.0}, {114, 0.5}, {115, std::int32_t{10000}}});
        unit::unit_hooks() = {};
        connect_condition_advance();
        // A condition that a rule adds through this hook goes straight into the unit's list,
        // without a passive record, so has_condition() sees it at once.
        turn_hooks().add_timed_condition = [](unit::unit_t& unit, gameid::CONDITION_ID id, double turns) {
            unit.conditions_for_update().push_back({0, {id, 0, nullptr}, info::find_conditioninf(id), turns});
        };
        // A room from (2, 2) to (8, 8) with its one entrance at (8, 5).
        battle.rooms = {{2, 2, 8, 8}};
        battle.entrances = {{8 + 5 * 16}};
    }
    ~NpcTurn() override { unit::unit_hooks() = {}; }

    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, gameid::CONDITION_ID passive_condition,
                                              std::uint32_t type = 0x100) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(imp), at, 2, type, {1, 2, 3, 4}, nullptr),
            true, 1);
        // 0 asks for an enemy without a condition.
        if (passive_condition != 0) {
            give(*unit, passive_condition);
        }
        battle.add(unit);
        return unit;
    }

    static void give(unit::unit_t& unit, gameid::CONDITION_ID id, double turns = 10) {
        const info::passiveinf_t* record = nullptr;
        // The last record under the id wins. Without one the entry carries kind 0 and a null
        // passive, as happens for level_up.
        for (const info::passiveinf_t& candidate : info::passive_table.equal_range(id)) {
            record = &candidate;
        }
        // Nothing looks for an entry already there, so giving an id twice leaves two entries.
        unit.conditions_for_update().push_back(
            {record != nullptr ? record->kind : 0, {id, 1, record}, info::find_conditioninf(id), turns});
    }

    std::shared_ptr<unit::player_unit_t> add_player(math::point_t at) {
        auto player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), at, 0, 1, {1, 2, 3, 4}, nullptr));
        battle.add(player);
        return player;
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    // Unit ids are made from this number; the test about a reused id sets it back on purpose.
    std::int32_t serial = 1;
};

TEST_F(NpcTurn, WhoHidesByPassive84) {
    struct case_t {
        const char* name;
        math::point_t at;
        gameid::CONDITION_ID passive;
        bool hides;
        std::vector<gameid::CONDITION_ID> extra{};
        std::vector<std::int32_t> entrances{8 + 5 * 16};
    };
    // (7, 6) is one step off the entrance (8, 5) in both directions and counts as next to it,
    // while (6, 5) is two columns off and does not. The grid's last cell is 255, so 16 * 16 is the
    // first number beyond it.
    const std::vector<case_t> cases{
        {"sure in a room", {4, 4}, lurking, true},
        {"chance 0", {4, 4}, timid, false},
        {"outside every room", {12, 12}, lurking, false},
        {"next to the entrance", {7, 6}, lurking, false},
        {"on the entrance's row, two cells off", {6, 5}, lurking, true},
        // Cells beyond the grid name no place at all: never next to anyone.
        {"entrances off the grid", {2, 2}, lurking, true, {}, {-1, 16 * 16, std::numeric_limits<std::int32_t>::min()}},
        {"a condition that forbids it", {4, 4}, lurking, false, {watchful}},
    };
    for (const case_t& test : cases) {
        // The rows share one battle, so each puts its own entrances in place before its unit is
        // asked.
        battle.entrances = {test.entrances};
        const auto unit = enemy(test.at, test.passive);
        for (const gameid::CONDITION_ID id : test.extra) {
            give(*unit, id);
        }
        order_list_t orders;
        unit_ptr partner;
        EXPECT_EQ(enemy_hides(*unit, orders, partner), test.hides) << test.name;
        // The answer and the unit have to agree: a unit that hides carries hidden_condition
        // afterwards.
        EXPECT_EQ(unit->has_condition(hidden_condition), test.hides) << test.name;
    }
}

TEST_F(NpcTurn, NoOneHidesInSightOrOnAnObject) {
    const auto player = add_player({3, 3});
    const auto seen = enemy({5, 5}, lurking);
    battle.seen = {player->id()};
    order_list_t orders;
    unit_ptr partner;
    EXPECT_FALSE(enemy_hides(*seen, orders, partner));
    // The sight is taken back before the item is laid on the enemy's own cell, so the second
    // refusal comes from the item alone.
    battle.seen.clear();
    battle.objects.push_back(unit::make_litem(nullptr, unit::unit_id_for_serial(serial++), info::find_unitinf(herb),
                                              {5, 5}, {.id = herb, .stack = 1}));
    EXPECT_FALSE(enemy_hides(*seen, orders, partner));
}

TEST_F(NpcTurn, AHiddenEnemyStaysHiddenUntilSomeoneTouchesIt) {
    const auto player = add_player({2, 2});
    const auto unit = enemy({5, 5}, lurking);
    // Given by hand, so the test starts from a hidden enemy whatever the rule that hides it would
    // decide.
    give(*unit, hidden_condition);
    order_list_t orders;
    unit_ptr partner;
    EXPECT_TRUE(enemy_hides(*unit, orders, partner));
    // The player now covers cell (4, 6), diagonal to the enemy at (5, 5); from (2, 2) two cells
    // lay between them. The touch makes the call answer false and take the condition away.
    player->rect = {4, 6, 5, 7};
    EXPECT_FALSE(enemy_hides(*unit, orders, partner));
    EXPECT_FALSE(unit->has_condition(hidden_condition));
}

TEST_F(NpcTurn, AreasTouchWithinOneCell) {
    // Areas are left, top, right, bottom with the far edges outside, so {4, 4, 5, 5} is the single
    // cell (4, 4). Meeting corners count, as in the first pair; in the third, one area ends at x =
    // 5 and the other begins at 6, which is too far.
    EXPECT_TRUE(areas_touch({4, 4, 5, 5}, {5, 5, 6, 6}));
    EXPECT_TRUE(areas_touch({4, 4, 5, 5}, {4, 4, 5, 5}));
    EXPECT_FALSE(areas_touch({4, 4, 5, 5}, {6, 4, 7, 5}));
    // An area two cells wide touches by its far corner: (2, 2) ends the one and begins the other.
    EXPECT_TRUE(areas_touch({0, 0, 2, 2}, {2, 2, 3, 3}));
}

TEST_F(NpcTurn, WhileTimeStandsStillAnEnemyOnlyAnnouncesItsTurn) {
    battle.floor_state.time_stop = 3;
    const auto unit = enemy({4, 4}, lurking);
    // This is lurking a second time, now with 2 turns. It is the last entry, so back() below shows
    // whether its turns ran down.
    give(*unit, 0x24000020, 2);
    unit->general = 30000;
    order_list_t orders;
    unit_ptr partner;
    // In the room and with a sure passive the enemy could hide. That it does not, and that the 2
    // turns stay, shows that the start goes no further than the announcement.
    enemy_turn_start(*unit, orders, partner, 1);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_NE(dynamic_cast<const act::on_enemy_t*>(orders[0].get()), nullptr);
    EXPECT_FALSE(unit->has_condition(hidden_condition));
    EXPECT_DOUBLE_EQ(unit->conditions().back().remaining, 2);
    EXPECT_DOUBLE_EQ(unit->hp(), 40);
}

TEST_F(NpcTurn, AKeyEnemyLevelsUpOnceAndADeadOneNever) {
    store.data.put_document(u"btText", R"json({"1": {"256": "Imp"}, "2": {"22": ["<unit> grew to <str>!"]}})json");
    const auto unit = enemy({4, 4}, 0, 0x300);
    give(*unit, level_up);
    std::vector<std::int32_t> changes;
    // The hook notes the change it is asked for and answers with a ready text and level, so the
    // order can be checked without the real growth rules.
    turn_hooks().level_effect = [&](unit::unit_t&, std::int32_t change) {
        changes.push_back(change);
        return turn_hooks_t::level_change_t{u" Lv 2", 2, true};
    };
    order_list_t orders;
    unit_ptr partner;
    make_change_lv_orders(*unit, orders, partner);
    EXPECT_THAT(changes, ElementsAre(1));
    ASSERT_FALSE(orders.empty());
    const auto* level = dynamic_cast<const act::change_lv_t*>(orders[0].get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gained, 1);
    // The line has a space before <str> and the level text brings its own, hence the two in a row.
    EXPECT_EQ(level->line, u"[ff8000]Imp[] grew to  Lv 2!") << "the level text takes the line's place for it";
    EXPECT_EQ(level->follow_unit, 0u) << "no player on the floor";
    EXPECT_TRUE(level->gated);
    // Using the condition up is what keeps the enemy from rising again at its next turn.
    EXPECT_FALSE(unit->has_condition(level_up));
    ASSERT_EQ(battle.watched.size(), 1u);

    const auto blocked = enemy({5, 5}, 0, 0x300);
    give(*blocked, level_up);
    // The block holds the rise back without using it up: level_up is still on the unit afterwards.
    give(*blocked, level_block);
    orders.clear();
    make_change_lv_orders(*blocked, orders, partner);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(blocked->has_condition(level_up));

    // An enemy that its death check kills at its turn start does not rise afterwards.
    const auto doomed = enemy({6, 6}, 0, 0x300);
    give(*doomed, level_up);
    // The hook kills the unit and answers true, and the level-up that the unit carries must then
    // not be reached.
    turn_hooks().enemy_death_check = [](order_list_t&, unit::unit_t& dying, turn_hp_t&, unit_ptr&) {
        dying.set_hp(0, false);
        return true;
    };
    orders.clear();
    // The list still holds the 1 from the first enemy and has to be emptied before it can prove
    // that no change was asked for.
    changes.clear();
    enemy_turn_start(*doomed, orders, partner, 1);
    EXPECT_TRUE(changes.empty());
}

// Connected as the game connects it, the level-up condition raises the enemy by one level at its turn start.
TEST_F(NpcTurn, ALevelUpConditionRaisesTheEnemysLevel) {
    // These calls put the real rules where the test above had a prepared answer. level_effect is
    // emptied at the end, because the hook outlives the test.
    connect_turn_start_rules();
    connect_last_hooks();
    const auto unit = enemy({4, 4}, 0, 0x300);
    // Comparing with the level before keeps the check free of what level a fresh enemy has.
    const std::int32_t before = unit->level();
    give(*unit, level_up);
    order_list_t orders;
    unit_ptr partner;
    make_change_lv_orders(*unit, orders, partner);
    EXPECT_EQ(unit->level(), before + 1);
    ASSERT_FALSE(orders.empty());
    const auto* level = dynamic_cast<const act::change_lv_t*>(orders[0].get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, before + 1);
    EXPECT_FALSE(unit->has_condition(level_up));
    turn_hooks().level_effect = {};
}

TEST_F(NpcTurn, ConditionsRunDownAndPoisonHurtsTurnByTurn) {
    store.data.put_document(u"btText", R"json({"2": {"45": ["awake"], "14": ["hurt <num>"]}})json");
    // The reset makes the lines come from the document just stored, and the one at the end keeps
    // them from lingering for later tests.
    reset_bt_text();
    // Poison of 3 hit points a turn with 3 turns left, and a sleep without a passive record, which the first advance
    // drops: its line shows, with the refreshed marks.
    info::passiveinf_t venom{.id = 0x24000023, .serial = 1, .kind = 22};
    venom.params.words = {0x24000023, 0, 0, 0};
    // The second value is the change of hit points in a turn, negative for damage.
    venom.values = {0, -3, 0};
    store.data.put_table(info::passive_table, {venom});
    store.data.put_table(info::condition_table, {{.id = 0x24000023}, {.id = 0x24000008}});
    turn_hooks().enemy_death_check = [](order_list_t& orders, unit::unit_t& unit, turn_hp_t& record,
                                        unit_ptr& partner) {
        // Settling only when there is a figure or a pop-up keeps a turn without damage free of
        // change_hp orders, as in the fourth turn.
        return (record.hp_delta != 0 || !record.pops.empty()) && settle_turn_hp(orders, unit, record, partner);
    };
    const auto unit = enemy({4, 4}, 0);
    give(*unit, 0x24000023, 3);
    give(*unit, 0x24000008, 1);
    struct turn_t {
        std::vector<std::string> orders;
        double hp;
    };
    // Three hurts take 40 to 31. The first list opens with the turn's announcement; then come the
    // waking line and the refreshed marks, the poison's line, the change and its pop-up.
    const std::vector<turn_t> turns{
        {{"other", "log", "other", "log", "change_hp 40->37", "pop -3"}, 37},
        {{"other", "log", "change_hp 37->34", "pop -3"}, 34},
        {{"other", "log", "change_hp 34->31", "pop -3"}, 31},
        // The poison runs out at the fourth advance: no line of its own, the marks refreshed, no damage.
        {{"other", "other"}, 31},
    };
    for (std::size_t i = 0; i < turns.size(); ++i) {
        // The order list is new for each turn, while the unit carries its hit points and remaining
        // turns on to the next.
        order_list_t orders;
        unit_ptr partner;
        enemy_turn_start(*unit, orders, partner, 1);
        EXPECT_EQ(describe(orders), turns[i].orders) << "turn " << i + 1;
        EXPECT_DOUBLE_EQ(unit->hp(), turns[i].hp) << "turn " << i + 1;
    }
    reset_bt_text();
}

TEST_F(NpcTurn, TheNpcPhaseGathersAndSettlesTurnHitPointsThroughTheseRules) {
    info::passiveinf_t venom{.id = 0x24000023, .serial = 1, .kind = 22};
    venom.params.words = {0x24000023, 0, 0, 0};
    venom.values = {0, -3, 0};
    store.data.put_table(info::passive_table, {venom});
    store.data.put_table(info::condition_table, {{.id = 0x24000023}});
    connect_turn_start_rules();
    const auto unit = enemy({4, 4}, 0);
    give(*unit, 0x24000023, 3);
    order_list_t orders;
    const turn_hp_view_t view = npc_phase_services().turn_result_orders(orders, *unit, nullptr, 2, 2, false);
    EXPECT_EQ(view.hp_delta, 0) << "mask 2 asks the floor objects only";
    // -1 has all bits set and so takes in the poison too. Gathering changes no hit points yet: the
    // change_hp order below still starts from 40.
    const turn_hp_view_t hurt = npc_phase_services().turn_result_orders(orders, *unit, nullptr, 2, -1, false);
    EXPECT_EQ(hurt.hp_delta, -3);
    EXPECT_TRUE(hurt.has_pops);
    // false means that the unit lived through it. The view holds only the figure and whether there
    // are pop-ups; the pop-up itself comes from the record kept since the gathering.
    EXPECT_FALSE(phase_service_hooks().settle_turn_hp(orders, *unit, hurt));
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 40->37", "pop -3"));
    // These four are global and the fixture does not empty them, so the test clears them after
    // connecting the rules.
    npc_phase_services() = {};
    phase_service_hooks() = {};
    ai::defeat_hooks() = {};
    suborder_makers() = {};
}

// A record gathered for a unit that leaves before its death check goes with it: the next unit that comes with the same
// id settles its own figure, not the pop-ups of the one that left.
TEST_F(NpcTurn, ARecordGatheredForAUnitThatLeftIsNotSettledForTheNextWithItsId) {
    info::passiveinf_t venom{.id = 0x24000023, .serial = 1, .kind = 22};
    venom.params.words = {0x24000023, 0, 0, 0};
    venom.values = {0, -3, 0};
    store.data.put_table(info::passive_table, {venom});
    store.data.put_table(info::condition_table, {{.id = 0x24000023}});
    connect_turn_start_rules();
    // Kept so that the second unit can be made from the same serial and thus gets the same id.
    const std::int32_t first_serial = serial;
    order_list_t orders;
    gameid::UNIT_ID id{};
    {
        const auto gone = enemy({4, 4}, 0);
        give(*gone, 0x24000023, 3);
        id = gone->id();
        const turn_hp_view_t hurt = npc_phase_services().turn_result_orders(orders, *gone, nullptr, 2, -1, false);
        ASSERT_TRUE(hurt.has_pops);
        // The map gives up its pointer here and gone ends with the block, so the unit is destroyed
        // before its successor is made.
        battle.unit_map.erase(id);
    }
    serial = first_serial;
    const auto next = enemy({6, 6}, 0);
    ASSERT_EQ(next->id(), id);
    orders.clear();
    // Only the -2 passed in counts: 40 goes to 38 without a pop-up, although the unit before had
    // gathered -3 with one.
    EXPECT_FALSE(phase_service_hooks().settle_turn_hp(orders, *next, {.hp_delta = -2}));
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 40->38"));
    npc_phase_services() = {};
    phase_service_hooks() = {};
    ai::defeat_hooks() = {};
    suborder_makers() = {};
}

TEST_F(NpcTurn, ACompanionRegeneratesOnlyWhileThePartyHasTP) {
    const auto companion = unit::make_valet_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {3, 3}, 0, 2, {5, 6, 7, 8}, nullptr),
        {1, false}, 0);
    battle.add(companion);
    // Half of the 40 hit points are missing, which leaves room to regenerate.
    companion->set_hp(20, false);
    logic::ai_of(*companion).had_turn = true;
    unit::player_set_tp(0);
    order_list_t orders;
    unit_ptr partner;
    valet_turn_start(*companion, orders, partner, 1, true);
    // Without TP the start adds nothing to general, which stores the fractions of a hit point.
    EXPECT_EQ(companion->general, 0);
    unit::player_set_tp(5);
    // (200 - 1) x 0.5 x 40 = 3980 ten-thousandths a turn: the third turn brings a whole hit point.
    for (int turn = 0; turn < 3; ++turn) {
        // general runs 3980, 7960, 11940. Passing 10000 pays out one hit point and keeps the
        // remaining 1940.
        valet_turn_start(*companion, orders, partner, 1, true);
    }
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 20->21"));
    EXPECT_EQ(companion->general, 1940);
}

} // namespace
} // namespace velmora::battle::turn
