/*
 * Checks how a blow is rolled, applied and answered in battle, with figures worked out by hand and
 * chances set so that the results are certain. The fixture fills a fresh store with four unit
 * kinds and a text document, and catches log lines through the shared strike hooks, which it
 * resets before and after a test. Units are built first, given passives where a case needs them,
 * then wrapped in snapshots that go to the roll, hit and damage functions. A second small struct
 * holds the records a hit writes to, so a test can read what the hit left behind.
 */
#include "battle/act/action.h"
#include "battle/act/participant.h"
#include "battle/logic/attack.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/records/item_record.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora::battle::logic {
namespace {

using info::passiveinf_t;
using info::skillinf_t;
namespace flag = info::attack_flag;

// The values run on from 0x100, so golem is 0x101, sturdy 0x102 and talker 0x103. The text
// documents below name units by the same numbers in decimal: 256 is the soldier and 259 the
// talker.
enum : std::int32_t { soldier = 0x100, golem, sturdy, talker };
constexpr std::int32_t any_id = std::numeric_limits<std::int32_t>::min();

// Builds an attack line whose flags sit in params[0]; params[2], the packed rates, stays zero
// until a test fills it. The defaults leave the damage unscaled, and element -1 stands for a line
// without an element.
skillinf_t attack_line(std::int32_t flags, float scale = 1, float bias = 0, float ratio = 1,
                       std::int32_t element = -1) {
    skillinf_t line{.id = 0x00800101, .kind = 2, .scale = scale, .bias = bias, .ratio = ratio, .element = element};
    line.params[0] = flags;
    return line;
}

// Packs three percentages into one word: heavy in bits 0 to 7, miss in bits 8 to 15, critical from
// bit 16. Each has to stay within 0 to 255 or it spills into its neighbour. For example rates(0,
// 100, 0) is 100 << 8, which is 25600.
std::int32_t rates(std::int32_t heavy, std::int32_t miss, std::int32_t critical) {
    return heavy | miss << 8 | critical << 16;
}

// The id follows from the kind, so two records of one kind share an id and differ just in their
// contents and address. The cases that give a unit several entries of kind 5 or 7 depend on such
// twins being counted separately.
passiveinf_t passive(std::int32_t kind, std::array<std::int32_t, 4> params, std::array<float, 3> values) {
    passiveinf_t record{.id = 0x24000100 + kind, .kind = kind};
    record.params.words = params;
    record.values = values;
    return record;
}

class Damage : public testing::Test {
protected:
    Damage() {
        // The first growth value is the hit points, followed by stats 2, 3 and 4. The soldier's
        // 100, 10, 8 and 20 are the figures the sums below start from; the golem has 50 hit points
        // and the sturdy unit 345.
        store.data.put_table(
            info::unit_table,
            {{.id = soldier, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = golem,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {50, 5, 5, 5}},
              .flags = {info::unit_flag_t::knocked_out_not_killed}},
             {.id = sturdy, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {345, 5, 5, 5}}},
             {.id = talker,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 5, 5, 5}},
              .flags = {info::unit_flag_t::speaks}}});
        // Group 1 holds names by id and group 2 the log lines by number. The golem and the sturdy
        // unit have no name here, so a test that reads a golem's line can compare just its ending.
        store.data.put_document(
            u"btText",
            R"({"1": {"256": "Soldier", "259": "Talker"}, "2": {"11": "<unit> lost TP", "12": "Critical!", "13": "Heavy!",
            "14": "<unit> took <num>", "16": "<unit> gained <num>", "198": "<skill> bounced off <unit>",
            "199": "It bounced off <unit>"}})");
        unit::unit_hooks() = {};
        strike_hooks() = {};
        // The hook captures this fixture by pointer, which is why the destructor has to clear it.
        // Tests that need the second argument, the shared flag, put their own hook in its place,
        // and then the lines member stays empty.
        strike_hooks().log_line = [this](act::action_t*, std::u16string text, std::shared_ptr<bool>) {
            lines.push_back(std::move(text));
        };
    }
    // The hooks outlive the fixture. Left in place, they would call into this destroyed object, or
    // into the locals of a finished test body, as soon as a later test logged a line.
    ~Damage() override {
        strike_hooks() = {};
        unit::unit_hooks() = {};
    }

    // Units of both sides come from the enemy factory and the type tells them apart: the default
    // 0x100 is an enemy, while tests that need the player's side pass 1 or the companion bit.
    std::shared_ptr<unit::enemy_unit_t> make(std::int32_t race, math::point_t at = {0, 0}, std::uint32_t type = 0x100) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, 0, type, {1, 2, 3, 4}, nullptr),
            true, 1);
        unit->type = type;
        return unit;
    }

    /// Gives the unit the passives through a condition of its own.
    void give(unit::unit_t& unit, const std::vector<passiveinf_t>& records) {
        for (const auto& record : records) {
            // The condition stores a pointer to the record, so each one is copied to the heap,
            // where its address stays put while the vector grows. The copies live in the fixture
            // and so last longer than the units a test body creates.
            kept.push_back(std::make_unique<passiveinf_t>(record));
            unit.conditions_for_update().push_back({record.kind, {record.id, 1, kept.back().get()}, &origin, 1.0});
        }
        // The conditions were pushed straight into the unit's list, so anything it worked out from
        // the earlier list has to be dropped before the passives are looked up.
        unit.clear_caches();
    }

    // Groups the records by kind and counts them by address, not by id: the same pointer given
    // twice counts 2, while two equal records at different addresses count 1 each. The table does
    // not own the records, so they must outlive it.
    static passive_source_t::table_t table_of(const std::vector<const passiveinf_t*>& records) {
        passive_source_t::table_t table;
        for (const auto* record : records) {
            table[record->kind][record] += 1;
        }
        return table;
    }

    // Gives a placeholder for an index past the end, so a line that was not logged shows up as a
    // failed comparison and not as an out-of-range read.
    std::u16string line_text(std::size_t i) const { return i < lines.size() ? lines[i] : u"(none)"; }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    info::conditioninf_t origin{.id = 0x24000100};
    // Owns the passive records that the units' conditions point to.
    std::vector<std::unique_ptr<passiveinf_t>> kept;
    std::vector<std::u16string> lines;
};

// Attacker stats 2 = 10 and 4 = 20; defender stat 3 = 8 (half of it, 4, is the defence) and 100 hit points, of rank 1
// (an enemy), so that rank values are the second float of an entry.
struct roll_case_t {
    const char* name;
    skillinf_t line;
    std::vector<passiveinf_t> attacker_passives;
    std::vector<passiveinf_t> defender_passives;
    // A double, since criticals and certain kills end on a fraction just below a whole number. It
    // is compared exactly.
    double expected;
    bool critical;
    // Goes into the roll as 2; a heavy hit changes it to 3.
    std::int32_t outcome;
};

// Runs one roll for each row. The defender's passives reach the roll through conditions on the
// unit, while the attacker's come from a table handed to its passive source, so both ways in are
// covered.
TEST_F(Damage, AttackLinesRollTheDamageWorkedOutByHand) {
    skillinf_t critical_line = attack_line(flag::physical);
    // A rate of 100 for one result and 0 for the others makes the roll certain, so the row can
    // expect an exact figure.
    critical_line.params[2] = rates(0, 0, 100);
    skillinf_t heavy_line = attack_line(flag::physical);
    heavy_line.params[2] = rates(100, 0, 0);
    const std::vector<roll_case_t> cases{
        // max(1, 10 - 4) = 6; ratio 1 gives X = (1 - 1) + 1.
        {"plain physical", attack_line(flag::physical), {}, {}, 6, false, 2},
        // 1.5 x 10 + 2 = 17, less 4 is 13; ratio 1.2 gives X = 0.2 + 1 = 1.2: 15.6, truncated.
        {"scaled physical", attack_line(flag::physical, 1.5f, 2, 1.2f), {}, {}, 15, false, 2},
        // A ratio below 1 multiplies: 6 x 0.5.
        {"ratio below one", attack_line(flag::physical, 1, 0, 0.5f), {}, {}, 3, false, 2},
        // Magical: 20 - 4 = 16; element 1 against 0.5 of a negative kind and 0.4 of a positive kind gives
        // 1 - (0.5 + (1 - 0.5) x 0.4) = 0.3: 4.8, truncated.
        {"magical with element entries",
         attack_line(flag::magical, 1, 0, 1, 1),
         {},
         {passive(5, {1, -1, 0, 0}, {0, 0.5f, 0}), passive(5, {1, 1, 0, 0}, {0, 0.4f, 0})},
         4,
         false,
         2},
        // The attacker's element bonus of 0.25 for element 0 (rank value 0.25): 16 x 1.25 = 20.
        {"element bonus",
         attack_line(flag::magical, 1, 0, 1, 0),
         {passive(4, {0, 0, 0, 0}, {0, 0.25f, 0})},
         {},
         20,
         false,
         2},
        // The defender's modifiers -0.25, 0.5 and 0.25 give T = 1 - 0.25 + 0.5 = 1.25; the attacker's additive 0.5
        // gives M3 = 1.5: 6 x 1.25 x 1.5 = 11.25.
        {"passive multipliers",
         attack_line(flag::physical),
         {passive(8, {0, 0, 0, 0}, {0, 0.5f, 0})},
         {passive(7, {0, 0, 0, 0}, {0, -0.25f, 0}), passive(7, {0, 0, 0, 0}, {0, 0.5f, 0}),
          passive(7, {0, 0, 0, 0}, {0, 0.25f, 0})},
         11,
         false,
         2},
        // The defender's physical form D + a + b D with a = 2, b = 0.5: 6 + 2 + 3.
        {"defender form", attack_line(flag::physical), {}, {passive(88, {0, 0, 0, 0}, {2, 0.5f, 0})}, 11, false, 2},
        // A critical takes the largest double below the next power of ten of the maximum, 100.
        {"critical", critical_line, {}, {}, 999.9999999999999, true, 2},
        // A heavy hit skips the defence: 10.
        {"heavy hit", heavy_line, {}, {}, 10, false, 3},
        // Fixed damage ignores stats, and the damage shown as an int saturates.
        {"fixed", attack_line(flag::fixed_damage | flag::ignores_defence, 1, 25), {}, {}, 25, false, 2},
        {"saturated", attack_line(flag::fixed_damage | flag::ignores_defence, 1, 3e9f), {}, {}, 2147483647, false, 2},
        // Certain kill leaves the largest double below the maximum plus one.
        {"certain kill", attack_line(flag::certain_kill), {}, {}, std::nextafter(101.0, 0.0), false, 2},
        {"halved", attack_line(flag::physical | flag::halved), {}, {}, 3, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto attacker = make(soldier);
        const auto defender = make(soldier, {1, 0});
        give(*defender, c.defender_passives);
        unit_snapshot_t a(attacker);
        unit_snapshot_t d(defender);
        // Both snapshots get their stats written by hand, so the expected figures rest on these
        // four numbers and not on how a unit's growth turns into stats.
        a.stats = {100, 10, 8, 20};
        d.stats = {100, 10, 8, 20};
        std::vector<const passiveinf_t*> own;
        // The pointers lead into the case's own vector, which stays unchanged and alive for the
        // whole pass, as the table needs.
        for (const auto& record : c.attacker_passives) {
            own.push_back(&record);
        }
        passive_source_t source(attacker.get(), std::make_shared<passive_source_t::table_t>(table_of(own)));
        std::int32_t outcome = 2;
        bool critical = false;
        const auto result = roll_damage({.attacker = &a,
                                         .source = &source,
                                         .defender = &d,
                                         .defender_hp = 100,
                                         .line = &c.line,
                                         .outcome = &outcome,
                                         .critical = &critical,
                                         .in_use = true});
        // Exact equality is meant: where a row ends in a whole number, the fraction must already
        // be gone. The passive multipliers work out at 11.25 and have to come back as 11.
        EXPECT_EQ(result.damage, c.expected);
        EXPECT_EQ(critical, c.critical);
        EXPECT_EQ(outcome, c.outcome);
    }
}

// Uses a defender of 345 hit points, where neighbouring doubles lie about 5.7e-14 apart. The
// certain kill therefore takes the double just under 346, written as 345.99999999999994.
TEST_F(Damage, TheSurviveRuleLeavesASliverAndACriticalTakesAtLeastTheHitPoints) {
    const auto attacker = make(soldier);
    const auto defender = make(sturdy);
    unit_snapshot_t a(attacker);
    unit_snapshot_t d(defender);
    passive_source_t source(attacker.get());
    const skillinf_t kill = attack_line(flag::certain_kill);
    EXPECT_EQ(
        roll_damage({.attacker = &a, .source = &source, .defender = &d, .defender_hp = 345, .line = &kill}).damage,
        345.99999999999994);
    const skillinf_t spare = attack_line(flag::certain_kill | flag::leaves_alive);
    // The amount left is the smallest double above 1. From 345 the subtraction rounds to 344 and
    // leaves exactly 1, because the tiny part is lost at that size; from 1.5 it gives
    // 0.4999999999999998 and leaves a hair more than 1.
    for (const double hp : {345.0, 1.5}) {
        const double damage =
            roll_damage({.attacker = &a, .source = &source, .defender = &d, .defender_hp = hp, .line = &spare}).damage;
        EXPECT_EQ(damage, hp - 1.0000000000000002);
    }
    // The pair comes back with the heavy hit first and the critical second. The miss rate of 20
    // counts towards passing 100 but not towards the divisor, which is 30 + 60 = 90.
    skillinf_t critical_line = attack_line(flag::physical);
    critical_line.params[2] = rates(30, 20, 60);
    // 30 + 20 + 60 is above 100: the critical's chance is 60 / 90, the heavy hit's 30 / 90.
    EXPECT_EQ(heavy_and_critical(critical_line), (std::pair{30.0 / 90, 60.0 / 90}));
    // The maximum here is 345, and the next power of ten above it is again 1000, so the critical
    // gives the same figure as it did for 100 hit points.
    critical_line.params[2] = rates(0, 0, 100);
    bool critical = false;
    std::int32_t outcome = 2;
    EXPECT_EQ(roll_damage({.attacker = &a,
                           .source = &source,
                           .defender = &d,
                           .defender_hp = 345,
                           .line = &critical_line,
                           .outcome = &outcome,
                           .critical = &critical})
                  .damage,
              999.9999999999999);
}

// Holds the two snapshots and the places a hit writes its results to. Both methods hand out
// pointers into this object, so it has to stay where it is and outlive the values they return.
struct hit_fixture_t {
    unit_snapshot_t user;
    unit_snapshot_t target;
    // Empty until a hit fills it, so tests assert that it is set before they read it.
    std::shared_ptr<act::hp_ex> hp;
    std::int32_t down = 0;
    std::unique_ptr<act::gauge_changes_t> gauges;
    std::shared_ptr<act::hp_ex> user_hp;
    std::int32_t user_down = 0;
    // Remembers which reflections have been logged. Each call of use() points to this same set,
    // which is how a second hit knows of the first.
    std::set<std::pair<gameid::UNIT_ID, std::int32_t>> logged;
    // The id matches that of attack_line without its 0x800000 bit, the same pairing the skill
    // tables below use for a skill and its lines.
    skillinf_t skill{.id = 0x101, .kind = 1};

    strike_use_t use() {
        return {.flags = 1,
                .user_record = {&user_hp, &user_down},
                .reflect_logged = &logged,
                .skill = &skill,
                .user = &user};
    }
    // Reads the receiver's hit points from the live unit at the moment of the call, so a second
    // hit() starts from what the first one left. The damage is taken as given: no roll, miss or
    // defence is involved.
    damage_t hit(double damage, passive_source_t& source) {
        return {.record = {&hp, &down, &gauges},
                .receiver = &target,
                .source = &user,
                .passives = &source,
                .receiver_hp = target.raw->hp(),
                .damage = damage};
    }
};

TEST_F(Damage, AUnitThatIsKnockedOutStopsAtOneUnlessItHitItself) {
    const auto golem_unit = make(golem);
    const gameid::UNIT_ID golem_id = golem_unit->id();
    std::int32_t knock_out = 0;
    // Hands out a counter for the golem alone; other units get an empty set of counters. The
    // counter is a local of the test, reached by pointer.
    strike_hooks().npc_counters = [&](unit::unit_t& unit) {
        return unit.id() == golem_id ? strike_hooks_t::npc_counters_t{.knock_out = &knock_out}
                                     : strike_hooks_t::npc_counters_t{};
    };
    hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(golem_unit)};
    passive_source_t source(f.user.raw);
    const skillinf_t line = attack_line(flag::physical);
    lines.clear();
    // The golem has 50 hit points and a flag that has it knocked out and not killed, so a blow of
    // 80 leaves it at 1 and adds one to the counter.
    EXPECT_TRUE(apply_damage(f.use(), line, f.hit(80, source)));
    EXPECT_EQ(golem_unit->hp(), 1.0);
    // The line shows the whole blow, not the 49 it left.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with(u" took 80")) << testing::PrintToString(lines.back());
    EXPECT_EQ(knock_out, 1);
    // So does the number over it: the change is marked endured.
    ASSERT_TRUE(f.hp);
    EXPECT_TRUE(f.hp->force);
    // Its own blow only marks it down.
    hit_fixture_t self{unit_snapshot_t(golem_unit), unit_snapshot_t(golem_unit)};
    passive_source_t own(golem_unit.get());
    // User and target are the same unit here, now at 1 hit point. The 5 damage leaves its hit
    // points alone and shows in the down mark.
    EXPECT_TRUE(apply_damage(self.use(), line, self.hit(5, own)));
    EXPECT_EQ(self.down, 1);
    EXPECT_EQ(golem_unit->hp(), 1.0);
}

TEST_F(Damage, DamageLinesNameTheCriticalTheHeavyHitAndTheLoss) {
    struct line_case_t {
        bool critical;
        bool heavy;
        std::vector<std::u16string> expected;
    };
    // A critical is announced without the amount, a heavy hit gets its own line ahead of the
    // amount, and a plain hit gives the amount alone. The bracketed code before the name is the
    // colour markup that the log puts in.
    const std::vector<line_case_t> cases{
        {true, false, {u"Critical!"}},
        {false, true, {u"Heavy!", u"[ff8000]Soldier[] took 30"}},
        {false, false, {u"[ff8000]Soldier[] took 30"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(make(soldier))};
        passive_source_t source(f.user.raw);
        auto hit = f.hit(30, source);
        // The marks are set on the finished damage, so they change the wording but not the 30
        // points: all three rows end at 70.
        hit.critical = c.critical;
        hit.heavy_hit = c.heavy;
        (void)apply_damage(f.use(), attack_line(flag::physical), hit);
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(f.target.raw->hp(), 70);
        ASSERT_TRUE(f.hp);
        EXPECT_EQ(f.hp->before, 100);
        EXPECT_EQ(f.hp->total, -30);
    }
}

TEST_F(Damage, AReflectionIsLoggedOnceForEachReflectingUnit) {
    const auto mirror = make(soldier, {1, 0});
    hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(mirror)};
    // The passive source belongs to the mirror, because it is the unit dealing the damage in a
    // reflection.
    passive_source_t source(mirror.get());
    // The user takes its own damage back from the mirror: the mirror is the source.
    damage_t hit{.record = {&f.user_hp, &f.user_down},
                 .per_target = false,
                 .receiver = &f.user,
                 .source = &f.target,
                 .passives = &source,
                 .receiver_hp = 100,
                 .damage = 10,
                 .reflected = true};
    (void)apply_damage(f.use(), attack_line(flag::physical), hit);
    // This hit was filled in by hand, so the hit points have to be carried forward by hand too:
    // 100, then 90, and 80 at the end. Both calls share the fixture's set of logged reflections,
    // so the second one takes its damage without a second line.
    hit.receiver_hp = 90;
    (void)apply_damage(f.use(), attack_line(flag::physical), hit);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"It bounced off [ff8000]Soldier[]"), 1);
    EXPECT_EQ(f.user.raw->hp(), 80);
}

TEST_F(Damage, AHitEndsTheConditionThatHitsEndEvenForNoDamage) {
    const auto target = make(soldier);
    info::conditioninf_t ends{.id = 0x24000019};
    // Static because the condition keeps a pointer to the row.
    static const passiveinf_t row{.id = 0x24000019, .kind = 40};
    target->conditions_for_update().push_back({row.kind, {row.id, 1, &row}, &ends, 3.0});
    hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(target)};
    passive_source_t source(f.user.raw);
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(0, source));
    // The hit carries 0 damage, so the condition can only have ended because of the hit itself.
    // The target is also marked as having had its passives changed.
    EXPECT_FALSE(target->has_condition(0x24000019));
    EXPECT_TRUE(f.target.use.passive_change);
}

TEST_F(Damage, ATpDrainGivesTheSpeechOfTheBandItFallsInto) {
    struct tp_case_t {
        std::int32_t before;
        std::int32_t drain;
        std::vector<std::int32_t> events;
    };
    // With a cap of 30, falling from 12 to 9 gives event 33, falling from 1 to 0 gives event 34,
    // and falling from 25 to 21 gives none.
    const std::vector<tp_case_t> cases{{12, 3, {33}}, {1, 1, {34}}, {25, 4, {}}};
    for (const auto& c : cases) {
        store.data.put_config({{3, std::int32_t{30}}, {4, std::int32_t{30}}});
        unit::player_set_tp(c.before);
        const auto hero = make(talker, {1, 0}, 1);
        hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(hero)};
        // The first parameter is the number of points to drain. The record sits in the attacker's
        // passive source, since the one who strikes is the one who drains.
        const passiveinf_t drain = passive(53, {c.drain, 0, 0, 0}, {1, 0, 0});
        passive_source_t source(f.user.raw, std::make_shared<passive_source_t::table_t>(table_of({&drain})));
        auto use = f.use();
        use.flags = 0;
        (void)apply_damage(use, attack_line(flag::physical), f.hit(5, source));
        EXPECT_EQ(unit::player_tp(), c.before - c.drain);
        EXPECT_EQ(f.target.strike.speech_events, c.events) << c.before;
        // The target's record shows the TP gauge fall, against the cap of 30.
        ASSERT_TRUE(f.gauges);
        const auto& tp = f.gauges->entries[1];
        EXPECT_EQ(tp.before, c.before);
        EXPECT_EQ(tp.after, c.before - c.drain);
        EXPECT_EQ(tp.total, -c.drain);
        EXPECT_EQ(tp.maximum, 30);
        // The hit touches the TP gauge alone, so the other entry must stay marked absent and not
        // read as a change of zero.
        EXPECT_EQ(f.gauges->entries[0].before, act::gauge_changes_t::absent);
    }
}

TEST_F(Damage, AnHpDrainHealsAtLeastOne) {
    const auto attacker = make(soldier);
    // Starting at 50 of 100 leaves room for healing; at full hit points a gain of 1 could not be
    // seen.
    attacker->set_hp(50, false);
    hit_fixture_t f{unit_snapshot_t(attacker), unit_snapshot_t(make(soldier))};
    // 4 % of 10 damage is 0.4.
    const passiveinf_t drain = passive(19, {0, 4, 0, 0}, {1, 1, 1});
    passive_source_t source(attacker.get(), std::make_shared<passive_source_t::table_t>(table_of({&drain})));
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(10, source));
    EXPECT_EQ(attacker->hp(), 51);
    EXPECT_EQ(line_text(1), u"[ff8000]Soldier[] gained 1");
}

TEST_F(Damage, LowHitPointsAndRepeatedHitsSetOffTheReceiversReactions) {
    const auto receiver = make(talker, {1, 0});
    // Three reactions hang on one receiver: 81 below half of its hit points, 49 below 0.4 of them,
    // and 48 on the count of hits. A single blow down to 15 % passes both thresholds at once.
    give(*receiver, {passive(81, {talker, 0, 0, 0}, {0.5f, 0, 0}), passive(49, {talker, 0, 0, 0}, {0.4f, 0, 0}),
                     passive(48, {soldier, 0, 0, 2}, {2, 0, 1})});
    // The count stands at 3 before the blow; once the split has been requested it must be back at
    // 0.
    std::int32_t hits = 3;
    strike_hooks().npc_counters = [&](unit::unit_t&) { return strike_hooks_t::npc_counters_t{.hits = &hits}; };
    hit_fixture_t f{unit_snapshot_t(make(soldier, {0, 0}, 1)), unit_snapshot_t(receiver)};
    passive_source_t source(f.user.raw);
    // 100 falls to 15: from 100 % to 15 %, still standing.
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(85, source));
    // A reference into the fixture, so it also shows the event that the second blow adds further
    // down.
    const auto& marks = f.target.strike;
    EXPECT_EQ(marks.speech_events, (std::vector<std::int32_t>{12, 15}));
    // What resolution then carries out: the transformation, the replacement by two, the split.
    const auto& requests = f.target.use;
    EXPECT_EQ(requests.summon, info::find_unitinf(talker));
    ASSERT_TRUE(requests.replacement);
    EXPECT_EQ(requests.replacement->records,
              (std::vector<const info::unitinf_t*>{info::find_unitinf(talker), info::find_unitinf(talker)}));
    // The share of hit points left is measured against the threshold: 0.15 / 0.4 is about 0.375.
    // The threshold is widened from float because 0.4f and the double 0.4 are not the same number.
    EXPECT_DOUBLE_EQ(requests.replacement->hp_factor, 0.15 / double{0.4f});
    EXPECT_EQ(requests.split, (std::vector<const info::unitinf_t*>{info::find_unitinf(soldier)}));
    EXPECT_EQ(hits, 0);
    // Felled by the other side.
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(20, source));
    EXPECT_EQ(marks.speech_events.back(), 17);
}

TEST_F(Damage, AHitOnAHeldUnitMayMakeItsHolderLetGo) {
    const auto holder = make(soldier, {2, 0});
    const auto held = make(soldier, {1, 0});
    (void)unit::unit_t::begin_hold(*holder, *held);
    info::conditioninf_t holding{.id = 0x24000007};
    static const passiveinf_t hold_row{.id = 0x24000007, .kind = 60};
    holder->conditions_for_update().push_back({hold_row.kind, {hold_row.id, 1, &hold_row}, &holding, 5.0});
    // The value for an enemy, the second float, is 1, so the release is certain. Calling give()
    // last also clears the holder's caches after the condition pushed by hand above.
    give(*holder, {passive(73, {0, 0, 0, 0}, {0, 1, 0})});
    int orders = 0;
    strike_hooks().condition_orders = [&](act::action_t*, unit::unit_t& unit,
                                          const std::vector<gameid::CONDITION_ID>&) {
        // Adds 1 for a call that concerns the holder and 0 for any other unit, so orders for other
        // units cannot make up the expected count.
        orders += unit.id() == holder->id();
    };
    hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(held)};
    passive_source_t source(f.user.raw);
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(5, source));
    EXPECT_FALSE(holder->has_condition(0x24000007));
    EXPECT_EQ(orders, 1);
}

TEST_F(Damage, ACounterSkillAnswersHitsThatHurtAndNotItself) {
    // The table needs the skill itself and a line with the same id plus the 0x800000 bit, which is
    // what the counter strikes with. The line does a fixed 7 and ignores defence, so stats play no
    // part in the answer.
    store.data.put_table(info::skill_table, {{.id = 0x200, .kind = 1}, [] {
                                                 skillinf_t line =
                                                     attack_line(flag::fixed_damage | flag::ignores_defence, 1, 7);
                                                 line.id = 0x200 | 0x800000;
                                                 return line;
                                             }()});
    const auto defender = make(soldier, {1, 0});
    give(*defender, {passive(46, {0x200, 0, 0, 0}, {0, 0, 0})});
    // The attacker is new in each pass and starts at 100. A hit of 5 is answered and leaves it at
    // 93; a hit of 0 is not answered.
    for (const double damage : {5.0, 0.0}) {
        const auto user = make(soldier);
        hit_fixture_t f{unit_snapshot_t(user), unit_snapshot_t(defender)};
        passive_source_t source(user.get());
        (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(damage, source));
        EXPECT_EQ(user->hp(), damage > 0 ? 93 : 100);
    }
}

TEST_F(Damage, ACounterThatLogsItsDamageNamesItsSkill) {
    skillinf_t counter = attack_line(flag::fixed_damage | flag::ignores_defence, 1, 7);
    counter.id = 0x200 | 0x800000;
    skillinf_t main_record{.id = 0x200, .kind = 1};
    main_record.singly_id = 0x21000001;
    store.data.put_table(info::skill_table, {main_record, counter});
    store.data.put_document(u"btText", R"({"1": {"256": "Soldier", "512": "Thorns"}, "2": {"14": "<unit> took <num>",
        "173": "<unit> took <num> from <skill>"}})");
    const auto defender = make(soldier, {1, 0});
    // The lowest byte of the options logs the damage.
    give(*defender, {passive(46, {0x200, 0, 0, 1}, {0, 0, 0})});
    const auto user = make(soldier);
    hit_fixture_t f{unit_snapshot_t(user), unit_snapshot_t(defender)};
    passive_source_t source(user.get());
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(5, source));
    EXPECT_EQ(user->hp(), 93);
    ASSERT_FALSE(lines.empty());
    // The amount and the skill's name carry colours of their own in this wording, unlike the plain
    // damage line.
    EXPECT_EQ(lines.back(), u"[ff8000]Soldier[] took [ffff40]7[] from [ff80ff]Thorns[]");
}

TEST_F(Damage, ACounterConditionThatIsReflectedAnnouncesTheCounterAgain) {
    constexpr gameid::CONDITION_ID mirrored = 0x24000040;
    info::conditioninf_t condition{.id = mirrored};
    // The condition is reflected as itself, so the same id must be checked on both units
    // afterwards.
    condition.reflected_as = {mirrored, 0};
    store.data.put_table(info::condition_table, {condition});
    skillinf_t condition_line{.id = 0x200 | 0x800000, .kind = 4};
    condition_line.params[0] = mirrored;
    // A near chance of 0: what the attacker reflects never lands back on the receiver.
    condition_line.scale = 0;
    condition_line.flags.set(info::skill_flag_t::aims_at_foes);
    store.data.put_table(info::skill_table, {{.id = 0x200, .kind = 1}, condition_line});
    store.data.put_document(u"btText", R"({"1": {"256": "Soldier"}, "2": {"14": "<unit> took <num>",
        "199": "It bounced off <unit>", "300": "<unit> strikes back"}})");
    // Keeps each line together with its flag. The flag is shared with the code that logs, so a
    // value set after the line was written can still be read here.
    std::vector<std::pair<std::u16string, std::shared_ptr<bool>>> logged;
    strike_hooks().log_line = [&](act::action_t*, std::u16string text, std::shared_ptr<bool> done) {
        logged.emplace_back(std::move(text), std::move(done));
    };
    const auto defender = make(soldier, {1, 0});
    // The third parameter, 300, is the number of the line that announces the counter.
    give(*defender, {passive(46, {0x200, 0, 300, 0}, {0, 0, 0})});
    const auto user = make(soldier);
    // Kind 101 on the attacker is what turns the counter's condition back.
    give(*user, {passive(101, {0, 0, 0, 0}, {0, 0, 0})});
    hit_fixture_t f{unit_snapshot_t(user), unit_snapshot_t(defender)};
    passive_source_t source(user.get());
    (void)apply_damage(f.use(), attack_line(flag::physical), f.hit(5, source));
    EXPECT_FALSE(user->has_condition(mirrored));
    EXPECT_FALSE(defender->has_condition(mirrored));
    // The damage, both announcements, the reflection, and the receiver's announcement once more under its own flag.
    ASSERT_EQ(logged.size(), 5u);
    // The announcement starts with the unit's name in its colour, so cutting it at " strikes"
    // gives the name as the log writes it. Both units are soldiers, which means the text cannot
    // tell which of them is named.
    EXPECT_EQ(logged[3].first, u"It bounced off " + logged[1].first.substr(0, logged[1].first.find(u" strikes")));
    EXPECT_EQ(logged[4].first, logged[2].first);
    ASSERT_TRUE(logged[2].second && logged[4].second);
    // Equal text is not enough: the repeated announcement must have a flag of its own, and both
    // flags must have been set by the end.
    EXPECT_NE(logged[2].second, logged[4].second);
    EXPECT_TRUE(*logged[2].second);
    EXPECT_TRUE(*logged[4].second);
}

TEST_F(Damage, TheHitRollLetsCertainKillsThroughAndEvasionStopPhysicalLines) {
    static const skillinf_t skill{.id = 0x101, .kind = 1};
    struct case_t {
        const char* name;
        skillinf_t line;
        std::vector<passiveinf_t> target_passives;
        double target_hp;
        // Misses and evasions are checked apart. Passive 36 sets both, while a sure avoidance, a
        // miss rate of 100 or a target below one hit point is a miss without the evaded mark.
        bool misses;
        bool evaded;
    };
    skillinf_t sure_miss = attack_line(flag::physical);
    sure_miss.params[2] = rates(0, 100, 0);
    const std::vector<case_t> cases{
        {"a plain line hits", attack_line(flag::physical), {}, 100, false, false},
        {"a certain kill hits an evasive target",
         attack_line(flag::certain_kill),
         {passive(36, {0, 0, 0, 0}, {0, 0, 0})},
         100,
         false,
         false},
        {"a target below one hit point is missed", attack_line(flag::certain_kill), {}, 0.5, true, false},
        {"passive 36 evades physical lines",
         attack_line(flag::physical),
         {passive(36, {0, 0, 0, 0}, {0, 0, 0})},
         100,
         true,
         true},
        {"but not magical ones", attack_line(flag::magical), {passive(36, {0, 0, 0, 0}, {0, 0, 0})}, 100, false, false},
        {"a sure avoidance", attack_line(flag::physical), {passive(105, {0, 0, 0, 0}, {1, 0, 0})}, 100, true, false},
        {"a miss rate of 100", sure_miss, {}, 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target_unit = make(soldier, {1, 0});
        give(*target_unit, c.target_passives);
        target_unit->set_hp(c.target_hp, false);
        hit_fixture_t f{unit_snapshot_t(make(soldier)), unit_snapshot_t(target_unit)};
        // A new memo for each row, so nothing remembered about one target can reach the next.
        std::map<gameid::UNIT_ID, std::int32_t> memo;
        auto use = f.use();
        use.skill = &skill;
        EXPECT_EQ(hit_roll_misses(c.line, f.target, use, memo), c.misses);
        EXPECT_EQ(f.target.strike.evaded, c.evaded);
    }
}

TEST_F(Damage, AnAttackThatATargetEvadesMarksItsOrder) {
    skillinf_t sure_miss = attack_line(flag::physical);
    sure_miss.params[2] = rates(0, 100, 0);
    const std::vector<std::pair<std::vector<passiveinf_t>, bool>> cases{
        {{passive(36, {0, 0, 0, 0}, {0, 0, 0})}, true},
        {{}, false},
    };
    for (const auto& [target_passives, evaded] : cases) {
        const auto user = make(soldier);
        const auto target_unit = make(soldier, {1, 0});
        give(*target_unit, target_passives);
        unit_snapshot_t user_snapshot(user);
        unit_snapshot_t target(target_unit);
        // Both rows fail to hit, for different reasons: the first by the target's evasion, the
        // second by the line's own miss rate of 100.
        const skillinf_t line = evaded ? attack_line(flag::physical) : sure_miss;
        auto order = act::make_act_action(act::user_t(*user, false, false, 0), 0, false, nullptr, 0, line, 0);
        footer_ids_t footer_ids;
        level_result_ctx_t request(&line, 0, std::shared_ptr<unit::unit_t>{}, 0);
        attack_t attack(*order, user_snapshot, footer_ids, request, line, nullptr);
        auto& subject = order->subjects.emplace_back(*target_unit);
        subject.hit_grade = 2;
        // False tells that the attack did not land. The two rows agree on that and on the
        // untouched 100 hit points; the evaded mark on the order is all that sets them apart.
        EXPECT_FALSE(attack.compute(subject, target, {&target}));
        EXPECT_EQ(target_unit->hp(), 100);
        EXPECT_EQ(order->use.evaded, evaded);
    }
}

TEST_F(Damage, AGangAttackAddsTheRollsOfTheCompanionsBesideTheTarget) {
    // Around the target at (5, 5), the companions at (6, 5) and (4, 4) touch it, the one at (8, 5)
    // is too far off, and the unit at (5, 6) touches it but is an enemy. The user stands at (0, 0)
    // and is not among the candidates.
    const auto target_unit = make(soldier, {5, 5});
    const auto beside = make(soldier, {6, 5}, unit::type_bit::field_companion);
    const auto diagonal = make(soldier, {4, 4}, unit::type_bit::field_companion);
    const auto far = make(soldier, {8, 5}, unit::type_bit::field_companion);
    const auto foe = make(soldier, {5, 6});
    hit_fixture_t f{unit_snapshot_t(make(soldier, {0, 0}, 1)), unit_snapshot_t(target_unit)};
    unit_snapshot_t a(beside);
    unit_snapshot_t b(diagonal);
    unit_snapshot_t c(far);
    unit_snapshot_t d(foe);
    // Each rolls fixed damage 7 that ignores defence.
    const skillinf_t line = attack_line(flag::gang_attack | flag::fixed_damage | flag::ignores_defence, 1, 7);
    const auto gang = gang_damage(line, f.target, {&f.target, &a, &b, &c, &d}, f.use(), 100);
    ASSERT_TRUE(gang);
    // Two companions at 7 each make 14; the target, though in the list, adds nothing.
    EXPECT_EQ(gang->damage, 14);
    // With nobody suitable the result is empty, which a caller can tell apart from a gang attack
    // that does no damage.
    EXPECT_FALSE(gang_damage(line, f.target, {&f.target, &c, &d}, f.use(), 100));
}

TEST_F(Damage, AnItemAttackTakesTheItemsValueAndPassives) {
    static const info::unitinf_t sword{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    const data::item_record_t item{.id = sword.id, .info = &sword, .flags = data::item_flag::equipment};
    // The weapon's value from the attacker's attack (10) is 10 + 5; its passive 8 adds 0.5 of the damage.
    strike_hooks().item_attack_value = [](const data::item_record_t&, double stat) { return stat + 5; };
    const passiveinf_t sharp = passive(8, {0, 0, 0, 0}, {0, 0.5f, 0});
    strike_hooks().item_passives = [&](const data::item_record_t&, std::int32_t id) {
        return id == 8 ? data::passive_counts_t{{&sharp, 1}} : data::passive_counts_t{};
    };
    const auto attacker = make(soldier);
    unit_snapshot_t a(attacker);
    unit_snapshot_t d(make(soldier, {1, 0}));
    a.stats = {100, 10, 8, 20};
    passive_source_t source(attacker.get());
    static const skillinf_t header{.id = 0x102, .kind = 1};
    // For an item the bias of 1 is added before the scale of 2. Scaling first, as the plain lines
    // above do, would give 2 x 15 + 1 = 31, so the figure shows which order was used.
    const skillinf_t line = attack_line(flag::item_attack | flag::physical, 2, 1);
    // (1 + 15) x 2 = 32; a header skips the defence, and the item's multiplier asks only without one: 32.
    const auto result = roll_damage({.attacker = &a,
                                     .source = &source,
                                     .defender = &d,
                                     .defender_hp = 100,
                                     .line = &line,
                                     .header = &header,
                                     .item = &item});
    // Had the defence of 4 been taken off the result would be 28, and with the weapon's passive
    // 48.
    EXPECT_EQ(result.damage, 32);
    EXPECT_TRUE(result.skill_result);
    // The weapon's passive must have joined the attacker's source during the roll, even though it
    // did not change this figure.
    EXPECT_TRUE(source.has(8));
}

} // namespace
} // namespace velmora::battle::logic
