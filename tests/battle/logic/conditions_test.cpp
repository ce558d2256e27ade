/*
 * Runs the condition kinds of a battle against small tables built in memory: giving, refusing,
 * copying, reflecting, resisting and reacting. The fixture fills the unit, condition and passive
 * tables and empties the global hooks. A test then makes loose units, usually wraps them in
 * snapshots, describes the use in a condition_use_t and calls one kind function. It judges the
 * outcome by the return value, by the conditions on the raw unit and by what the hooks recorded.
 * Tables have to be in the store before a record is looked up, and lambdas put into the hooks
 * capture locals of the test, so they must not outlive it.
 */
#include "battle/act/action.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/controller.h"
#include "battle/support/party_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/records/item_record.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace velmora::battle::logic {
namespace {

// Passed as the duration to mean that the line names none, so the table row chosen by the power
// decides. Being the lowest 32-bit value, it cannot be mistaken for a short or negative duration.
constexpr std::int32_t any_id = std::numeric_limits<std::int32_t>::min();
// The same id names a row in the condition table and one in the passive table. A condition needs
// both: with its passive row absent, slowing is tried but does not land.
constexpr gameid::CONDITION_ID slowed = 0x24000008;
constexpr gameid::CONDITION_ID poisoned = 0x24000001;
constexpr gameid::CONDITION_ID spreading = 0x24000003;
constexpr gameid::CONDITION_ID charmed = 0x24000009;

// Unscoped, so that the names convert to the plain integers that the table ids and make() take.
// Statue is 0x101 and giant 0x102.
enum : std::int32_t { soldier = 0x100, statue, giant };

// Base of every test here. GoogleTest builds a new one for each test, so a table that one test
// replaces is filled again before the next.
class ConditionKinds : public testing::Test {
protected:
    // Durations are written as ranges whose two ends are equal, which leaves nothing to chance and
    // lets tests expect exact turn counts.
    ConditionKinds() {
        // Three builds cover the cases the rules tell apart: an ordinary unit of one cell, an
        // inanimate one that conditions cannot reach, and one of two by two cells for the hold
        // test.
        store.data.put_table(
            info::unit_table,
            {{.id = soldier, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = statue,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 1, 1, 1}},
              .flags = {info::unit_flag_t::inanimate}},
             {.id = giant, .kind = info::unit_kind_t::unit, .size = 2, .unit = {.growth_base = {100, 1, 1, 1}}}});
        // Two rows with different lengths, so that a test can see which row a power selected: 3
        // turns means row 0, 5 turns row 1.
        info::conditioninf_t slow{.id = slowed};
        // Row 0: 3 turns for every rank; row 1: 5 turns.
        for (auto& range : slow.durations[0]) {
            range = {3, 3};
        }
        for (auto& range : slow.durations[1]) {
            range = {5, 5};
        }
        // Only the first two ranks get a duration, which is enough for the units that receive
        // poison here.
        info::conditioninf_t poison{.id = poisoned};
        poison.durations[0][0] = {4, 4};
        poison.durations[0][1] = {4, 4};
        // The flag makes this the condition that the copying kind, 61, carries from its user to a
        // foe.
        info::conditioninf_t shared{.id = spreading, .flags = {info::condition_flag_t::copied_to_foes}};
        shared.durations[0] = {{{2, 2}, {2, 2}, {2, 2}}};
        info::conditioninf_t charm{.id = charmed};
        charm.durations[0] = {{{2, 2}, {2, 2}, {2, 2}}};
        store.data.put_table(info::condition_table, {slow, poison, shared, charm});
        store.data.put_table(info::passive_table, {info::passiveinf_t{.id = slowed, .kind = 40},
                                                   info::passiveinf_t{.id = poisoned, .kind = 41},
                                                   info::passiveinf_t{.id = spreading, .kind = 42},
                                                   info::passiveinf_t{.id = charmed, .kind = 43}});
        // The hooks are global and survive a test, so each test starts from empty ones and sets
        // just those it listens to.
        unit::unit_hooks() = {};
        strike_hooks() = {};
    }
    // The test body's locals are gone by the time this runs, and hooks set there refer to them.
    // Emptying the hooks here keeps later code from calling into dead counters and vectors.
    ~ConditionKinds() override { strike_hooks() = {}; }

    // The type decides how rules treat the unit: 0x100 is an enemy, 1 the player and 2 a
    // companion. The race picks the row of the unit table, so an enemy and a player can share the
    // soldier's row.
    std::shared_ptr<unit::enemy_unit_t> make(std::int32_t race, std::uint32_t type = 0x100) {
        return test::loose_enemy(serial, race, type);
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

// The turn count is built in steps: the power picks a row, a duration of the line's own replaces
// the row's, the receiver may double it, and a bonus is added before the floor of 1.
TEST_F(ConditionKinds, ADurationComesFromItsTableRowAndSlowingLastsTwiceOnOthers) {
    // The power, duration and bonus are handed to give_condition as they stand; expected is the
    // turn count it reports.
    struct case_t {
        const char* name;
        std::uint32_t receiver_type;
        std::int32_t power;
        std::int32_t duration;
        std::int32_t bonus;
        std::int32_t expected;
    };
    // Traced: the enemy gets 3 * 2 = 6. Power 7 is pulled back to row 1 and gives 5, power -2 to
    // row 0 and gives 3. A duration of 2 with a bonus of 3 makes 5, while 2 - 9 = -7 is raised to
    // 1.
    const std::vector<case_t> cases{
        {"an enemy takes twice the table's 3", 0x100, 0, any_id, 0, 6},
        {"the player takes the table's 3", 1, 0, any_id, 0, 3},
        {"row 1", 1, 1, any_id, 0, 5},
        // The table has two rows: a power beyond them takes the nearer.
        {"power beyond the rows", 1, 7, any_id, 0, 5},
        {"negative power", 1, -2, any_id, 0, 3},
        {"the line's own duration and a bonus", 1, 0, 2, 3, 5},
        {"a bonus never takes a duration below 1", 1, 0, 2, -9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both units are new in each case, so no receiver already carries a slowing from the case
        // before.
        const auto giver = make(soldier);
        const auto receiver = make(soldier, c.receiver_type);
        const auto given =
            give_condition(*giver, *receiver, *info::find_conditioninf(slowed), c.power, c.duration, c.bonus);
        EXPECT_TRUE(given.landed);
        EXPECT_EQ(given.duration, c.expected);
        EXPECT_TRUE(receiver->has_condition(slowed));
    }
}

// Two separate rules meet here. Who gives the charm decides whether the receiver is marked, and
// whether the receiver is a companion decides if the mark costs it a turn later. The last case has
// the mark without the cost.
TEST_F(ConditionKinds, ACharmFromItsOwnSideShortensWhatACompanionReceivesLater) {
    constexpr std::uint32_t player = 1;
    constexpr std::uint32_t companion = 2;
    constexpr std::uint32_t enemy = 0x100;
    // The field marked is the expected state of shortens_conditions after the charm; later_slowing
    // is the length of a slowing given afterwards.
    struct case_t {
        const char* name;
        std::uint32_t charmer;
        std::uint32_t charmed_unit;
        bool marked;
        std::int32_t later_slowing;
    };
    // Slowing lasts the table's 3 turns, twice on anyone but the player: 6, one turn less once marked.
    const std::vector<case_t> cases{
        {"a companion charms a companion", companion, companion, true, 5},
        {"an enemy charms a companion", enemy, companion, false, 6},
        {"the player charms a companion", player, companion, false, 6},
        {"an enemy charms an enemy, which is no companion", enemy, enemy, true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshots stand for the two sides of one use. What was given is read from raw, the
        // unit behind the snapshot.
        unit_snapshot_t charmer(make(soldier, c.charmer));
        unit_snapshot_t receiver(make(soldier, c.charmed_unit));
        const info::skillinf_t line{.id = 0x800600, .kind = 4};
        // The use holds plain pointers to the snapshot and the line, so both are declared first
        // and outlive it.
        const condition_use_t use{.use = {.user = &charmer}, .line = &line};
        (void)add_condition_to_unit(use, receiver, &charmer, *info::find_conditioninf(charmed), 0, any_id, 0, {}, {});
        // Stops the test here if the charm failed, since the mark and the shorter slowing would
        // then say nothing about charming.
        ASSERT_TRUE(receiver.raw->has_condition(charmed));
        // An unmarked unit may have no controller at all, so the pointer is tested before the flag
        // is read.
        EXPECT_EQ(receiver.raw->ai != nullptr && receiver.raw->ai->shortens_conditions, c.marked);

        // Given directly, without a line, by the same charmer. For a marked companion the table's
        // 3 turns become 6 and then 5.
        const auto later = give_condition(*charmer.raw, *receiver.raw, *info::find_conditioninf(slowed), 0, any_id, 0);
        EXPECT_EQ(later.duration, c.later_slowing);
    }
}

// The memos go when the slowing really changes the unit's list, not when it is merely tried. Three
// receivers show this: one whose list stays as it was, one that is slowed, and the player.
TEST_F(ConditionKinds, SlowingThatLandsOnAnNpcMakesItForgetWhomItWasAfter) {
    // The two memos differ in every field and from the default, so a memo that was cleared or
    // swapped with the other shows up in the comparison.
    const target_memo_t struck{.memo_cell = 12, .memo_key = 3, .memo_turn = 4};
    const target_memo_t blocked{.memo_cell = 20, .memo_key = 5, .memo_turn = 6};
    // Has to run before the slowing, as the memos are what the slowing may wipe.
    const auto remember = [&](unit::unit_t& unit) {
        ai_of(unit).memo_a = struck;
        ai_of(unit).memo_b = blocked;
    };
    unit_snapshot_t giver(make(soldier));
    const info::skillinf_t line{.id = 0x800600, .kind = 4};
    const condition_use_t use{.use = {.user = &giver}, .line = &line};
    // Whether the receiver's list changed.
    const auto slow = [&](unit_snapshot_t& receiver) {
        // The pair keeps the attempt apart from its result: tried is true for all three receivers,
        // while landed is false for the one whose condition has no passive row.
        const auto [tried, landed] =
            add_condition_to_unit(use, receiver, &giver, *info::find_conditioninf(slowed), 0, any_id, 0, {}, {});
        EXPECT_TRUE(tried);
        // Ties the reported change to the unit itself: landed may be true only if the unit now
        // carries the slowing.
        EXPECT_EQ(receiver.raw->has_condition(slowed), landed);
        return landed;
    };

    // A slowing that has no rows to give leaves the list as it was, and the npc keeps its memos.
    store.data.put_table(info::passive_table, {info::passiveinf_t{.id = poisoned, .kind = 41}});
    // Its memos must survive, which shows that the wipe depends on landing and not on the call.
    unit_snapshot_t unchanged(make(soldier));
    remember(*unchanged.raw);
    EXPECT_FALSE(slow(unchanged));
    EXPECT_EQ(unchanged.raw->ai->memo_a, struck);
    EXPECT_EQ(unchanged.raw->ai->memo_b, blocked);
    // Puts back a passive row for slowing, without which the next two receivers could not be
    // slowed either.
    store.data.put_table(info::passive_table, {info::passiveinf_t{.id = slowed, .kind = 40}});

    unit_snapshot_t enemy(make(soldier));
    remember(*enemy.raw);
    EXPECT_TRUE(slow(enemy));
    EXPECT_EQ(enemy.raw->ai->memo_a, target_memo_t{});
    EXPECT_EQ(enemy.raw->ai->memo_b, target_memo_t{});
    // A cleared memo has -2 as its turn, not 0; the comparison with a default memo alone would not
    // pin that number.
    EXPECT_EQ(enemy.raw->ai->memo_b.memo_turn, -2);

    // The player is no npc.
    auto player = unit::make_player_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(soldier), {0, 0},
                                                                   0, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    // The player's controller has the same memo fields, so they can be filled here and a wrongly
    // applied wipe would be seen.
    remember(*player);
    unit_snapshot_t hero(player);
    EXPECT_TRUE(slow(hero));
    EXPECT_EQ(player->ai->memo_a, struck);
    EXPECT_EQ(player->ai->memo_b, blocked);
}

// A hold ties two units, and follow_hold moves the held one after its holder has moved. Rectangles
// are left, top, right, bottom with the last two outside, so {4, 4, 6, 6} covers four cells.
TEST_F(ConditionKinds, AHeldUnitFollowsToTheNearestCellOfItsHolder) {
    const auto holder = make(giant);
    holder->rect = {4, 4, 6, 6};
    const auto held = make(soldier);
    held->rect = {9, 6, 10, 7};
    (void)unit::unit_t::begin_hold(*holder, *held);
    // Moved by hand after the hold began, so the held unit stays behind until follow_hold is
    // called.
    holder->rect = {6, 4, 8, 6};
    std::vector<unit::cell_rect_t> moves;
    // Adds two entries for each move, the rectangle before and the one after, so one move leaves
    // two elements in the vector.
    const auto record = [&](unit::unit_t&, const unit::cell_rect_t& before, const unit::cell_rect_t& after) {
        moves.push_back(before);
        moves.push_back(after);
    };
    // From the held unit's centre (9.5, 6.5) the nearest of the four cells is (7, 5).
    follow_hold(*holder, record);
    // The centre of (7, 5) is (7.5, 5.5), at 2 across and 1 down from the held unit. Cell (7, 4)
    // is 2 and 2 away, and the cells at x = 6 are 3 across.
    EXPECT_EQ(moves, (std::vector<unit::cell_rect_t>{{9, 6, 10, 7}, {7, 5, 8, 6}}));
    // The hold also notes the holder's new corner.
    EXPECT_EQ(holder->holding()->holder_now, (math::point_t{6, 4}));
    moves.clear();
    // The held unit is already on its cell, so a second call reports no move. Calling it
    // repeatedly is therefore harmless.
    follow_hold(*holder, record);
    EXPECT_TRUE(moves.empty());
    // A holder of one cell takes the held unit onto its own cell.
    const auto small = make(soldier);
    small->rect = {1, 1, 2, 2};
    const auto caught = make(soldier);
    caught->rect = {2, 1, 3, 2};
    (void)unit::unit_t::begin_hold(*small, *caught);
    // This holder has not moved since the hold began, yet the held unit is still pulled from (2,
    // 1) to (1, 1).
    follow_hold(*small, record);
    EXPECT_EQ(caught->rect, (unit::cell_rect_t{1, 1, 2, 2}));
}

// One table drives four kinds: 4 gives a condition, 5 takes one away, 61 copies the user's and 6
// shows marks. The outcome is 2 for a hit and 0 for a miss.
TEST_F(ConditionKinds, EachConditionKindTakesEffectOnAHitAndRefusesWhatItCannotReach) {
    static const info::unitinf_t trap{.id = 0x03000001};
    std::int32_t marks = 0;
    // Counts by reference into a local of this test; the fixture empties the hook afterwards.
    strike_hooks().condition_marks = [&](act::action_t*, unit::unit_t&) { ++marks; };
    // The field word becomes the line's first parameter, the condition that kinds 4 and 5 work on.
    // The field answer is the expected return value, from which the checks on the unit are derived
    // too.
    struct case_t {
        const char* name;
        std::int32_t kind;
        std::int32_t word;
        std::int32_t race;
        std::int32_t outcome;
        bool same_unit;
        bool trap;
        bool answer;
    };
    const std::vector<case_t> cases{
        {"condition on a hit", 4, poisoned, soldier, 2, false, false, true},
        {"condition on a miss", 4, poisoned, soldier, 0, false, false, false},
        {"condition on an inanimate target", 4, poisoned, statue, 2, false, false, false},
        {"refresh on a hit", 5, slowed, soldier, 2, false, false, true},
        {"refresh on a miss", 5, slowed, soldier, 0, false, false, false},
        {"refresh naming sides waits for the floor", 5, slowed, soldier, 2, false, false, false},
        {"copy on a hit", 61, 0, soldier, 2, false, false, true},
        {"copy onto the user itself", 61, 0, soldier, 2, true, false, false},
        {"copy by a trap", 61, 0, soldier, 2, false, true, false},
        {"balloon", 6, 0, soldier, 2, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case, because the marks kind must call its hook exactly once.
        marks = 0;
        unit_snapshot_t user(make(soldier, 1));
        (void)give_condition(*user.raw, *user.raw, *info::find_conditioninf(spreading), 0, any_id, 0);
        // The user has just been given the spreading condition, so that the copying kind has
        // something to carry over. Other kinds ignore it.
        unit_snapshot_t other(make(c.race));
        // A reference and not a copy: in the case where the user is its own target, both names
        // have to lead to one snapshot.
        unit_snapshot_t& target = c.same_unit ? user : other;
        // A refresh needs a condition to remove, so the target is slowed first.
        if (c.kind == 5) {
            (void)give_condition(*user.raw, *target.raw, *info::find_conditioninf(slowed), 0, any_id, 0);
        }
        // A scale of 100 makes the landing certain, which leaves the outcome, the target and the
        // source as the reasons for a refusal.
        info::skillinf_t line{.id = 0x800600, .kind = c.kind, .scale = 100};
        line.params[0] = c.word;
        // Told apart by its name because the case table has no column for the second parameter.
        // With that parameter set, the refresh does nothing to a target even on a hit.
        if (std::string_view(c.name) == "refresh naming sides waits for the floor") {
            line.params[1] = 1;
        }
        condition_use_t use{.use = {.trap_source = c.trap ? &trap : nullptr, .user = &user}, .line = &line};
        // The kinds ask this callback whether the condition lands on a unit. It refers to the line
        // and user of this round, so it is valid for this round only.
        use.landing = [&](unit_snapshot_t& t, const info::conditioninf_t& r) {
            return line_landing(line, t, &user, r);
        };
        // New maps for each case, so that nothing remembered about a unit in one case answers for
        // the next.
        std::map<gameid::UNIT_ID, std::int32_t> reflect_memo;
        std::map<gameid::UNIT_ID, std::int32_t> hit_memo;
        bool answer = false;
        switch (c.kind) {
        case 4:
            answer = give_line_condition(use, reflect_memo, hit_memo, target, c.outcome);
            EXPECT_EQ(target.raw->has_condition(poisoned), c.answer);
            break;
        case 5:
            answer = refresh_target(use, target, c.outcome);
            // Turned round compared with kind 4: a refresh that worked leaves the target without
            // the condition, and a refused one leaves it slowed.
            EXPECT_EQ(target.raw->has_condition(slowed), !c.answer);
            break;
        case 61:
            answer = copy_user_conditions(use, target, c.outcome);
            // When the user is the target it carried the condition beforehand, so its presence
            // would prove nothing.
            if (!c.same_unit) {
                EXPECT_EQ(target.raw->has_condition(spreading), c.answer);
            }
            break;
        case 6:
            // Takes no outcome: the marks are shown through the hook whatever the strike did.
            answer = show_marks(use, target);
            EXPECT_EQ(marks, 1);
            break;
        }
        EXPECT_EQ(answer, c.answer);
    }
}

// The target carries a passive that turns the condition back on the user. The log line, the flag
// on the target and the callback come with the reflection itself; the return value tells whether
// the condition then landed on the user.
TEST_F(ConditionKinds, AReflectedConditionLineSaysSoWhetherOrNotItLandsOnTheUser) {
    constexpr gameid::CONDITION_ID mirrored = 0x24000040;
    info::conditioninf_t condition{.id = mirrored};
    condition.durations[0] = {{{2, 2}, {2, 2}, {2, 2}}};
    // What comes back is the same condition, so a single id can be looked for on both units.
    condition.reflected_as = {mirrored, 0};
    // Replaces the fixture's whole table: from here on, this condition is the only one that can be
    // found.
    store.data.put_table(info::condition_table, {condition});
    store.data.put_table(info::passive_table, {info::passiveinf_t{.id = mirrored, .kind = 43}});
    // Supplies the text that the reflection logs. Without it there would be no known wording to
    // look for.
    store.data.put_document(u"btText", R"({"2": {"199": "It bounced off <unit>"}})");
    // Static, because the entry put on the target stores a pointer to this record.
    static const info::passiveinf_t mirror{.id = 0x24000300, .kind = 101};
    info::conditioninf_t origin{.id = 0x24000300};
    std::vector<std::u16string> lines;
    strike_hooks().log_line = [&](act::action_t*, std::u16string text, std::shared_ptr<bool>) {
        lines.push_back(std::move(text));
    };
    // A near chance of 100 lands what comes back on the user, one of 0 lands nothing.
    for (const float chance : {100.0f, 0.0f}) {
        SCOPED_TRACE(chance);
        lines.clear();
        unit_snapshot_t user(make(soldier, 1));
        const auto target_unit = make(soldier);
        // Placed straight into the unit's list, past the giving rules, so the target has the
        // passive whatever those rules would say.
        target_unit->conditions_for_update().push_back({mirror.kind, {mirror.id, 1, &mirror}, &origin, 1.0});
        // The list was changed by hand, so anything the unit had worked out from it must be
        // dropped before the passive is looked up.
        target_unit->clear_caches();
        unit_snapshot_t target(target_unit);
        info::skillinf_t line{.id = 0x800600, .kind = 4, .scale = chance};
        line.params[0] = mirrored;
        line.flags.set(info::skill_flag_t::aims_at_foes);
        // Remembers which reflections were already logged. A new set in each round lets both
        // rounds log their line once.
        std::set<std::pair<gameid::UNIT_ID, std::int32_t>> logged;
        int heard = 0;
        condition_use_t use{.use = {.reflect_logged = &logged, .user = &user}, .line = &line};
        use.landing = [&](unit_snapshot_t& t, const info::conditioninf_t& r) {
            return line_landing(line, t, &user, r);
        };
        use.reflected = [&] { ++heard; };
        std::map<gameid::UNIT_ID, std::int32_t> reflect_memo;
        std::map<gameid::UNIT_ID, std::int32_t> hit_memo;
        // With a chance of 100 the condition returns and lands, giving true. With 0 it is still
        // reflected but lands on nobody, giving false.
        EXPECT_EQ(give_line_condition(use, reflect_memo, hit_memo, target, 2), chance > 0);
        EXPECT_EQ(user.raw->has_condition(mirrored), chance > 0);
        // Holds in both rounds: a reflected condition does not reach the unit it was aimed at,
        // even when the user escapes it.
        EXPECT_FALSE(target_unit->has_condition(mirrored));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::u16string& text) { return text.starts_with(u"It bounced off "); }),
                  1)
            << testing::PrintToString(lines);
        // The flag belongs to the unit that reflected, not to the one that got the condition back.
        EXPECT_TRUE(target.strike.reflected);
        EXPECT_FALSE(user.strike.reflected);
        EXPECT_EQ(heard, 1);
    }
}

// Goes through condition_t and a real order, where the test above passed its own set. What
// prevents a second log line has to last longer than one condition_t, as each line of the use
// builds a new one.
TEST_F(ConditionKinds, AReflectionIsLoggedOnceInAnOrderWhicheverLinesMeetIt) {
    constexpr gameid::CONDITION_ID mirrored = 0x24000040;
    info::conditioninf_t condition{.id = mirrored};
    condition.reflected_as = {mirrored, 0};
    store.data.put_table(info::condition_table, {condition});
    store.data.put_document(u"btText", R"({"2": {"199": "It bounced off <unit>"}})");
    static const info::passiveinf_t mirror{.id = 0x24000300, .kind = 101};
    info::conditioninf_t origin{.id = 0x24000300};
    std::vector<std::u16string> lines;
    strike_hooks().log_line = [&](act::action_t*, std::u16string text, std::shared_ptr<bool>) {
        lines.push_back(std::move(text));
    };
    const auto user_unit = make(soldier, 1);
    unit_snapshot_t user(user_unit);
    const auto target_unit = make(soldier);
    target_unit->conditions_for_update().push_back({mirror.kind, {mirror.id, 1, &mirror}, &origin, 1.0});
    target_unit->clear_caches();
    unit_snapshot_t target(target_unit);
    // A near chance of 0: nothing comes back onto the user.
    info::skillinf_t line{.id = 0x800600, .kind = 4, .scale = 0};
    line.params[0] = mirrored;
    line.flags.set(info::skill_flag_t::aims_at_foes);
    // Shared by both rounds below. A new order for each round would be a new use and could log
    // again.
    auto order = act::make_act_action(act::user_t(*user_unit, false, false, 0), 0, false, nullptr, 0, line, 0);
    footer_ids_t footer_ids;
    level_result_ctx_t request(&line, 0, std::shared_ptr<unit::unit_t>{}, 0);
    // Refers to the element just added; no other subject is added while it is in use.
    auto& subject = order->subjects.emplace_back(*target_unit);
    // Grade 2 is a hit. A miss would end the matter before the mirror is met.
    subject.hit_grade = 2;
    // Two lines of one use meet the same mirror.
    for (int i = 0; i < 2; ++i) {
        condition_t kind(*order, user, footer_ids, request, line, nullptr);
        // False although the reflection was handled, since nothing landed on either unit.
        EXPECT_FALSE(kind.apply(subject, target));
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::u16string& text) { return text.starts_with(u"It bounced off "); }),
              1)
        << testing::PrintToString(lines);
}

// Copying has to report twice, once as a log line and once through the hook that shows a target's
// conditions, and both times about the unit that received the copy.
TEST_F(ConditionKinds, ACopiedConditionIsAnnouncedOnItsNewCarrier) {
    store.data.put_document(u"btText", R"({"2": {"32": "<unit> spreads it"}})");
    std::vector<std::u16string> lines;
    strike_hooks().log_line = [&](act::action_t*, std::u16string text, std::shared_ptr<bool>) {
        lines.push_back(std::move(text));
    };
    int orders = 0;
    // Keeps the address the hook was given, so that the test can tell the caller's own snapshot
    // from a copy of it or from the user's.
    const unit_snapshot_t* shown = nullptr;
    strike_hooks().target_conditions = [&](act::action_t*, unit_snapshot_t& target,
                                           const std::vector<gameid::CONDITION_ID>&) {
        shown = &target;
        ++orders;
    };
    unit_snapshot_t user(make(soldier, 1));
    (void)give_condition(*user.raw, *user.raw, *info::find_conditioninf(spreading), 0, any_id, 0);
    unit_snapshot_t target(make(soldier));
    const info::skillinf_t line{.id = 0x800600, .kind = 61};
    // No landing callback is set, and the copy still goes through on a hit.
    const condition_use_t use{.use = {.user = &user}, .line = &line};
    EXPECT_TRUE(copy_user_conditions(use, target, 2));
    EXPECT_TRUE(target.raw->has_condition(spreading));
    // Stops here if the count is wrong, because the next check reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    // Compares the end only, which leaves the way the unit's name is written out of this test.
    EXPECT_TRUE(lines[0].ends_with(u" spreads it")) << testing::PrintToString(lines);
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(shown, &target) << "the change is shown on its new carrier";
}

// The unit that receives the hold condition holds its giver, which turns to face it; a hold given to oneself joins
// nobody.
TEST_F(ConditionKinds, AHoldConditionMakesItsReceiverHoldTheGiver) {
    constexpr gameid::CONDITION_ID hold = 0x24000007;
    info::conditioninf_t record{.id = hold};
    record.durations[0] = {{{3, 3}, {3, 3}, {3, 3}}};
    store.data.put_table(info::condition_table, {record});
    store.data.put_table(info::passive_table, {info::passiveinf_t{.id = hold, .kind = 44}});
    // The giver stands at (3, 5) and the receiver at (3, 4). Rows grow southwards, so the giver is
    // directly south.
    const auto giver = make(soldier);
    giver->rect = {3, 5, 4, 6};
    const auto receiver = make(soldier);
    receiver->rect = {3, 4, 4, 5};
    const auto given = give_condition(*giver, *receiver, *info::find_conditioninf(hold), 0, any_id, 0);
    ASSERT_TRUE(given.landed);
    // Must hold before the lines below, which go through the pointer it returns.
    ASSERT_TRUE(receiver->holding());
    // The hold refers to the held unit weakly, so it has to be locked and does not keep that unit
    // alive.
    EXPECT_EQ(receiver->holding()->held.lock(), giver);
    // Both units refer to one and the same hold, which is how either side can find the other.
    EXPECT_EQ(giver->held_by(), receiver->holding());
    EXPECT_EQ(receiver->holding()->dir, 4) << "the giver stands south of its holder";
    EXPECT_EQ(given.facing, 0) << "and faces north, to it";

    const auto alone = make(soldier);
    const auto self = give_condition(*alone, *alone, *info::find_conditioninf(hold), 0, any_id, 0);
    EXPECT_TRUE(self.landed);
    // A facing of -1 means that nobody has to turn. The condition itself still lands on the unit.
    EXPECT_EQ(self.facing, -1);
    EXPECT_FALSE(alone->in_hold());
}

// Being poisoned is credited to its giver in the dungeon data, which keeps the race and type of
// the giver, here a soldier of type 0x100.
TEST_F(ConditionKinds, ThePlayersPoisonerIsRemembered) {
    const auto giver = make(soldier);
    const auto player = make(soldier, 1);
    const auto given = give_condition(*giver, *player, *info::find_conditioninf(poisoned), 0, any_id, 0);
    EXPECT_TRUE(given.landed);
    // The table's own 4 turns, not doubled, because the receiver is the player.
    EXPECT_EQ(given.duration, 4);
    EXPECT_EQ(data::dungeon_data().givers[0], (data::condition_giver_t{soldier, 0x100}));
}

// The answer of resist_roll is true when the condition lands. Immunity is looked at first and the
// landing test second; forcing skips the immunity and leaves the landing test.
TEST_F(ConditionKinds, TheResistanceRollAndTheLandingTestDecideTogether) {
    // Passive kind 3 resists the condition named in its first parameter, and a value of 1 resists
    // it completely. Built in a lambda so that the finished record can be static and const.
    static const info::passiveinf_t immune = [] {
        info::passiveinf_t record{.id = 0x24000200, .kind = 3};
        record.params[0] = poisoned;
        record.values = {1, 1, 1};
        return record;
    }();
    info::conditioninf_t origin{.id = 0x24000200};
    struct case_t {
        const char* name;
        // Three answers are possible: 1 lands, -1 refuses, and 0 leaves the decision to the
        // resistance.
        std::int32_t landing;
        bool immune;
        bool forced;
        bool lands;
    };
    const std::vector<case_t> cases{
        {"no resistance lands", 0, false, false, true},
        {"a landing test of 1 lands", 1, false, false, true},
        {"a landing test of -1 does not", -1, false, false, false},
        {"a resistance of 1 is immunity, even against a landing test of 1", 1, true, false, false},
        {"forced, the landing test alone decides", 0, true, true, true},
        {"forced and refused", -1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = make(soldier);
        if (c.immune) {
            target->conditions_for_update().push_back({immune.kind, {immune.id, 1, &immune}, &origin, 1.0});
        }
        unit_snapshot_t snapshot(target);
        // Counted because the order matters as well as the result: an extra call would take a
        // random number and shift the rolls after it.
        int asked = 0;
        const landing_test_t landing = [&](unit_snapshot_t&, const info::conditioninf_t&) {
            ++asked;
            return c.landing;
        };
        EXPECT_EQ(resist_roll(landing, snapshot, *info::find_conditioninf(poisoned), nullptr, c.forced), c.lands);
        // An immune target is refused before its landing test, which would draw on the condition word.
        EXPECT_EQ(asked, c.immune && !c.forced ? 0 : 1);
    }
    // Chances: 100 or more always lands, between 1 and 100 leaves it to the roll, 0 never lands.
    const auto target = make(soldier);
    // A chance of 50 gives 0, which passes the decision on, while a chance of 0 gives -1, a firm
    // refusal.
    EXPECT_EQ(landing_from_chance(50, *target), 0);
    EXPECT_EQ(landing_from_chance(0, *target), -1);
}

// Three things block a condition before any roll: an inanimate unit, a missing record and a unit
// that is no longer alive.
TEST_F(ConditionKinds, OnlyALivingAnimateUnitReceivesAndOnlyAChangeHasAMessage) {
    unit_snapshot_t statue_snapshot(make(statue));
    unit_snapshot_t soldier_snapshot(make(soldier));
    const auto* poison = info::find_conditioninf(poisoned);
    EXPECT_FALSE(can_receive(statue_snapshot, poison, nullptr));
    EXPECT_TRUE(can_receive(soldier_snapshot, poison, nullptr));
    EXPECT_FALSE(can_receive(soldier_snapshot, nullptr, nullptr));
    // Hit points are fractional, and half a point does not count as alive.
    soldier_snapshot.raw->set_hp(0.5, false);
    EXPECT_FALSE(can_receive(soldier_snapshot, poison, nullptr));

    // The cursed wear reaches only the player, through a weapon it wears that can still wear down (above -99).
    static const info::unitinf_t sword{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    static const info::conditioninf_t cursed_wear{.id = 0x24000014};
    unit_snapshot_t player(make(soldier, 1));
    // Refused at first because the player has no worn weapon yet; the same call succeeds once the
    // sword is in the list.
    EXPECT_FALSE(can_receive(player, &cursed_wear, nullptr));
    auto& worn = data::edit_item_list(data::item_container_t::items).records;
    // The item counts as worn through its equipment flag, and as the player's because its owner is
    // the player's race id.
    worn.push_back({.id = sword.id, .info = &sword, .flags = data::item_flag::equipment, .owner = soldier});
    EXPECT_TRUE(can_receive(player, &cursed_wear, nullptr));
    EXPECT_FALSE(can_receive(soldier_snapshot, &cursed_wear, nullptr));
    // The boundary itself: at -99 the weapon can lose nothing more, so there is nothing for the
    // condition to act on.
    data::edit_item_list(data::item_container_t::items).records.back().level = -99;
    EXPECT_FALSE(can_receive(player, &cursed_wear, nullptr));

    // The second argument tells whether anything changed, and without a change the line is 0,
    // meaning no message. The third chooses between two wordings for poison, 26 and 25.
    EXPECT_EQ(condition_message(poisoned, true, false).line, 26);
    EXPECT_EQ(condition_message(poisoned, true, false).speech, 18);
    EXPECT_EQ(condition_message(poisoned, true, true).line, 25);
    EXPECT_EQ(condition_message(poisoned, false, false).line, 0);
    EXPECT_EQ(condition_message(0x24000032, true, false).line, 272);
    EXPECT_EQ(condition_message(0x24000099, true, false).line, 0);
}

// Usefulness guides the choice of a target before a skill is used. Giving and refreshing judge the
// same unit in opposite ways: once the foe is poisoned, the first has no point and the second has.
TEST_F(ConditionKinds, ConditionLinesAreUsefulOnlyAgainstAnimateTargetsThatLackThem) {
    info::skillinf_t line{.id = 0x800300, .kind = 4};
    line.params[0] = poisoned;
    unit_snapshot_t user(make(soldier, 1));
    unit_snapshot_t foe(make(soldier));
    unit_snapshot_t fixed(make(statue));
    EXPECT_EQ(condition_usefulness(line, user, foe), usefulness_t::useful);
    EXPECT_EQ(condition_usefulness(line, user, fixed), usefulness_t::useless);
    (void)give_condition(*user.raw, *foe.raw, *info::find_conditioninf(poisoned), 0, any_id, 0);
    EXPECT_EQ(condition_usefulness(line, user, foe), usefulness_t::useless);
    // A refresh line is useful where the condition is.
    info::skillinf_t refresh{.id = 0x800301, .kind = 5};
    refresh.params[0] = poisoned;
    EXPECT_EQ(condition_usefulness(refresh, user, foe), usefulness_t::useful);
    EXPECT_EQ(condition_usefulness(refresh, user, fixed), usefulness_t::useless);
    // A companion keeps a sleeping target only as a fall-back for its attacks, unless the line may wake it.
    unit_snapshot_t companion(make(soldier, unit::type_bit::field_companion));
    unit_snapshot_t sleeper(make(soldier));
    info::conditioninf_t sleep{.id = 0x24000002};
    static const info::passiveinf_t asleep{.id = 0x24000002, .kind = 43};
    // Sleep is not in the fixture's tables, so it is put into the list by hand together with its
    // passive.
    sleeper.raw->conditions_for_update().push_back({asleep.kind, {asleep.id, 1, &asleep}, &sleep, 3.0});
    info::skillinf_t attack{.id = 0x800302, .kind = 2};
    attack.params[0] = info::attack_flag::physical;
    EXPECT_EQ(condition_usefulness(attack, companion, sleeper), usefulness_t::fallback);
    // Adds the bit by which the line may wake its target. The physical flag stays set, so only
    // this bit accounts for the change from fallback to useful.
    attack.params[0] |= 1 << 19;
    EXPECT_EQ(condition_usefulness(attack, companion, sleeper), usefulness_t::useful);
    EXPECT_EQ(condition_usefulness(attack, user, sleeper), usefulness_t::useful);
}

// Covers three sources of a condition: a passive of the user that inflicts it, a line that draws
// one from its own parameters, and a reaction of the unit that was struck.
TEST_F(ConditionKinds, InflictingKindsGiveThePassiveConditionsAndRefuseWhatCannotReceive) {
    // Passive kind 2 gives the condition in its first parameter. A value of 100 for every rank
    // makes it certain.
    static const info::passiveinf_t inflicts = [] {
        info::passiveinf_t record{.id = 0x24000300, .kind = 2};
        record.params[0] = poisoned;
        record.values = {100, 100, 100};
        return record;
    }();
    // Without this passive on the user, the draw below would lack what the greedy kind is about.
    static const info::passiveinf_t greedy{.id = 0x24000301, .kind = 78};
    static const info::passiveinf_t marked_reaction = [] {
        info::passiveinf_t record{.id = 0x24000302, .kind = 114};
        record.params[0] = slowed;
        return record;
    }();
    info::conditioninf_t origin{.id = 0x24000300};
    // Every passive in this test reaches its unit this way. The caches are cleared at once, so a
    // snapshot made before the grant still leads to a unit that knows its new passive.
    const auto grant = [&](unit::unit_t& unit, const info::passiveinf_t& record) {
        unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        unit.clear_caches();
    };
    std::vector<std::u16string> lines;
    strike_hooks().log_line = [&](act::action_t*, std::u16string text, std::shared_ptr<bool>) {
        lines.push_back(std::move(text));
    };
    // Names are found by id written in decimal: 256 is the soldier, 0x100, and 603979784 is
    // slowing, 0x24000008. The second group holds the log lines by number.
    store.data.put_document(u"btText", R"({"1": {"256": "Soldier", "603979784": "Slow"},
        "2": {"26": "<unit> is poisoned", "44": "<unit> slows down", "217": "<unit> reacts to <str>"}})");

    info::skillinf_t line{.id = 0x800400, .kind = 28};
    line.params[0] = 1;
    struct case_t {
        const char* name;
        std::int32_t race;
        std::int32_t outcome;
        bool trap;
        bool given;
    };
    static const info::unitinf_t trap{.id = 0x03000001};
    for (const auto& c : std::vector<case_t>{{"a hit", soldier, 2, false, true},
                                             {"a miss", soldier, 0, false, false},
                                             {"an inanimate target", statue, 2, false, false},
                                             {"a trap's use", soldier, 2, true, false}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        unit_snapshot_t user(make(soldier, 1));
        grant(*user.raw, inflicts);
        unit_snapshot_t target(make(c.race));
        condition_use_t use{.use = {.trap_source = c.trap ? &trap : nullptr, .user = &user}, .line = &line};
        inflict_entry_t working;
        EXPECT_EQ(inflict_conditions(use, target, c.outcome, working), c.given);
        EXPECT_EQ(target.raw->has_condition(poisoned), c.given);
        // Giving a condition through a passive also marks the target's use as changed, and a
        // refusal leaves that mark unset.
        EXPECT_EQ(target.use.passive_change, c.given);
        if (c.given) {
            // The log writes the unit's name inside colour marks, which is why the expected text
            // has brackets around it.
            EXPECT_EQ(lines, std::vector<std::u16string>{u"[ff8000]Soldier[] is poisoned"});
        }
    }

    // With a header, a used supply or weapon gives its own entries (here none); another item leaves the user's.
    strike_hooks().item_passives = [](const data::item_record_t&, std::int32_t) { return data::passive_counts_t{}; };
    static const info::skillinf_t header{.id = 0x103, .kind = 1};
    for (const auto kind : {info::unit_kind_t::weapon, info::unit_kind_t::protector}) {
        const info::unitinf_t item_info{.id = 0x08000001, .kind = kind};
        const data::item_record_t item{.id = item_info.id, .info = &item_info};
        unit_snapshot_t user(make(soldier, 1));
        grant(*user.raw, inflicts);
        unit_snapshot_t target(make(soldier));
        const condition_use_t use{.use = {.header = &header, .item = &item, .user = &user}, .line = &line};
        inflict_entry_t working;
        // The weapon uses its own empty entries and gives nothing. The protector leaves the user's
        // passive in force, so the poison is given.
        EXPECT_EQ(inflict_conditions(use, target, 2, working), kind == info::unit_kind_t::protector);
    }

    // The greedy kind draws among the line's conditions that exist; with none it gives nothing.
    unit_snapshot_t greedy_user(make(soldier, 1));
    grant(*greedy_user.raw, greedy);
    info::skillinf_t greed_line{.id = 0x800401, .kind = 47};
    greed_line.params[0] = 4;
    // Names a condition that is in no table. It drops out of the draw, which leaves slowing as the
    // one possible result and makes the test repeatable.
    greed_line.params[1] = 0x24000777;
    greed_line.params[2] = slowed;
    unit_snapshot_t greed_target(make(soldier));
    condition_use_t greed{.use = {.user = &greedy_user}, .line = &greed_line};
    EXPECT_TRUE(greed_give(greed, greed_target, 2));
    EXPECT_TRUE(greed_target.raw->has_condition(slowed));
    info::skillinf_t empty_line{.id = 0x800402, .kind = 47};
    // All parameters are zero here, so there is nothing to draw from, and the answer is false even
    // on a hit.
    EXPECT_FALSE(greed_give({.use = {.user = &greedy_user}, .line = &empty_line}, greed_target, 2));

    // A unit given a marked condition reacts with its passive 114, and logs the reaction once.
    lines.clear();
    unit_snapshot_t reacting(make(soldier));
    grant(*reacting.raw, marked_reaction);
    // Set by hand to what a strike leaves behind after giving one marked condition.
    reacting.strike.smallest_marked = slowed;
    reacting.strike.marked_count = 1;
    unit_snapshot_t calm(make(soldier));
    // The calm unit is the user and gets no reaction. The struck units are passed as a list of
    // pointers.
    EXPECT_TRUE(react_to_marked({.use = {.user = &calm}}, {&reacting}));
    EXPECT_TRUE(reacting.raw->has_condition(slowed));
    // The reaction gives slowing, which could log a line of its own, so only the exact reaction
    // text is counted.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"[ff8000]Soldier[] reacts to Slow"), 1);
}

// The definitions are compared by address: each call returns the same object, so code may keep a
// pointer to it.
TEST_F(ConditionKinds, ResolutionsOwnKindsShareTheirBuiltInDefinitions) {
    EXPECT_EQ(&bad_condition_definition(), &bad_condition_definition());
    EXPECT_EQ(bad_condition_definition().kind, 60);
    EXPECT_EQ(hug_condition_definition().kind, 64);
}

} // namespace
} // namespace velmora::battle::logic
