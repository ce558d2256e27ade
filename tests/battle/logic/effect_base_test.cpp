/*
 * Exercises the helpers that a strike uses to order skill lines, ask passives, read and write
 * stats, hold a unit at 1 hit point and recognise a shield trap. The fixture fills a fresh store
 * with one unit record and empties the global hooks, then the tests build enemies from that record
 * and wrap them in snapshots. Changes made through a snapshot reach the unit it wraps, so results
 * are checked on both. Tests that need other records put their own tables before they build units.
 */
#include "battle/act/participant.h"
#include "battle/logic/strike.h"
#include "battle/support/party_makers.h"
#include "battle/system/lowers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

enum : std::int32_t { soldier = 0x100 };

class EffectBase : public testing::Test {
protected:
    // The hooks are global and outlive a test. Emptying them here keeps a hook left by an earlier
    // test, such as the support lambda that captures a local counter by reference, from being
    // called after its locals are gone.
    EffectBase() {
        store.data.put_table(
            info::unit_table,
            {{.id = soldier, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}}});
        unit::unit_hooks() = {};
        strike_hooks() = {};
    }

    std::shared_ptr<unit::enemy_unit_t> make() { return test::loose_enemy(serial, soldier); }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(EffectBase, LinesMarkedToComeFirstPrecedeTheMainRecord) {
    const auto line = [](std::int32_t order, bool first) {
        // The main id 0x300 with bit 0x800000 added gives 0x800300. That shared low part is what
        // ties the line to its main record.
        info::skillinf_t record{.id = 0x300 | 0x800000, .order = order, .kind = 2};
        record.flags.set(info::skill_flag_t::before_main_record, first);
        return record;
    };
    store.data.put_table(info::skill_table, {{.id = 0x300, .kind = 1}, line(1, true), line(2, false), line(3, true)});
    const auto* main_record = info::skillinf_lookup(0x300);
    ASSERT_TRUE(main_record);
    const auto lines = skill_lines(*main_record);
    std::vector<std::int32_t> orders;
    for (const auto* each : lines) {
        orders.push_back(each == main_record ? 0 : each->order);
    }
    EXPECT_EQ(orders, (std::vector<std::int32_t>{1, 3, 0, 2}));
    store.data.put_table(info::skill_table, {{.id = 0x301, .kind = 1}});
    // A skill without further lines still yields its main record.
    EXPECT_EQ(skill_lines(*info::skillinf_lookup(0x301)).size(), 1u);
}

TEST_F(EffectBase, APassiveSourceAsksEachEntryAsOftenAsItCountsUntilOneAnswers) {
    // One table, so that the weak entry comes first in the map's order.
    std::array<info::passiveinf_t, 2> records{info::passiveinf_t{.id = 1, .kind = 40},
                                              info::passiveinf_t{.id = 2, .kind = 40}};
    info::passiveinf_t& weak = records[0];
    info::passiveinf_t& strong = records[1];
    weak.params[0] = 1;
    strong.params[0] = 5;
    passive_source_t::table_t table;
    // The mapped number is how often the entry is asked, so a full pass makes 2 + 1 = 3 calls.
    table[40][&weak] = 2;
    table[40][&strong] = 1;
    const passive_source_t source(nullptr, std::make_shared<const passive_source_t::table_t>(table));
    struct row_t {
        std::int32_t at_least;
        bool found;
        std::int32_t asked;
    };
    // The weak entry counts twice; nothing after the first yes is asked.
    for (const row_t row : {row_t{5, true, 3}, row_t{1, true, 1}, row_t{9, false, 3}}) {
        // For at_least 5 the weak entry's 1 fails twice and the strong entry passes on call 3. For
        // 1 the first call already passes, and for 9 all three fail.
        std::int32_t asked = 0;
        EXPECT_EQ(source.any_of(40,
                                [&](const info::passiveinf_t& record) {
                                    ++asked;
                                    return record.params[0] >= row.at_least;
                                }),
                  row.found);
        EXPECT_EQ(asked, row.asked) << row.at_least;
    }
    EXPECT_FALSE(source.any_of(41, [](const info::passiveinf_t&) { return true; })) << "no entries of that id";

    // Without a table the unit answers from its own passives.
    const auto unit = make();
    unit->conditions_for_update().push_back({strong.kind, {strong.id, 0, &strong}, nullptr, 3.0});
    // The conditions were edited directly, so the caches are dropped before the unit is asked for
    // its passives.
    unit->clear_caches();
    const passive_source_t own(unit.get());
    EXPECT_TRUE(own.any_of(40, [](const info::passiveinf_t& record) { return record.params[0] == 5; }));
    // Only the strong record was put on this unit, so the weak one's value is not found.
    EXPECT_FALSE(own.any_of(40, [](const info::passiveinf_t& record) { return record.params[0] == 1; }));
}

TEST_F(EffectBase, StatsAreReadFromEitherSideAndHitPointsEndure) {
    unit_snapshot_t a(make());
    unit_snapshot_t b(make());
    // All eight values differ, so a result shows both the side and the position it was read from.
    a.stats = {1, 2, 3, 4};
    b.stats = {5, 6, 7, 8};
    // Stat 16 asked from a and stat 3 asked from b both read the third value of b, which is 7. The
    // last argument is the fallback, returned below for 27 and 29.
    EXPECT_EQ(combatant_stat(a, &b, 16, -1), combatant_stat(b, &a, 3, -1));
    EXPECT_EQ(combatant_stat(a, &b, 16, -1), 7);
    EXPECT_EQ(combatant_stat(a, &b, 27, -1), -1);
    EXPECT_EQ(combatant_stat(a, &b, 29, -1), -1);
    EXPECT_EQ(unit_stat_of(a, nullptr, stat_hp), 100);
    // An enemy has no party values to write.
    EXPECT_FALSE(set_stat(a, 24, 3));

    // Passive 155: from 5, a loss of 10 stays at 1 and is reported; from below 1 nothing is held.
    static const info::passiveinf_t endures{.id = 0x24000500, .kind = 155};
    info::conditioninf_t origin{.id = 0x24000500};
    b.raw->conditions_for_update().push_back({endures.kind, {endures.id, 1, &endures}, &origin, 1.0});
    b.raw->clear_caches();
    // This is the value after the loss, 5 - 10 = -5, while the call takes the value before it as a
    // separate argument. A held unit has the first one raised to 1 in place.
    double hp = -5;
    bool endured = false;
    EXPECT_TRUE(endure_test(b, hp, 5, endured));
    EXPECT_EQ(hp, 1.0);
    EXPECT_TRUE(endured);
    hp = -5;
    endured = false;
    EXPECT_FALSE(endure_test(b, hp, 0.5, endured));
    EXPECT_EQ(hp, -5);

    // Without the passive, the support skills answer once a use.
    int asked = 0;
    // Every call is counted, but only event 150 is answered, with an amount of 3 that must turn up
    // in shown_endure.
    strike_hooks().support = [&](unit::unit_t&, std::int32_t event, double) {
        ++asked;
        return strike_hooks_t::support_answer_t{.fired = event == 150, .amount = 3};
    };
    std::shared_ptr<act::hp_ex> change;
    std::int32_t down = 0;
    (void)set_stat(a, stat_other_hp, -20);
    // The arguments agree as 100 - 120 = -20, yet the record must end at 1. Setting and recording
    // are two calls that together may ask the support skills only once, hence the count of 1
    // below.
    record_stat_change({&change, &down}, a, stat_other_hp, -20, -120, 100);
    EXPECT_EQ(a.raw->hp(), 1.0);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->before, 100);
    EXPECT_EQ(change->after, 1.0);
    EXPECT_EQ(down, 0);
    EXPECT_TRUE(a.strike.endured);
    EXPECT_TRUE(change->force);
    EXPECT_EQ(a.strike.shown_endure, 3);
}

TEST_F(EffectBase, PartyValuesAreRecordedInATargetsRecordOnly) {
    store.data.put_config({{3, std::int32_t{30}}, {4, std::int32_t{30}}});
    unit_snapshot_t a(make());
    std::shared_ptr<act::hp_ex> change;
    std::int32_t down = 0;
    std::unique_ptr<act::gauge_changes_t> gauges;
    // Two changes of TP in one use: the first old value stays, the changes add up, truncated.
    record_stat_change({&change, &down, &gauges}, a, 25, 12.9, -3.7, 15);
    // The record keeps 15 from the first change rather than 12, takes 8 as the latest value, and
    // sums -3.7 and -4 to a truncated -7.
    record_stat_change({&change, &down, &gauges}, a, 25, 8, -4, 12);
    ASSERT_TRUE(gauges);
    const auto& tp = gauges->entries[1];
    EXPECT_EQ(tp.before, 15);
    EXPECT_EQ(tp.after, 8);
    EXPECT_EQ(tp.total, -7);
    EXPECT_EQ(tp.maximum, 30);
    // Stat 25 fills only entry 1; its neighbours keep the marker for an untouched value.
    EXPECT_EQ(gauges->entries[0].before, act::gauge_changes_t::absent);
    EXPECT_EQ(gauges->entries[2].before, act::gauge_changes_t::absent);
    // A party value creates no hit point record.
    EXPECT_FALSE(change);
    // A record without room for them (the order's own record of the user) keeps nothing.
    record_stat_change({&change, &down}, a, 24, 5, 5, 0);
    EXPECT_FALSE(change);
}

TEST_F(EffectBase, AOneCellUnitOnAShieldTrapIsShieldedUntilItMoves) {
    // The soldier is listed again because make() still needs its record in the table that is put
    // here.
    store.data.put_table(info::unit_table,
                         {{.id = soldier, .kind = info::unit_kind_t::unit, .size = 1},
                          {.id = 0x101, .kind = info::unit_kind_t::unit, .size = 2},
                          {.id = 0x03000005, .kind = info::unit_kind_t::trap, .trap = {.effect_class = 5}},
                          {.id = 0x03000001, .kind = info::unit_kind_t::trap, .trap = {.effect_class = 1}}});
    set_lowers_grid_size(20, 20);
    main_t::lowers_t lowers;
    lowers.add(
        std::make_shared<unit::ltrap_t>(nullptr, 0x20000100, info::find_unitinf(0x03000005), math::point_t{3, 3}));
    lowers.add(
        std::make_shared<unit::ltrap_t>(nullptr, 0x20000101, info::find_unitinf(0x03000001), math::point_t{5, 5}));
    const auto unit = make();
    // The right and bottom edges are exclusive, so this rectangle is the single cell (3, 3), where
    // the trap of class 5 lies.
    unit->rect = {3, 3, 4, 4};
    unit_snapshot_t snapshot(unit);
    EXPECT_TRUE(on_shield_trap(snapshot, lowers));
    // There is a trap here too, but of class 1, so standing on just any trap does not shield.
    unit->rect = {5, 5, 6, 6};
    EXPECT_FALSE(on_shield_trap(snapshot, lowers));
    unit->rect = {3, 3, 4, 4};
    // The same snapshot answers differently after each move, so the unit's current rectangle
    // counts and no earlier answer is kept.
    EXPECT_TRUE(on_shield_trap(snapshot, lowers));
    // A unit of two cells is never shielded.
    auto big = unit::make_enemy_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(0x101), {3, 3}, 0, 0x100, {1, 2, 3, 4}, nullptr),
        true, 1);
    unit_snapshot_t big_snapshot(big);
    // The unit was placed at (3, 3), on the very trap that shields the soldier, so its size alone
    // decides.
    EXPECT_FALSE(on_shield_trap(big_snapshot, lowers));
}

} // namespace
} // namespace velmora::battle::logic
