/*
 * Runs the rules that follow a defeat or a level change and checks what they hand out: experience,
 * gold, DP, messages, the run's result and the request a fallen companion leaves. Units are made
 * from small tables, and many of the rules are called with callbacks that note what they receive.
 * Some results show only in the store, so that is read as well. Hooks are shared between tests:
 * the fixture clears the unit hooks before and after a test, and the tests that set defeat hooks
 * clear those themselves.
 */
#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/ai/connect.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/growth.h"
#include "battle/ai/levelup_lines.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/level.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "store/valets/valets.h"

#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using info::unit_kind_t;

enum : std::int32_t { slime = 0x100, hero, fox };

class Awards : public testing::Test {
protected:
    // The tables are laid before a unit is made, because the units are built from records looked
    // up with find_unitinf. A slime's growth_base begins with 30, the maximum hit points its
    // snapshot shows at level 3. Its base_experience of 10 is the base from which an enemy's worth
    // is worked out.
    Awards() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 5, 5, 5}, .base_experience = 10}},
             {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        // Level k starts at the experience of record k, and a defeated unit of level k adds its bonus.
        store.data.put_table(info::level_table, {{0, 0}, {1, 0}, {2, 10}, {3, 30}, {4, 60}, {5, 100}});
        // Hooks connected by an earlier test would otherwise act on the units made in this one.
        unit::unit_hooks() = {};
    }
    ~Awards() override { unit::unit_hooks() = {}; }

    // Builds a new slime from the unit table as it stands, at {1, 1} and with the same seeds on
    // each call, so the level is the one thing a test chooses.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t level) {
        return unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {1, 1}, 2,
                                                               0x100, {1, 2, 3, 4}, nullptr),
                                     true, level);
    }

    // Declared first, so it is built before the store and destroyed after it.
    test::log_capture_t log;
    test::fresh_store_t store;
    std::int32_t serial = 1;
};

// At level 5 the growth term is 5 * 10 * 0.04 = 2, which makes 2 + 10 + 5 = 17. Level 1 goes
// without that term: with it the sum would be 0.4 + 10 + 1, rounded up to 12 instead of 11.
TEST_F(Awards, AnEnemyIsWorthItsBaseByLevelAndTheLevelsBonus) {
    // ceil(5 * 10 * 0.04 + 10 + 5) at level 5; |10| + 1 at level 1.
    EXPECT_DOUBLE_EQ(exp_of_defeated(*enemy(5), nullptr, 1, 0), 17);
    EXPECT_DOUBLE_EQ(exp_of_defeated(*enemy(1), nullptr, 1, 0), 11);
}

TEST_F(Awards, ThePlayerAndAReserveCompanionGrowByTheirShares) {
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    ASSERT_GE(player->hp(), 1);
    // The fox is added to the store's companions only. No unit is made for it, and the field
    // passed below has null in the companion's place, which is what makes it a reserve.
    ASSERT_TRUE(data::add_valet(fox).record);
    const auto defeated = enemy(3);

    std::vector<std::pair<gameid::UNIT_ID, int>> gains;
    std::vector<std::pair<info::level_result_t, bool>> changes;
    const exp_callback_t on_exp = [&gains](const unit::unit_t& receiver, const unit::unit_t&, const int& amount) {
        gains.push_back({receiver.id(), amount});
    };
    const level_callback_t on_level = [&changes](const unit::unit_t&, const unit::unit_t&,
                                                 const info::level_result_t& change, const int&, const bool& first) {
        changes.push_back({change, first});
    };
    // 40 at the halves: 20 to the player, who reaches level 2; the reserve companion catches up by its share too.
    award_experience({player.get(), nullptr}, nullptr, player.get(), *defeated, on_exp, on_level, 40);
    // Two receive experience but on_exp is called once: the reserve companion's 20 is written to
    // its store record without a callback.
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0], (std::pair<gameid::UNIT_ID, int>{player->id(), 20}));
    ASSERT_EQ(changes.size(), 1u);
    // 20 lies between record 2 of the level table, which starts at 10, and record 3, which starts
    // at 30, so the level goes from 1 to 2.
    EXPECT_EQ(changes[0].first, (info::level_result_t{info::level_result_t::kind_t::new_max, 1, 2}));
    EXPECT_TRUE(changes[0].second);
    EXPECT_EQ(data::pc_level_record().experience, 20);
    EXPECT_EQ(data::find_valet(fox)->level.experience, 20);

    // Nothing to share calls nobody.
    award_experience({player.get(), nullptr}, nullptr, nullptr, *defeated, on_exp, on_level, 0);
    EXPECT_EQ(gains.size(), 1u);
}

// The shares are those of btConfig as it reads now: a table laid anew, read again, shares the next defeat.
TEST_F(Awards, TheSharesAreThoseOfTheTableReadNow) {
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    const auto defeated = enemy(3);
    std::vector<int> gains;
    const exp_callback_t on_exp = [&gains](const unit::unit_t&, const unit::unit_t&, const int& amount) {
        gains.push_back(amount);
    };
    const level_callback_t on_level = [](const unit::unit_t&, const unit::unit_t&, const info::level_result_t&,
                                         const int&, const bool&) {};
    // The player's own blow takes the killer's share, btConfig 21.
    for (const auto& [own_share, gain] : {std::pair{0.25, 10}, std::pair{0.75, 30}}) {
        store.data.put_config({{21, own_share}});
        gains.clear();
        award_experience({player.get(), nullptr}, nullptr, player.get(), *defeated, on_exp, on_level, 40);
        EXPECT_EQ(gains, std::vector<int>{gain}) << own_share;
    }
}

TEST_F(Awards, AHiddenEnemyLooksLikeTheUnitItsControllerPickedOnce) {
    connect_battle_rules();
    const auto unit = enemy(2);
    EXPECT_EQ(turn::turn_hooks().disguise(*unit), 0) << "without passive 84 there is nothing to look like";
    logic::ai_t& ai = logic::ai_of(*unit);
    // After the first question the controller holds a pick even though the answer was 0. The unit
    // still has no passive 84 when 0x123 is written into that pick, so getting 0x123 back shows
    // that the second question reads the stored pick and does not choose again.
    ASSERT_TRUE(ai.pick);
    ai.pick->unit_id = 0x123;
    EXPECT_EQ(turn::turn_hooks().disguise(*unit), 0x123) << "the pick is kept, and saved with the controller";
    // The fixture's destructor clears the unit hooks but not the turn hooks, so this one is
    // emptied by hand.
    turn::turn_hooks().disguise = {};
}

TEST_F(Awards, ConnectedUnitsSaveAndRestoreTheirControllers) {
    // The fixture has left the unit hooks empty, so the rules are connected before the units are
    // made whose controllers are checked.
    connect_battle_rules();
    const auto unit = enemy(2);
    logic::ai_t& ai = logic::ai_of(*unit);
    // The four engines start from the unit's own, advanced 0 to 3 steps.
    for (std::size_t i = 0; i < 4; ++i) {
        Xorshift::xorshift_t<64> expected = unit->seeds;
        expected.discard(i);
        EXPECT_EQ(ai.engines[i], expected);
    }
    // controller_of serves both kinds of unit: it gives the ai of an enemy here and the pc of the
    // player at the end of the test. The addresses are compared, so an equal copy would not pass.
    EXPECT_EQ(&logic::controller_of(*unit), &ai);
    ai.wander_target = 42;
    ai.memo_a = {7, 3, 9};

    // The unit is saved as an element of an open array, so its form is document[0] once the
    // finished bytes are read back.
    kdl_writer_t root = kdl_writer_begin_array();
    unit::save_object(*unit, root);
    const os::bytes_t saved = root.finish();
    std::int32_t counter = 1;
    const kdl_value_t document = kdl_deserialize(saved);
    const kdl_value_t& form = document[0];
    // The context holds the addresses of counter and form, and form refers into document, so all
    // three must stay alive until restore_unit returns.
    const unit::restore_context_t context{nullptr, &counter, &form};
    const auto back = unit::restore_unit(context, info::find_unitinf(slime));
    ASSERT_TRUE(back && back->ai);
    EXPECT_EQ(back->ai->wander_target, 42);
    EXPECT_EQ(back->ai->memo_a, (logic::target_memo_t{7, 3, 9}));

    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    EXPECT_TRUE(player->pc);
    EXPECT_EQ(&logic::controller_of(*player), player->pc.get());
}

TEST_F(Awards, ASnapshotKeepsTheMaximumAndSidesItWasTakenWith) {
    const auto boss = enemy(3);
    boss->type |= unit::type_bit::boss;
    // The snapshot holds the maximum and the sides in fields of its own but shares the living unit
    // for its hit points. So -10 applied to the snapshot takes the boss from 30 to 20, and set_hp
    // on the boss is seen through the snapshot. The boss bit is set beforehand, so it is part of
    // the type the snapshot is taken from.
    logic::unit_snapshot_t snapshot(boss);
    EXPECT_DOUBLE_EQ(snapshot.max_hp, 30);
    EXPECT_EQ(snapshot.opposing, 1);
    EXPECT_EQ(snapshot.side_code, 2);
    EXPECT_FALSE(logic::unit_is_down(snapshot));
    logic::apply_hp_change(snapshot, -10);
    EXPECT_DOUBLE_EQ(boss->hp(), 20);
    EXPECT_DOUBLE_EQ(logic::unit_stat(snapshot), 20);
    // Down, whatever the maximum.
    boss->set_hp(0, false);
    EXPECT_TRUE(logic::unit_is_down(snapshot));
    EXPECT_DOUBLE_EQ(logic::unit_stat(snapshot), 0);
    // Being down does not give a log mark by itself; taken_object, set on the snapshot and not on
    // the unit, does.
    EXPECT_FALSE(logic::has_log_mark(snapshot));
    snapshot.taken_object = true;
    EXPECT_TRUE(logic::has_log_mark(snapshot));
}

TEST_F(Awards, ADefeatInAUseGivesExperienceAndTheGoldItCarried) {
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    const auto defeated = enemy(1);
    defeat_hooks() = {};
    // The hook refers to this test's local player, so it must be cleared before the test returns.
    defeat_hooks().field = [&player] { return award_field_t{player.get(), nullptr}; };
    defeat_hooks().take_gold = [](unit::unit_t&) { return 120; };
    int experience = 0;
    int gold = 0;
    defeat_callbacks_t callbacks;
    callbacks.on_exp = [&experience](const unit::unit_t&, const unit::unit_t&, const int& amount) {
        experience += amount;
    };
    callbacks.on_level = [](const unit::unit_t&, const unit::unit_t&, const info::level_result_t&, const int&,
                            const bool&) {};
    callbacks.on_gold = [&gold](const unit::unit_t&, const int& amount) { gold += amount; };
    callbacks.on_race_points = [](const gameid::RACE_ID&, const unit::unit_t&, const int&) {};
    // Worth 11 at level 1, half of it to the player who killed: 5. A blow's fall has the defeat value 1.
    on_unit_defeated(player.get(), *defeated, 1, callbacks);
    EXPECT_EQ(experience, 5);
    EXPECT_EQ(gold, 120);
    // The gold reaches script value 3 in the store as well as the callback.
    EXPECT_EQ(data::ivalue_at(3), 120);
    // A defeat value of 2 adds the same 5 as a value of 1, so the value is not a factor in the
    // gain.
    on_unit_defeated(player.get(), *defeated, 2, callbacks);
    EXPECT_EQ(experience, 10);
    // A defeat value of 0 gives no experience.
    on_unit_defeated(player.get(), *defeated, 0, callbacks);
    EXPECT_EQ(experience, 10);
    // Gold does not depend on the defeat value: the call with 0 pays as well, which makes 3 * 120
    // = 360.
    EXPECT_EQ(gold, 360);
    defeat_hooks() = {};
}

// A defeat's DP come from the cell of its foe: a special foe's, the last of its group's or a plain one's. None come
// from a unit of the party's side, from a fall by a foe's hand, from a skill that gives none, or from a foe whose
// record keeps it knocked out or makes it a fixed object.
TEST_F(Awards, ADefeatGivesTheDpOfItsFoesCell) {
    // The ids go on from the fixture's, with sleeper at 0x103 and stone at 0x104. The table laid
    // next takes the place of the fixture's, so the races used below are listed again with the two
    // new ones.
    enum : std::int32_t { sleeper = fox + 1, stone };
    store.data.put_table(info::unit_table,
                         {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
                          {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
                          {.id = sleeper,
                           .kind = unit_kind_t::unit,
                           .size = 1,
                           .unit = {.growth_base = {30, 5, 5, 5}},
                           .flags = {info::unit_flag_t::knocked_out_not_killed}},
                          {.id = stone,
                           .kind = unit_kind_t::unit,
                           .size = 1,
                           .unit = {.growth_base = {30, 5, 5, 5}},
                           .flags = {info::unit_flag_t::inanimate}}});
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    const info::skillinf_t plain{.id = 0x10000001};
    const info::skillinf_t without_dp{.id = 0x10000002, .flags = {info::skill_flag_t::no_dp_gain}};
    struct case_t {
        const char* what;
        std::int32_t race;
        std::uint32_t type;
        bool by_player;
        const info::skillinf_t* skill;
        bool last;
        std::vector<int> gains;
    };
    // The special foe is also the last of its group and still gives 49, so being special is looked
    // at before being last. The cases with a null skill, one of them with a null killer too, show
    // that neither is needed for DP to be given.
    for (const auto& [what, race, type, by_player, skill, last, gains] : std::vector<case_t>{
             {"a plain foe", slime, 0x100, true, &plain, false, {48}},
             {"a foe felled by no one", slime, 0x100, false, nullptr, false, {48}},
             {"a special foe", slime, 0x100 | unit::type_bit::enemy_transformed, true, &plain, true, {49}},
             {"the last of its group", slime, 0x100, true, nullptr, true, {50}},
             {"a unit of the party's side", slime, 0x2, true, &plain, false, {}},
             {"a skill that gives none", slime, 0x100, true, &without_dp, false, {}},
             {"a foe kept knocked out", sleeper, 0x100, true, &plain, false, {}},
             {"a fixed object", stone, 0x100, true, &plain, false, {}},
         }) {
        SCOPED_TRACE(what);
        defeat_hooks() = {};
        // Handing the cell number back as the amount makes the DP name the cell that was read: 48
        // for a plain foe, 49 for a special one and 50 for the last of its group.
        defeat_hooks().dp_gain = [](std::int32_t kind) { return kind; };
        defeat_hooks().last_of_group = [last](gameid::RACE_ID, bool) { return last; };
        const auto defeated = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race),
                                                                              {1, 1}, 2, type, {1, 2, 3, 4}, nullptr),
                                                    true, 1);
        std::vector<int> given;
        defeat_callbacks_t callbacks = gain_routine_callbacks(
            *std::make_shared<act::action_t>(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0));
        // Only on_dp is replaced; the other callbacks stay as gain_routine_callbacks made them.
        callbacks.on_dp = [&given](const int& dp) { given.push_back(dp); };
        handle_defeat(by_player ? player.get() : nullptr, *defeated, skill, 0, callbacks);
        // An empty list means that on_dp was not called at all, since a call with 0 would leave
        // {0}.
        EXPECT_EQ(given, gains);
    }
    defeat_hooks() = {};
}

TEST_F(Awards, ThePlayersDefeatEndsTheRunOnce) {
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    const auto killer = enemy(2);
    killer->type = 0x0200; // a key unit
    defeat_hooks() = {};
    // Refers to the local killer, so the hooks are cleared at the end of the test while it still
    // exists.
    defeat_hooks().units = [&killer] { return std::vector<unit::unit_t*>{killer.get()}; };
    record_run_result(killer.get(), *player, 0, nullptr);
    // The second field is the race of the killer, here the slime.
    EXPECT_EQ(data::result_table(), (data::result_record_t{3, slime, 0x10, true}));
    // Once written it stays, whatever kills the player next.
    record_run_result(nullptr, *player, 4, nullptr);
    EXPECT_EQ(data::result_table(), (data::result_record_t{3, slime, 0x10, true}));
    defeat_hooks() = {};
}

TEST_F(Awards, ALevelChangeNamesTheUnitOnce) {
    store.data.put_document(u"btText", R"json({"2": {"3": ["<unit> rose"], "4": ["<unit> fell"]}})json");
    using enum info::level_result_t::kind_t;
    const auto unit = enemy(3);
    // A default change carries no rise or fall and gives no line.
    EXPECT_TRUE(levelup_messages(*unit, {}, 3, nullptr).lines.empty());
    // The kind of the change picks the text, not the two levels: they are both 3 here and the line
    // still says that the unit fell. Only the end of the line is compared, because the unit's name
    // is put in front of it.
    const levelup_lines_t down = levelup_messages(*unit, {fell, 3, 3}, 4, nullptr);
    ASSERT_EQ(down.lines.size(), 1u);
    EXPECT_TRUE(down.lines[0]->ends_with(u" fell"));
    // A new maximum uses the same text as a plain rise, entry 3 of group 2.
    const levelup_lines_t up = levelup_messages(*unit, {new_max, 2, 3}, 2, nullptr);
    ASSERT_EQ(up.lines.size(), 1u);
    EXPECT_TRUE(up.lines[0]->ends_with(u" rose"));
    EXPECT_TRUE(up.learners.empty());
}

TEST_F(Awards, AFallenCompanionLeavesWhereItStoodAndTheSkillThatCalledIt) {
    // Passive 134, carried by a condition the companion holds.
    constexpr gameid::CONDITION_ID leaves_heir = 0x24000030;
    info::passiveinf_t heir;
    heir.id = leaves_heir;
    heir.serial = 1;
    heir.kind = 134;
    store.data.put_table(info::passive_table, {heir});
    store.data.put_table(info::condition_table, {{.id = leaves_heir}});
    const auto companion = unit::make_valet_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {3, 4}, 6, 2, {5, 6, 7, 8}, nullptr), {},
        0x10000123);
    // Without passive 134 the call leaves no request, so the one found after the second call comes
    // from the condition added in between.
    note_fallen_companion(*companion);
    EXPECT_FALSE(data::dungeon_data().replacement);
    // Points into the passive table itself, so the table must not be laid again while the
    // companion's condition uses this record.
    const info::passiveinf_t* record = &info::passive_table.equal_range(leaves_heir).front();
    // The condition is put straight into the companion's list, with kind 134 taken from the
    // record. The check after it makes sure that has_passive finds it there before the rule is
    // tried again.
    companion->conditions_for_update().push_back(
        {record->kind, {leaves_heir, 1, record}, info::find_conditioninf(leaves_heir), 5});
    ASSERT_TRUE(companion->has_passive(134));
    note_fallen_companion(*companion);
    ASSERT_TRUE(data::dungeon_data().replacement);
    const data::replacement_request_t& left = *data::dungeon_data().replacement;
    // The cell {3, 4} and direction 6 are those the companion was made with, and the serial is the
    // 0x10000123 given to make_valet_unit.
    EXPECT_EQ(left.x, 3);
    EXPECT_EQ(left.z, 4);
    EXPECT_EQ(left.direction, 6);
    EXPECT_EQ(left.race_id, fox);
    EXPECT_EQ(left.serial, 0x10000123);
}

TEST_F(Awards, ALevelChangeInAUseShowsOnTheHudAndInTheLog) {
    store.data.put_document(u"btText", R"json({"2": {"3": ["<unit> rose"], "4": ["<unit> fell"]}})json");
    using enum info::level_result_t::kind_t;
    const auto unit = enemy(3);
    auto order = std::make_shared<act::action_t>(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    const defeat_callbacks_t callbacks = gain_routine_callbacks(*order);
    // A default change adds nothing to the order, neither a display nor a log line.
    callbacks.on_level(*unit, *unit, {}, 3, true);
    EXPECT_TRUE(order->suborders.empty());
    for (const auto& [change, first] :
         {std::pair{info::level_result_t{rose, 3, 3}, true}, std::pair{info::level_result_t{fell, 3, 3}, false}}) {
        // The callbacks append to the order they were made for, so it is emptied to let each round
        // find its own two suborders at 0 and 1.
        order->suborders.clear();
        callbacks.on_level(*unit, *unit, change, 2, first);
        ASSERT_EQ(order->suborders.size(), 2u);
        // The display comes first and the log line second. The casts check the type of each, and
        // the assertions after them end the test before a null result is read.
        const auto* shown = dynamic_cast<const act::show_levelup_t*>(order->suborders[0].get());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->id, unit->id());
        EXPECT_EQ(shown->area, unit->rect);
        // 3 matches the level in the change, not the 2 passed to on_level beside it.
        EXPECT_EQ(shown->data_id, 3);
        EXPECT_EQ(shown->gained, static_cast<std::int32_t>(change.kind));
        // The sound follows the flag given to on_level: the first round passes true and the second
        // false.
        EXPECT_EQ(shown->with_sound, first);
        const auto* line = dynamic_cast<const act::log_line_t*>(order->suborders[1].get());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->text.ends_with(change.kind == rose ? u" rose" : u" fell"));
    }
}

} // namespace
} // namespace velmora::battle::ai
