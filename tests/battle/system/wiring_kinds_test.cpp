/*
 * Checks the battle's answers to strikes, npc thinking, items and companions once the kinds are
 * connected as at start-up. The base fixture needs no running system: it resolves strikes on a
 * drawn floor, with units made without one, and strike_row lends the resolver a scene for the
 * length of one use. Derived fixtures make a system with a built room, then add a player, worn
 * equipment or the floor services. The hook tables are global, so they are cleared before
 * connecting and again at the end, and a test that sets further ones clears those itself. Results
 * are read from the units, the store and the orders made.
 */
#include "battle/system/wiring_kinds.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/growth.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/placement.h"
#include "battle/kinds/companion_joining.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/attack.h"
#include "battle/logic/controller.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/area.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/reaction.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/unit_scene.h"
#include "battle/support/act_facade.h"
#include "battle/support/floor_picture.h"
#include "battle/system/io_hooks.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/system/wiring_npc_phase.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/player_turn.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/items/text.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

// Values follow one another, and the texts rely on them: fox is 256 and slime 257, sword 553648640
// and shield 553648641, all keys of the btText document below. An enumerator inserted in the
// middle would shift the names.
enum : std::int32_t { hero = 0x100 - 1, fox = 0x100, slime, sword = 0x21000200, shield };
constexpr gameid::SKILL_ID strike = 0x10000101;
constexpr gameid::SKILL_ID lash = 0x10000301;
constexpr gameid::SKILL_ID spit = 0x10000302;
/// Three cells to the right of the user, whichever way it faces.
constexpr std::int32_t row_right = 103;
constexpr std::uint32_t enemy_type = 0x300;

// Yields skills that differ in nothing but their id, so a test can tell which one was used without
// the damage changing.
info::skillinf_t attack_skill(gameid::SKILL_ID id) {
    info::skillinf_t skill{
        .id = id, .range_id = row_right, .kind = 2, .scale = 1, .ratio = 1, .element = info::skillinf_t::no_element};
    skill.params[0] = info::attack_flag::physical;
    // For foes.
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
    return skill;
}

// Callers keep the result in a static, because give stores its address in the unit's conditions.
info::passiveinf_t passive(gameid::CONDITION_ID id, std::int32_t kind, std::array<std::int32_t, 4> params,
                           std::array<float, 3> values = {}) {
    info::passiveinf_t record{.id = id, .kind = kind};
    record.params.words = params;
    record.values = values;
    return record;
}

/// A companion and a slime in an open room, the slime on the companion's row, with the battle's answers to the
/// attack, the kinds and resolution connected as at start-up.
class KindLinks : public testing::Test {
protected:
    // Tables and documents come first, then the hooks are cleared, and the connect calls follow,
    // since clearing later would undo them.
    KindLinks() {
        // The three units share their growth values. At the level used here they give 100 hit
        // points, attack 10 and defence 8, which the damage of 6 in the tests rests on.
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = sword, .appearance_id = 0x21000020, .kind = info::unit_kind_t::weapon, .size = 1},
             {.id = shield, .appearance_id = 0x21000030, .kind = info::unit_kind_t::protector, .size = 1}});
        store.data.put_table(info::skill_table, {attack_skill(strike), attack_skill(lash), attack_skill(spit)});
        // Entry 103 is row_right. Its numbers are pairs of x and y offsets, (1, 0), (2, 0) and (3,
        // 0), so a user at {1, 2} reaches the cells {2, 2} to {4, 2}.
        store.data.put_document(u"btRange", R"({"103": {"1": [0, [1, 0, 2, 0, 3, 0]]}})");
        store.data.put_document(u"btText",
                                R"({"1": {"256": "Fox", "257": "Slime", "553648640": "Sword", "553648641": "Shield"},
                           "2": {"14": "<unit> took <num>", "30": "<unit> woke up", "85": "<item> wore down"}})");
        store.data.put_config({{3, std::int32_t{100}}, {4, std::int32_t{100}}, {10, std::int32_t{99}}});
        // The parsed ranges are shared by the whole process; resetting them after the document is
        // put keeps those of an earlier test from being used.
        logic::reset_range_table();
        reset_hooks();
        logic::connect_damage_kinds();
        connect_kinds_and_thinking();
        unit::player_set_tp(100);
        // A fixed seed makes the draws for reactions repeat from run to run. The test on barred
        // reactions counts on the order that this seed gives.
        data::dungeon_word(data::dungeon_word_t::reaction) = Xorshift::xorshift_t<32>{0x1234567u};
    }
    ~KindLinks() override {
        system_t::set_current(nullptr);
        reset_hooks();
        logic::reset_range_table();
    }

    // Two manners of clearing: the first tables are emptied whole, while of the predicate,
    // thinking and defeat hooks just the one member named here is unset and the others are left as
    // they were.
    static void reset_hooks() {
        unit::unit_hooks() = {};
        logic::strike_hooks() = {};
        logic::use_hooks() = {};
        kinds::kind_services() = {};
        ai::item_use_hooks() = {};
        ai::predicate_hooks().record_test = nullptr;
        ai::think_hooks().apply_condition = nullptr;
        ai::defeat_hooks().field = nullptr;
    }

    // The null system means that the companion belongs to no floor. Tests that need it there call
    // add_unit, and enlist_valet for the party as well.
    std::shared_ptr<unit::valet_unit_t> companion(math::point_t at) {
        return unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), at, 2, 0x2, {1, 2, 3, 4}, nullptr),
            {0, false}, 0);
    }
    std::shared_ptr<unit::player_unit_t> player() {
        return unit::make_player_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {1, 1}, 2,
                                                                0x1, {9, 10, 11, 12}, nullptr));
    }
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at) {
        auto unit = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), at, 0,
                                                                    enemy_type, {5, 6, 7, 8}, nullptr),
                                          true, 1);
        // Sets the type once more after the making, so that it is exactly enemy_type whatever the
        // maker added to it.
        unit->type = enemy_type;
        return unit;
    }
    /// Gives the unit the passive through a condition of its own.
    static void give(unit::unit_t& unit, const info::passiveinf_t& record) {
        static const info::conditioninf_t origin{.id = 0x24000100};
        unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        unit.clear_caches();
    }

    /// One strike of the user along its row; the made order.
    std::shared_ptr<act::action_t> strike_row(unit::unit_t& user, const std::vector<std::shared_ptr<unit::unit_t>>& all,
                                              std::uint8_t queue_selector = 0) {
        logic::unit_scene_t scene(floor, all);
        // Captures the local scene by reference, so the hook is valid for this call alone; it is
        // unset again before the function returns.
        logic::use_hooks().collect_area = [&](const logic::area_request_t& request) {
            return logic::collect_area_entries(scene, request);
        };
        act::order_list_t orders;
        // The list owns the made order and this pointer merely watches it. Locking it in the
        // return statement, while the list is still alive, is what lets the order survive the
        // function.
        std::weak_ptr<act::action_t> made;
        logic::level_result_ctx_t request(info::skill_table.find(strike), 0, nullptr, 0);
        request.queue_selector = queue_selector;
        logic::resolve_options_t options;
        EXPECT_EQ(logic::resolve_skill(orders, made, user, request, options), logic::resolve_result::used);
        logic::use_hooks().collect_area = nullptr;
        return made.lock();
    }

    // Keeps the order in which the lines were added, which the tests on several lines compare
    // directly.
    static std::vector<std::u16string> log_lines(const act::action_t& order) {
        std::vector<std::u16string> lines;
        for (const auto& suborder : order.suborders) {
            if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
                lines.push_back(line->text);
            }
        }
        return lines;
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    // Eight columns by five rows of the same open cell, so no wall cuts a row short.
    logic::plain_floor_t floor = test::floor_picture({"11111111", "11111111", "11111111", "11111111", "11111111"});
};

TEST_F(KindLinks, AStruckEnemyCountsTheHitAndRemembersWhoStruckItAndTheDamageIsLogged) {
    const auto user = companion({1, 2});
    // On the companion's row, two cells to its right, and so on the second of the three cells that
    // the strike reaches.
    const auto struck = enemy({3, 2});
    const auto order = strike_row(*user, {user, struck});
    ASSERT_NE(order, nullptr);
    // Attack 10 against half of the defence 8.
    EXPECT_DOUBLE_EQ(struck->hp(), 94);
    const logic::ai_t& ai = logic::ai_of(*struck);
    EXPECT_EQ(ai.hit_value, 1) << "the npc's hit counter rises by one";
    // The companion was made with type 0x2, and the struck npc keeps that value to know which side
    // hit it.
    EXPECT_EQ(ai.hit_flags, 0x2) << "the striker's side bits";
    EXPECT_EQ(ai.hit_serial, 0) << "nobody was knocked out";
    // The whole list is compared, so any extra line from the strike would fail here; the name
    // comes wrapped in its colour marks.
    EXPECT_EQ(log_lines(*order), (std::vector<std::u16string>{u"[ff8000]Slime[] took 6"}));
}

TEST_F(KindLinks, AReactionSkillThatTheTargetsPassivesForbidIsNotTheOneItAnswersWith) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    // Both reactions are certain for every kind of attacker; the second, which the shuffle of this use puts first, is
    // barred while the slime carries the bar.
    static const info::passiveinf_t react_lash = passive(0x24000190, 140, {lash, 0, 0, 0}, {1, 1, 1});
    static const info::passiveinf_t react_spit = passive(0x24000191, 140, {spit, 0, 0, 0}, {1, 1, 1});
    // The second word names the skill that is barred, here spit; the lash stays free.
    static const info::passiveinf_t bar = passive(0x24000192, 87, {0x24000192, spit, 1, 1});
    give(*struck, react_lash);
    give(*struck, react_spit);
    give(*struck, bar);

    system_t::set_current(nullptr);
    scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
    const auto system = pre_shared::make<system_t>(false, true);
    const std::shared_ptr<main_t> run = make_main(*system);
    // Captures the local run by reference, so the hooks are emptied at the end of the test, before
    // the run goes.
    logic::use_hooks().run_of = [&](const unit::unit_t&) { return run; };
    logic::use_hooks().use_floor = [](main_t& floor_run) { return &floor_run.resolution(); };
    logic::use_hooks().may_use_skill = [](unit::unit_t&, const info::skillinf_t&, std::int32_t) { return true; };

    // With a queue selector the use can be answered by a reaction skill.
    ASSERT_NE(strike_row(*user, {user, struck}, 1), nullptr);
    const auto& queue = run->resolution().reactions[0];
    // One entry, although both reactions were certain: a barred skill is passed over in favour of
    // the next, and does not use up the answer.
    ASSERT_EQ(queue.size(), 1u);
    // The queue holds its units weakly, so they have to be locked to be compared.
    EXPECT_EQ(queue.front().reactor.lock(), struck);
    EXPECT_EQ(queue.front().aim.lock(), user);
    ASSERT_NE(queue.front().skill, nullptr);
    EXPECT_EQ(queue.front().skill->id, lash);
    EXPECT_EQ(queue.front().kind, logic::reaction_kind::reaction_skill);
    logic::use_hooks() = {};
    scene_hooks() = {};
}

// Each pack entry stands for one reason to be worn down or spared, and the levels afterwards show
// which of them counted.
TEST_F(KindLinks, TheCursedWearTakesALevelFromEachWeaponThePlayerWearsDownToTheStackCap) {
    const auto hero_unit = player();
    // A reference into the store, so assigning to it later replaces the pack that the rules see.
    auto& pack = data::edit_item_list(data::item_container_t::items).records;
    const auto worn = [](std::int32_t id, std::int32_t owner, std::int32_t level) {
        data::item_record_t item{.id = id, .info = info::find_unitinf(id), .flags = data::item_flag::equipment};
        item.owner = owner;
        item.level = level;
        return item;
    };
    pack = {worn(sword, hero, 2), worn(sword, hero, -99), worn(shield, hero, 1), worn(sword, fox, 3),
            worn(sword, 0, 3)};
    // Read before the wear changes the item, so the logged line has to contain the text that the
    // weapon had beforehand.
    const std::u16string name = data::item_view_text_counted(pack[0]);
    auto order = act::make_act_action(act::user_t(*hero_unit, false, false, 0), 0, false, nullptr, 0, {}, 0);

    ASSERT_TRUE(logic::strike_hooks().wear_cursed_items);
    logic::strike_hooks().wear_cursed_items(order.get(), *hero_unit);
    const auto& after = data::item_list(data::item_container_t::items).records;
    // Only the hero's own weapon above -99 wears down; its armour, a weapon at the cap, another's and an unworn one
    // stay as they were.
    EXPECT_EQ(after[0].level, 1);
    // At -99 the weapon is at its floor already and must not go to -100.
    EXPECT_EQ(after[1].level, -99);
    EXPECT_EQ(after[2].level, 1);
    EXPECT_EQ(after[3].level, 3);
    EXPECT_EQ(after[4].level, 3);
    const auto lines = log_lines(*order);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(name), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"wore down"), std::u16string::npos);

    // With nothing left to wear down it answers false and logs nothing.
    pack = {worn(sword, hero, -99)};
    auto quiet = act::make_act_action(act::user_t(*hero_unit, false, false, 0), 0, false, nullptr, 0, {}, 0);
    // Calls the function itself and not the hook, to see its result; the first call above ignored
    // that.
    EXPECT_FALSE(wear_cursed_items(quiet.get(), *hero_unit));
    EXPECT_TRUE(log_lines(*quiet).empty());
}

TEST_F(KindLinks, AnAlarmSetsTheNpcsCountdownAndOnlyAnNpcHasCounters) {
    const auto slime_unit = enemy({3, 2});
    logic::strike_hooks().set_alarm(*slime_unit, 12);
    EXPECT_EQ(logic::ai_of(*slime_unit).turn_countdown, 12);
    const auto hero_unit = player();
    // The counters are handed out as pointers, so for a player the missing counter is a null
    // pointer that callers have to test.
    EXPECT_EQ(logic::strike_hooks().npc_counters(*hero_unit).hits, nullptr);
}

TEST_F(KindLinks, AnItemStrikesWithItsRatingFromTheStatItsKindGoesTo) {
    // Strength 7; half of the wearer's attack; 3 of defence, which a weapon does not strike with.
    info::unitinf_t blade{.id = sword, .kind = info::unit_kind_t::weapon, .size = 1};
    // The sum is built from the record's base of 7, the item's own level of 2 and half of the
    // attack of 10 passed in, which makes 14. The 3 among the values does not enter; with it the
    // result would be 17.
    blade.item.level_base = 7;
    blade.item.parameter_descriptor = 0xad;
    blade.item.parameter_values = {0.5f, 3, 0, 0};
    data::item_record_t item{.id = sword, .info = &blade, .flags = data::item_flag::equipment};
    item.level = 2;
    // 7 + 2 + 0.5 x 10.
    EXPECT_DOUBLE_EQ(logic::strike_hooks().item_attack_value(item, 10), 14);

    // A supply has no level of its own; a bare amount counts for the stat that it goes to.
    info::unitinf_t herb{.id = sword, .kind = info::unit_kind_t::consumable, .size = 1};
    herb.item.level_base = 4;
    herb.item.parameter_descriptor = 0x9;
    herb.item.parameter_values = {6, 0, 0, 0};
    // No level and no equipment flag here. The base of 4 and the amount of 6 make 10, and the
    // attack passed in adds nothing.
    const data::item_record_t supply{.id = sword, .info = &herb};
    EXPECT_DOUBLE_EQ(logic::strike_hooks().item_attack_value(supply, 10), 10);
}

/// The scene's system on a plain room, for the kinds' questions about the running battle.
class KindLinksOnAFloor : public KindLinks {
protected:
    // The facade hook comes first because make_system makes the system straight away.
    KindLinksOnAFloor() {
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        make_system();
    }
    // Runs before the base destructor: the system has to go while the store and the hooks it was
    // made with still exist.
    ~KindLinksOnAFloor() override {
        system_t::set_current(nullptr);
        system.reset();
        scene_hooks() = {};
    }

    /// The battle takes its rules when it is made.
    void make_system() {
        // The old system is withdrawn and destroyed before the new one is made, so two never exist
        // side by side. A test that calls this again must add its units afterwards, since those of
        // the old system go with it.
        system_t::set_current(nullptr);
        system.reset();
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(system->floor_slot());
        // Builds into the system's own slot, so the floor remains after the local holder is gone.
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        system_t::set_current(system.get());
    }

    std::shared_ptr<system_t> system;
};

TEST_F(KindLinksOnAFloor, AUseThatResetsHungerStartsTheTurnsSatietyClockAgain) {
    // The counter is written through the scene's views and read back through the turn's, which
    // shows that both look at the same clock.
    scene_views(*system).tp_counter = 150;
    ASSERT_TRUE(kinds::kind_services().set_hunger);
    kinds::kind_services().set_hunger(0);
    EXPECT_EQ(turn_view(*system).tp_counter(), 0);
}

TEST_F(KindLinksOnAFloor, TheLevelStepFollowsTheDifficultysTablesAtTheFloorsLevel) {
    info::difficultyinf_t rules;
    // The pairs are {threshold, step}, with thresholds 3 and 6 in both tables. The steps differ
    // between the tables, so the result also tells which one was read.
    rules.enemy_level_offsets = {{{3, 1}, {6, 2}}};
    rules.key_enemy_level_offsets = {{{3, 4}, {6, 5}}};
    store.data.put_table(info::difficulty_table, {rules});
    // Without making the system anew the rules put in the table a line earlier would not be seen.
    make_system();
    ASSERT_NE(system->difficulty(), nullptr);
    struct row_t {
        std::int32_t level;
        bool boss;
        std::int32_t step;
    };
    // The first threshold not below the level decides; beyond the last there is no step.
    for (const row_t row :
         {row_t{1, false, 1}, row_t{3, false, 1}, row_t{4, false, 2}, row_t{4, true, 5}, row_t{7, false, 0}}) {
        system->floor_context.level = row.level;
        EXPECT_EQ(kinds::kind_services().level_step(row.boss), row.step) << row.level << (row.boss ? " boss" : "");
    }
}

TEST_F(KindLinksOnAFloor, ACompanionRaceCountsOnTheFloorAliveOrNot) {
    auto fox_unit = companion({2, 2});
    system->add_unit(fox_unit);
    EXPECT_TRUE(kinds::kind_services().race_on_floor(fox));
    (void)fox_unit->set_hp(0, false);
    // Having no hit points does not take the unit off the system, and the question is about
    // presence, not about life.
    EXPECT_TRUE(kinds::kind_services().race_on_floor(fox));
    EXPECT_FALSE(kinds::kind_services().race_on_floor(slime));
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST_F(KindLinks, AStreakOnTheStrikersGroundAddsItsPassive79Share) {
    const auto user = companion({1, 2});
    // The share of 0.5 applies to the damage done: 6 + 3 = 9, which leaves 91 of 100.
    static const info::passiveinf_t streak = passive(0x24000193, 79, {0, 0, 0, 0}, {0.5f, 0, 0});
    give(*user, streak);
    struct row_t {
        std::int32_t state;
        double hp_after;
    };
    // 6 damage; standing where passive 79 applies adds half of it.
    for (const row_t row : {row_t{0, 94}, row_t{-1, 94}, row_t{1, 91}}) {
        // A new slime in each round starts at full hit points, so that the rounds do not add up.
        const auto struck = enemy({3, 2});
        logic::controller_of(*user).passive79_state = row.state;
        ASSERT_NE(strike_row(*user, {user, struck}), nullptr);
        EXPECT_DOUBLE_EQ(struck->hp(), row.hp_after) << row.state;
    }
}

TEST_F(KindLinks, AStrikersPassive59ShowsItsSinglyEffectBeforeTheAttack) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    // The first value is the number of the effect and the second its offset. Both are stored as
    // floats, so the 12 reappears as a whole number below and the 0.25 unchanged.
    static const info::passiveinf_t flourish = passive(0x24000194, 59, {0, 0, 0, 0}, {12.0f, 0.25f, 0});
    give(*user, flourish);
    const auto order = strike_row(*user, {user, struck});
    ASSERT_NE(order, nullptr);
    std::vector<const act::singly_so*> shown;
    for (const auto& suborder : order->suborders) {
        if (const auto* singly = dynamic_cast<const act::singly_so*>(suborder.get())) {
            shown.push_back(singly);
        }
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->singly, 12);
    // Both the unit that shows the effect and its origin are the striker, not the target.
    EXPECT_EQ(shown[0]->id, user->id());
    EXPECT_EQ(shown[0]->origin_id, user->id());
    EXPECT_EQ(shown[0]->area, user->area());
    EXPECT_DOUBLE_EQ(shown[0]->offset, 0.25);
}

TEST_F(KindLinks, TheThreeItemRecordTestsLookForFoodBreakablesAndTheLastSupply) {
    const info::unitinf_t food{
        .id = 0x21000300, .appearance_id = info::appearance::food, .kind = info::unit_kind_t::consumable};
    const info::unitinf_t jar{
        .id = 0x21000301, .appearance_id = info::appearance::breakable, .kind = info::unit_kind_t::material};
    const info::unitinf_t last{
        .id = 0x21000302, .appearance_id = info::appearance::last_supply, .kind = info::unit_kind_t::material};
    // Only the kinds from consumables to materials count.
    const info::unitinf_t gem{
        .id = 0x21000303, .appearance_id = info::appearance::food, .kind = info::unit_kind_t::valuable};
    ASSERT_TRUE(ai::predicate_hooks().record_test);
    struct row_t {
        std::int32_t test;
        const info::unitinf_t* record;
        bool passes;
    };
    // Numbers 0, 1 and 2 select a test. Any other, such as 3 or -1, answers false rather than
    // failing.
    for (const row_t row :
         {row_t{0, &food, true}, row_t{1, &food, false}, row_t{1, &jar, true}, row_t{2, &last, true},
          row_t{2, &jar, false}, row_t{0, &gem, false}, row_t{3, &food, false}, row_t{-1, &food, false}}) {
        EXPECT_EQ(ai::predicate_hooks().record_test(row.test, *row.record), row.passes)
            << row.test << " " << row.record->id;
    }
}

TEST_F(KindLinks, ASideStepsConditionLandsWithItsRows) {
    constexpr gameid::CONDITION_ID dodging = 0x24000034;
    // The condition and the passive share an id, and giving the condition must bring in the
    // passive of that id too; both are checked below.
    store.data.put_table(info::condition_table, {info::conditioninf_t{.id = dodging}});
    store.data.put_table(info::passive_table, {info::passiveinf_t{.id = dodging, .kind = 45}});
    const auto slime_unit = enemy({3, 2});
    ASSERT_TRUE(ai::think_hooks().apply_condition);
    ai::think_hooks().apply_condition(*slime_unit, dodging);
    EXPECT_TRUE(slime_unit->has_condition(dodging));
    EXPECT_TRUE(slime_unit->has_passive(45));
}

TEST_F(KindLinksOnAFloor, AnAwardFindsACompanionOfTheRaceOnlyWhileItStandsOnTheField) {
    auto fox_unit = companion({2, 2});
    system->add_unit(fox_unit);
    // Enlisting puts the companion in the party, which adding it to the floor does not do.
    system->enlist_valet(fox_unit);
    EXPECT_EQ(valet_on_field(*system, fox), fox_unit.get());
    EXPECT_EQ(valet_on_field(*system, slime), nullptr);
    // The defeat rules reach the same receivers, with the player.
    const auto hero_unit = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {4, 4}, 2, 0x1, {9, 10, 11, 12}, nullptr));
    system->add_unit(hero_unit);
    // The hook takes no system, so it answers for the current one, which the fixture has
    // published.
    const ai::award_field_t field = ai::defeat_hooks().field();
    EXPECT_EQ(field.player, hero_unit.get());
    ASSERT_TRUE(field.valet_on_field);
    EXPECT_EQ(field.valet_on_field(fox), fox_unit.get());
    // Just the type bit is removed; the unit is still on the system and in the party, so that bit
    // is what the search goes by.
    fox_unit->type &= ~unit::type_bit::field_companion;
    EXPECT_EQ(valet_on_field(*system, fox), nullptr);
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

/// The fox wears a sword whose own skill strikes the row to its right.
class WeaponFlick : public KindLinksOnAFloor {
protected:
    // The skill gets the sword's own id, and that is how a weapon finds its skill. The shield has
    // no skill under its id, which makes it the counterexample.
    WeaponFlick() {
        info::skillinf_t swing = attack_skill(sword);
        store.data.put_table(info::skill_table, {attack_skill(strike), swing});
        connect_battle_io();
        // Made after the base fixture has its system, since it is created for that system and then
        // added to it.
        hero_unit = unit::make_player_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(hero),
                                                                     {1, 1}, 2, 0x1, {9, 10, 11, 12}, nullptr));
        system->add_unit(hero_unit);
        run = make_main(*system);
        auto& pack = data::edit_item_list(data::item_container_t::items).records;
        data::item_record_t worn{.id = sword, .info = info::find_unitinf(sword), .flags = data::item_flag::equipment};
        worn.owner = fox;
        data::item_record_t spare{
            .id = shield, .info = info::find_unitinf(shield), .flags = data::item_flag::equipment};
        spare.owner = fox;
        // The shield comes first so that the worn weapon is at index 1; a search that took the
        // first worn item would answer 0 and be noticed.
        pack = {spare, worn};
    }
    // The base fixtures do not clear the io hooks, so the fixture that connects them does.
    ~WeaponFlick() override { io_hooks() = {}; }

    std::shared_ptr<unit::player_unit_t> hero_unit;
    std::shared_ptr<main_t> run;
};

TEST_F(WeaponFlick, TheItemDoorFindsTheWornWeaponAndItsSkill) {
    const auto fox_unit = companion({2, 2});
    // The slot is an index into the pack and is what item_skill and use_item take. -1 means that
    // nothing is worn.
    EXPECT_EQ(ai::item_use_hooks().equipped_slot(*fox_unit), 1) << "the weapon, not the shield";
    EXPECT_EQ(ai::item_use_hooks().equipped_slot(*hero_unit), -1) << "the hero wears nothing";
    ASSERT_NE(ai::item_use_hooks().item_skill(1), nullptr);
    EXPECT_EQ(ai::item_use_hooks().item_skill(1)->id, sword);
    EXPECT_EQ(ai::item_use_hooks().item_skill(0), nullptr) << "the shield has no skill";
    // An index past the end of the two-item pack gives null and reads nothing.
    EXPECT_EQ(ai::item_use_hooks().item_skill(7), nullptr);
    // Asks whether the slot can be used: the sword has a skill, the shield has none, and -1 is
    // refused.
    EXPECT_TRUE(ai::item_use_hooks().use_item(*fox_unit, 1));
    EXPECT_FALSE(ai::item_use_hooks().use_item(*fox_unit, 0));
    EXPECT_FALSE(ai::item_use_hooks().use_item(*fox_unit, -1));
}

TEST_F(WeaponFlick, ACompanionFlicksItsWornWeaponAtTheFoeAndFacesAsBefore) {
    const auto fox_unit = companion({2, 2});
    // Two cells to the right of the fox at {2, 2}, so within the three cells of the sword's skill.
    const auto struck = enemy({4, 2});
    system->add_unit(fox_unit);
    system->add_unit(struck);
    logic::unit_scene_t scene(floor, {hero_unit, fox_unit, struck});
    // Stays set while the scene is alive; the base destructor empties the use hooks afterwards.
    logic::use_hooks().collect_area = [&](const logic::area_request_t& request) {
        return logic::collect_area_entries(scene, request);
    };
    // Noted beforehand, because the use may turn the unit on the way and must put it back.
    const std::int32_t facing = fox_unit->dir;
    act::order_list_t orders;
    std::weak_ptr<act::action_t> step;
    EXPECT_TRUE(ai::use_equipped_item_backwards(orders, step, *fox_unit));
    EXPECT_DOUBLE_EQ(struck->hp(), 94) << "the sword's strike: 10 against half of 8";
    EXPECT_EQ(fox_unit->dir, facing);
    EXPECT_FALSE(orders.empty());
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

/// The hero on the floor with the kinds' floor answers, so that a use can call a companion beside it.
class CalledCompanion : public KindLinksOnAFloor {
protected:
    // The floor services need the room that the base fixture has built. The player stands at {4,
    // 4}, the point from which the tests measure.
    CalledCompanion() {
        connect_kind_services();
        hero_unit = unit::make_player_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(hero),
                                                                     {4, 4}, 2, 0x1, {9, 10, 11, 12}, nullptr));
        system->add_unit(hero_unit);
    }

    std::shared_ptr<unit::player_unit_t> hero_unit;
};

TEST_F(CalledCompanion, AUseCallsACompanionBesideThePlayerOnceAndItSitsOutTheTurn) {
    auto order = act::make_act_action(act::user_t(*hero_unit, false, false, 0), 0, false, nullptr, 0, {}, 0);
    kinds::joined_snapshots_t joined;
    // Asked before the call and again after it, so that the refusal at the end is due to the fox
    // having joined.
    ASSERT_TRUE(kinds::kind_services().can_make_valet(fox));
    unit::unit_t* made = kinds::join_called_companion(*order, joined, fox, strike, std::nullopt, std::nullopt, 0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record()->id, fox);
    EXPECT_NE(made->type & unit::type_bit::field_companion, 0u);
    EXPECT_DOUBLE_EQ(made->hp_capped(made->max_hp()), 100) << "it joins at full hit points";
    // At most one cell off in each direction, and the rectangle below differs from the player's,
    // so the fox stands on one of the cells around it.
    EXPECT_LE(std::abs(made->rect.left - 4), 1);
    EXPECT_LE(std::abs(made->rect.top - 4), 1);
    EXPECT_NE(made->rect, hero_unit->rect);
    EXPECT_TRUE(system->units().contains(made->id()));
    EXPECT_EQ(system->unit_of_kind(fox, true).get(), made) << "it is in the party's order";
    ASSERT_EQ(joined.targets.size(), 1u);
    const logic::ai_t& ai = logic::ai_of(*made);
    // All the marks of a finished turn are set at once. If one were missing, the newcomer could
    // still act or react in the turn in which it was called.
    EXPECT_TRUE(ai.acted && ai.passed && ai.passed_mark && ai.phase_done && ai.reacted);
    bool entry = false;
    for (const auto& suborder : order->suborders) {
        // The flag stays true once the panel's suborder has been found, wherever in the list it
        // is.
        entry = entry || dynamic_cast<const act::add_valet_cockpit_so*>(suborder.get()) != nullptr;
    }
    EXPECT_TRUE(entry) << "its panel entry is shown";

    // One companion of a race at a time.
    EXPECT_FALSE(kinds::kind_services().can_make_valet(fox));
    // The join repeats the check itself and answers null, so a caller that skipped can_make_valet
    // does not get a second fox.
    EXPECT_EQ(kinds::join_called_companion(*order, joined, fox, strike, std::nullopt, std::nullopt, 0, 0), nullptr);
}

TEST_F(CalledCompanion, ACompanionTakesThePreferredCellWhenItFitsThere) {
    // The preferred cell is optional and comes before the search round the player. {7, 2} is well
    // away from the player at {4, 4}, so reaching it cannot be the search's doing.
    kinds::kind_services_t::valet_request_t request{.race = fox, .origin_skill = strike, .preferred = {{7, 2}}};
    const auto made = kinds::kind_services().make_valet_unit(request);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->position(), (math::point_t{7, 2}));

    // A preferred cell under the player falls back to the spiral around the player.
    request.race = slime;
    request.preferred = math::point_t{4, 4};
    const auto beside = kinds::kind_services().make_valet_unit(request);
    ASSERT_NE(beside, nullptr);
    EXPECT_NE(beside->position(), (math::point_t{4, 4}));
}

TEST_F(CalledCompanion, AJoinOutsideAUseIsAnnouncedWithItsAppearancePanelAndLine) {
    const auto fox_unit = companion({5, 4});
    act::order_list_t orders;
    kinds::kind_services().announce_valet(orders, *fox_unit, u"Fox joined");
    // The order in the list is the order of showing: the appearance, then the panel, then the
    // line.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_NE(dynamic_cast<const act::singly_od*>(orders[0].get()), nullptr);
    const auto* panel = dynamic_cast<const act::add_valet_cockpit_t*>(orders[1].get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->entry.unit, fox_unit->id());
    EXPECT_EQ(panel->entry.actor_id, fox);
    EXPECT_NE(dynamic_cast<const act::log_t*>(orders[2].get()), nullptr);
}

TEST_F(CalledCompanion, TheNextNpcToThinkBringsInTheCompanionThatAFallenOneHandedItsPlaceTo) {
    // Skill 0x800 calls a fox; the fallen one was a slime, so the fox may come, onto the fallen one's cell.
    store.data.put_document(u"btParam", R"({"2048": {"deliverable": [{"1": 256}]}})");
    // Fills a table of its own for the npc phase, which no fixture here clears; the test empties
    // it in its last line.
    connect_npc_phase_services();
    turn::npc_phase_services_t& services = turn::npc_phase_services();
    ASSERT_TRUE(services.join_pending && services.perform_join);
    EXPECT_FALSE(services.join_pending());

    // The serial 0x800 is 2048 in decimal, the key in btParam, and its deliverable 256 is the fox.
    // The race is that of the fallen unit, and x and z give the cell, so the fox is expected at
    // {7, 2}.
    data::edit_dungeon_data().replacement =
        data::replacement_request_t{.x = 7, .z = 2, .race_id = slime, .serial = 0x800};
    EXPECT_TRUE(services.join_pending());
    act::order_list_t orders;
    const std::shared_ptr<unit::unit_t> joined = services.perform_join(orders);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->record()->id, fox);
    EXPECT_EQ(joined->position(), (math::point_t{7, 2}));
    EXPECT_TRUE(system->units().contains(joined->id()));
    EXPECT_FALSE(services.join_pending()) << "the request is taken out";
    bool announced = false;
    for (const auto& order : orders) {
        announced = announced || dynamic_cast<const act::add_valet_cockpit_t*>(order.get()) != nullptr;
    }
    EXPECT_TRUE(announced) << "its panel comes with it";

    // A request that only the fallen race could answer is used up all the same, and nobody comes.
    data::edit_dungeon_data().replacement =
        data::replacement_request_t{.x = 7, .z = 2, .race_id = fox, .serial = 0x800};
    // A list of its own, so that its emptiness speaks for this request alone. The fallen race is
    // the fox, which is also the one race that skill 2048 offers, so nobody is left to come.
    act::order_list_t none;
    EXPECT_EQ(services.perform_join(none), nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(services.join_pending());
    turn::npc_phase_services() = {};
}

TEST_F(CalledCompanion, TheFloorRunBringsInAPromisedReplacementWithItsPanelAtOnce) {
    store.data.put_document(u"btParam", R"({"2048": {"deliverable": [{"1": 256}]}})");
    const std::shared_ptr<main_t> run = make_main(*system);
    // A cast to a reference throws if the facade is of another type, so the test stops here rather
    // than reading the wrong object.
    auto& facade = dynamic_cast<test::act_facade_t&>(system->facade());
    // Drops the calls made while the floor was set up, so that "add_valet" below can come from the
    // join alone.
    facade.calls.clear();
    data::edit_dungeon_data().replacement =
        data::replacement_request_t{.x = 7, .z = 2, .race_id = slime, .serial = 0x800};

    // With the input not yet accepted, the turn does not catch up: only the pending work runs.
    inputter::state_t state;
    // The three flags are set together, and run->input is called just once, so the join has to
    // happen within a single pass.
    state.active = state.top = state.runs = true;
    run->input(state);
    EXPECT_FALSE(data::dungeon_data().replacement.has_value()) << "the request is taken out";
    const auto joined = system->unit_of_kind(fox, true);
    ASSERT_NE(joined, nullptr) << "the fox joins without waiting for an npc to think";
    EXPECT_EQ(joined->position(), (math::point_t{7, 2}));
    EXPECT_THAT(facade.calls, testing::Contains("add_valet")) << "its panel shows";
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST_F(KindLinks, ASideStepWantsItselfByTheLargestChanceOfTheUnitsEntries) {
    const auto slime_unit = enemy({3, 2});
    logic::ai_t& ai = logic::ai_of(*slime_unit);
    // Fills the step's data from the unit's passives. With none of kind 157 the data stays null,
    // which callers read as no side step.
    logic::prepare(ai.side_step, *slime_unit);
    EXPECT_EQ(ai.side_step.data, nullptr) << "without the passive there is nothing to step by";

    static const info::passiveinf_t wary = passive(0x24000195, 157, {0, 0, 0, 0}, {0.4f, 0, 0});
    static const info::passiveinf_t warier = passive(0x24000196, 157, {0, 0, 0, 0}, {0.7f, 0, 0});
    give(*slime_unit, wary);
    give(*slime_unit, warier);
    logic::prepare(ai.side_step, *slime_unit);
    ASSERT_NE(ai.side_step.data, nullptr);
    // The largest of 0.4 and 0.7 wins and the two are not added up. The constant is widened from
    // float because 0.7f is not the same number as the double 0.7.
    EXPECT_DOUBLE_EQ(ai.side_step.data->chance, double{0.7f});
}

TEST_F(KindLinksOnAFloor, ThePassiveRefreshRedrawsThePlayerFirstThenEveryUnitByItsConditions) {
    static const info::passiveinf_t marked = passive(0x24000197, 45, {0, 0, 0, 0});
    // Shares its id with the row above, so both count as rows of one condition, and the first
    // word, 7, is the icon.
    static const info::passiveinf_t icon = passive(0x24000197, 32, {7, 0, 0, 0});
    const auto hero_unit = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {4, 4}, 2, 0x1, {9, 10, 11, 12}, nullptr));
    const auto slime_unit = enemy({6, 4});
    give(*slime_unit, marked);
    give(*slime_unit, icon);
    // The slime is added before the player on purpose: the order expected below cannot come from
    // the order of adding.
    system->add_unit(slime_unit);
    system->add_unit(hero_unit);
    turn::connect_turn_start_rules();
    const act::order_list_t orders = passive_refresh_orders(*system);
    // Emptied before the assertions, so that a failing one does not leave the turn's hooks to the
    // tests that follow.
    turn::turn_hooks() = {};
    ASSERT_EQ(orders.size(), 2u);
    const auto* first = dynamic_cast<const act::actor_condition_t*>(orders[0].get());
    const auto* second = dynamic_cast<const act::actor_condition_t*>(orders[1].get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->unit, hero_unit->id());
    EXPECT_EQ(second->unit, slime_unit->id());
    EXPECT_EQ(second->icons, (std::vector<std::int32_t>{7})) << "the icon that the condition's passive-32 row names";
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST_F(KindLinks, ASleeperThatAHitWakesShowsItWokeInThePerformance) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    static const info::passiveinf_t asleep = passive(0x24000002, 46, {0, 0, 0, 0});
    // The first word names the condition that ends, the sleep given above, and the three values of
    // 1 make waking certain.
    static const info::passiveinf_t light_sleeper = passive(0x24000198, 55, {0x24000002, 0, 0, 0}, {1, 1, 1});
    give(*struck, asleep);
    give(*struck, light_sleeper);
    // Checks that the slime was asleep, or its being awake after the hit would prove nothing.
    ASSERT_TRUE(struck->has_condition(0x24000002));
    const auto order = strike_row(*user, {user, struck});
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(struck->has_condition(0x24000002));
    // The damage comes first and the waking after it, since it is the hit that wakes the sleeper.
    EXPECT_EQ(log_lines(*order), (std::vector<std::u16string>{u"[ff8000]Slime[] took 6", u"[ff8000]Slime[] woke up"}));
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST_F(KindLinksOnAFloor, HungerFallsWithTheTurnsAndAUseThatResetsItStartsTheClockAgain) {
    // The clock's step and threshold as the rules have them.
    store.data.put_config(
        {{3, std::int32_t{100}}, {4, std::int32_t{100}}, {108, std::int32_t{20}}, {111, std::int32_t{200}}});
    // Made anew so that the battle runs by the config that was just put.
    make_system();
    const auto hero_unit = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {4, 4}, 2, 0x1, {9, 10, 11, 12}, nullptr));
    system->add_unit(hero_unit);
    // The current TP and the remembered one are set alike, so the first turn start does not see a
    // change between them.
    unit::player_set_tp(50);
    data::dung2_record().remembered_tp = 50;
    scene_views(*system).tp_counter = 0;
    // Each turn gets its own order list and partner, so nothing but the system and the player
    // carries over from one to the next.
    const auto turns = [&](int count) {
        for (int turn = 0; turn < count; ++turn) {
            act::order_list_t orders;
            turn::unit_ptr partner;
            turn::process_turn(turn_view(*system), *hero_unit, orders, partner);
        }
    };
    // The first turn start of the floor takes note of the TP; from then on each adds 20 to the clock, and at 200 a
    // point of TP goes.
    turns(1);
    // Takes back what the first turn start may have added, so that the count below begins at
    // nothing.
    scene_views(*system).tp_counter = 0;
    // Nine turns bring the clock to 180, just short of 200, so the TP must not have moved; the
    // tenth reaches 200 and takes one point.
    turns(9);
    EXPECT_EQ(unit::player_tp(), 50);
    turns(1);
    EXPECT_EQ(unit::player_tp(), 49);

    // Five turns put the clock at 100, halfway, so that a reset can be told from no reset.
    turns(5);
    EXPECT_EQ(scene_views(*system).tp_counter, 100);
    kinds::kind_services().set_hunger(0);
    // Nine more turns from nothing make 180. Without the reset the clock would have gone from 100
    // past 200 on the way, and the TP would be 48 already.
    turns(9);
    EXPECT_EQ(unit::player_tp(), 49) << "the clock started again from nothing";
    turns(1);
    EXPECT_EQ(unit::player_tp(), 48);
}

} // namespace
} // namespace velmora::battle
