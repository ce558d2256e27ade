/*
 * Checks how timed conditions enter and leave a unit's table and what the unit works out from
 * them: stat bonuses, passive entries and the two pair states. The fixture puts one race into a
 * fresh store and makes level 1 enemies of it. Several tests push entries straight into the table
 * returned by conditions_for_update(), then ask the unit for the derived value. Entries hold
 * pointers to their passive row and their origin, so both have to live as long as the table is
 * read. The last test leaves the fixture aside and checks the resistance tables that races of one
 * group share.
 */
#include "battle/unit/conditions.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::battle::unit {
namespace {

constexpr std::int32_t slime = 0x100;

class Conditions : public testing::Test {
protected:
    // The race has to be in the table before make() looks it up. The hooks are one global set, so
    // they are emptied here to keep what an earlier test installed out of this one.
    Conditions() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 20, 5, 5}}}});
        unit_hooks() = {};
    }

    // The serial is taken by reference and moves on with each unit, so two units of one test get
    // different ids.
    std::shared_ptr<enemy_unit_t> make() {
        return make_enemy_unit(
            unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr),
            true, 1);
    }

    // The first parameter word names what the row acts on, a stat in the bonus test and an entry
    // id in the collector test. Of the values, the flat amount comes first and the rate on the
    // base second.
    static info::passiveinf_t row(std::int32_t id, std::int32_t kind, std::int32_t stat, float amount, float rate) {
        info::passiveinf_t record;
        record.id = id;
        record.kind = kind;
        record.params.words[0] = stat;
        record.values = {amount, rate, 0};
        return record;
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(Conditions, OnlyTheStrongestGrantFromOneOriginStays) {
    info::conditioninf_t first{.id = 0x24000101};
    info::conditioninf_t second{.id = 0x24000102};
    const info::passiveinf_t poison = row(0x24000101, 40, 0, 0, 0);
    data::timed_passive_map table;
    // Both calls name the same origin, so the later one with 1.0 left does not replace or join the
    // one with 2.0. The third call uses the same passive row under another origin and gets an
    // entry of its own.
    insert_condition_entry(table, &first, poison, 2.0);
    insert_condition_entry(table, &first, poison, 1.0);
    // Stops the test here if the table is empty, since the next line reads its first entry.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].remaining, 2.0);
    insert_condition_entry(table, &second, poison, 0.5);
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(Conditions, RemovalsReportTheIdsBeforeAndWearDownEndsBelowATenth) {
    const auto unit = make();
    EXPECT_FALSE(clear_conditions(*unit).changed);
    info::conditioninf_t worn{.id = 0x24000015};
    const info::passiveinf_t wear = row(0x24000015, 41, 0, 0, 0);
    insert_condition_entry(unit->conditions_for_update(), &worn, wear, 1.0);
    // Wearing down takes two steps to end this condition: 1.0 goes to 0.0 and the entry stays,
    // then the next call removes it. Both calls report a change, and the second still names the
    // removed id in ids_before, which a caller could no longer read from the unit.
    EXPECT_TRUE(wear_down_condition(*unit).changed);
    ASSERT_EQ(unit->conditions().size(), 1u);
    EXPECT_EQ(unit->conditions()[0].remaining, 0.0);
    const condition_change_t last = wear_down_condition(*unit);
    EXPECT_TRUE(last.changed);
    EXPECT_EQ(last.ids_before, (data::condition_ids_t{0x24000015}));
    EXPECT_TRUE(unit->conditions().empty());
}

TEST_F(Conditions, AStatBonusNamesOneOfTheFourStatsOrNothing) {
    const auto unit = make();
    stat_block_t base;
    unit->base_stats(base);
    ASSERT_DOUBLE_EQ(base[1], 20);
    // Stat 1 gains 0.5 of its base and 3; a row that names stat 7 comes from a damaged table and adds nothing.
    const info::passiveinf_t good = row(0x24000103, 1, 1, 3, 0.5f);
    const info::passiveinf_t bad = row(0x24000103, 1, 7, 1000, 1000);
    info::conditioninf_t origin{.id = 0x24000103};
    insert_condition_entry(unit->conditions_for_update(), &origin, good, 1.0);
    data::timed_passive_map& table = unit->conditions_for_update();
    // Pushed by hand so that the second row stands beside the first: both have the same origin,
    // and insert_condition_entry keeps one grant per origin.
    table.push_back({bad.kind, {bad.id, 1, &bad}, &origin, 1.0});
    stat_block_t bonus;
    unit->passive_stat_bonus(bonus, base);
    // The rate works on the base and the flat amount is added after it: 20 * 0.5 + 3 = 13. The row
    // for stat 7 would show up as a huge number if it were written to any of the four.
    EXPECT_DOUBLE_EQ(bonus[1], 20 * 0.5 + 3);
    EXPECT_DOUBLE_EQ(bonus[0] + bonus[2] + bonus[3], 0);
}

TEST_F(Conditions, TheEntryCollectorTakesEachRecordThatNamesSomethingWithTheAskersWords) {
    const auto unit = make();
    EXPECT_TRUE(unit->passive_entries(95, 4, 5).empty());
    // The first word decides whether a record counts: 9 and -3 do, 0 names nothing and is passed
    // over. The record of kind 96 is left out because kind 95 is asked for.
    const info::passiveinf_t first = row(0x24000105, 95, 9, 0, 0);
    const info::passiveinf_t blank = row(0x24000106, 95, 0, 0, 0);
    const info::passiveinf_t second = row(0x24000107, 95, -3, 0, 0);
    const info::passiveinf_t other = row(0x24000108, 96, 11, 0, 0);
    info::conditioninf_t origin{.id = 0x24000105};
    data::timed_passive_map& table = unit->conditions_for_update();
    for (const info::passiveinf_t* record : {&first, &blank, &second, &other}) {
        table.push_back({record->kind, {record->id, 1, record}, &origin, 1.0});
    }
    // The unit was already asked for its entries while the table was empty. The caches are dropped
    // so that the next answer is worked out from the rows pushed since.
    unit->clear_caches();
    const std::vector<passive_entry_t> entries = unit->passive_entries(95, 4, 5);
    EXPECT_EQ(entries, (std::vector<passive_entry_t>{{9, 4, 5}, {-3, 4, 5}}));
    // The display shows the same auras, without parameters, beside the sorted condition ids.
    const passive_display_t display = unit->passive_display();
    EXPECT_EQ(display.entries, (std::vector<passive_entry_t>{{9, 0, 0}, {-3, 0, 0}}));
    // The ids cover all four rows, including the blank one and the one of the other kind that the
    // entries leave out.
    EXPECT_EQ(display.ids, (std::vector<gameid::CONDITION_ID>{0x24000105, 0x24000106, 0x24000107, 0x24000108}));
}

TEST_F(Conditions, TheDoubleActionAndSkipStatesReadEachRecordsValue) {
    // The two results are the same question asked in both directions: kind 27 against kind 28,
    // then kind 28 against kind 27.
    struct case_t {
        std::vector<std::int32_t> values_27, values_28;
        std::int32_t state_27_28, state_28_27;
    };
    info::conditioninf_t origin{.id = 0x24000105};
    // In these cases a value of zero or less outweighs a positive one, and one such record is
    // enough: {3, -1} answers 1 like {0}. Two sides that both have one cancel to 0, as {0} and
    // {-1} do. With positive values alone the answer is -1, and {5} against {0} gives 0 one way
    // and 1 the other.
    for (const auto& [values_27, values_28, state_27_28, state_28_27] : {case_t{{0}, {}, 1, 0},
                                                                         {{2}, {}, -1, 0},
                                                                         {{3, -1}, {}, 1, 0},
                                                                         {{0}, {-1}, 0, 0},
                                                                         {{0}, {3}, 1, 0},
                                                                         {{5}, {3}, -1, -1},
                                                                         {{5}, {0}, 0, 1}}) {
        const auto unit = make();
        // The flat amount says the opposite of the value, so a rule that read it would turn every answer round.
        std::vector<info::passiveinf_t> rows;
        for (const std::int32_t value : values_27) {
            rows.push_back(row(0x24000105, 27, value, value > 0 ? 0.0f : 1.0f, 0));
        }
        for (const std::int32_t value : values_28) {
            rows.push_back(row(0x24000105, 28, value, value > 0 ? 0.0f : 1.0f, 0));
        }
        // Pointers into rows are taken only once the vector has its full length. Adding a record
        // after that could move the others and leave the entries pointing at freed memory.
        for (const info::passiveinf_t& record : rows) {
            unit->conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        }
        EXPECT_EQ(unit->pair_state_27_28(), state_27_28) << values_27.size() << " and " << values_28.size();
        EXPECT_EQ(unit->pair_state_28_27(), state_28_27) << values_27.size() << " and " << values_28.size();
    }
}

} // namespace
} // namespace velmora::battle::unit

namespace velmora::battle::unit {
namespace {

TEST(ResistTables, ARaceGroupSharesOneTableAndEachRaceItsRows) {
    test::fresh_store_t store;
    info::passiveinf_t fire{.id = 113, .kind = 3};
    fire.params.words[0] = 0x24000001;
    // The place of a value picks the set it fills: 1.0 and 2.0 put the id into sets 0 and 2, while
    // 0.5 leaves set 1 empty.
    fire.values = {1.0f, 0.5f, 2.0f};
    info::passiveinf_t weak{.id = 113, .kind = 5};
    weak.params.words[0] = 0x24000002;
    weak.values = {0.0f, 1.0f, 0.0f};
    store.data.put_table(info::passive_table, {fire, weak});
    store.data.put_table(info::unit_table, {{.id = 113, .kind = info::unit_kind_t::unit, .size = 1},
                                            {.id = 118, .kind = info::unit_kind_t::unit, .size = 1},
                                            {.id = 200, .kind = info::unit_kind_t::unit, .size = 1}});
    std::int32_t serial = 1;
    const auto make = [&](std::int32_t race) {
        return make_enemy_unit(
            unit_params_t::make(nullptr, serial, info::find_unitinf(race), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr),
            true, 1);
    };
    const auto first = make(113);
    const auto second = make(118);
    const auto table = complete_resist_passives(*first);
    ASSERT_TRUE(table);
    // Race 118 has no passive rows of its own and still gets the table built from those of 113.
    // Race 200 is outside the group and gets none.
    EXPECT_EQ(table, complete_resist_passives(*second));
    EXPECT_FALSE(complete_resist_passives(*make(200)));
    const complete_resist_passives_t::result_t* entry = table->entry(113);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind3[0], (std::set<std::int32_t>{0x24000001}));
    EXPECT_TRUE(entry->kind3[1].empty());
    EXPECT_EQ(entry->kind3[2], (std::set<std::int32_t>{0x24000001}));
    EXPECT_EQ(entry->kind5[1], (std::set<std::int32_t>{0x24000002}));
    // Sharing the table does not give a race an entry in it: entries exist for races with rows, so
    // a caller has to expect null for 118.
    EXPECT_EQ(table->entry(118), nullptr);
    EXPECT_EQ(table->entry(125), nullptr);
}

} // namespace
} // namespace velmora::battle::unit
