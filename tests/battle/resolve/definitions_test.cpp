/*
 * Checks how a skill and its extra effect lines become one ordered list of definitions, and what
 * the built-in definitions contain. The list tests fill the skill table through a fresh store,
 * look the skill up and hand the found record to skill_lines, which returns pointers to records.
 */
#include "battle/logic/strike.h"
#include "battle/resolve/resolve.h"

#include "data/tables/skill.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::battle::logic {
namespace {

constexpr std::int32_t skill_id = 0x10000040;
// Lines have a record id of their own: the skill's id with one extra bit set, which is what ties
// them to the skill.
constexpr std::int32_t line_id = skill_id | info::effect_line_bit;

info::skillinf_t record(std::int32_t id, std::int32_t order, std::int32_t kind, bool before = false) {
    info::skillinf_t skill;
    skill.id = id;
    skill.order = order;
    skill.kind = kind;
    skill.flags.set(info::skill_flag_t::before_main_record, before);
    return skill;
}

// The kinds within a test are all different, so comparing them is enough to compare the order of
// the records.
std::vector<std::int32_t> kinds_of(const std::vector<const info::skillinf_t*>& lines) {
    std::vector<std::int32_t> kinds;
    for (const auto* line : lines) {
        kinds.push_back(line->kind);
    }
    return kinds;
}

TEST(EffectDefinitions, LinesMarkedBeforeComeFirstThenTheSkillThenTheRestInFileOrder) {
    test::fresh_store_t store;
    // The table sorts by id; within one id the lines keep the order in which the file lists them.
    store.data.put_table(info::skill_table,
                         {record(skill_id, 0, 2), record(line_id, 5, 21), record(line_id, 3, 4, true),
                          record(line_id, 1, 30), record(line_id, 4, 7, true)});
    const auto* skill = info::skill_table.find(skill_id);
    ASSERT_NE(skill, nullptr);
    // The order fields play no part: kind 21 with order 5 stays ahead of kind 30 with order 1
    // because it is listed first.
    EXPECT_EQ(kinds_of(skill_lines(*skill)), (std::vector<std::int32_t>{4, 7, 2, 21, 30}));
}

TEST(EffectDefinitions, ASkillWithoutLinesIsItsOnlyDefinition) {
    test::fresh_store_t store;
    store.data.put_table(info::skill_table, {record(skill_id, 0, 2)});
    const auto* skill = info::skill_table.find(skill_id);
    ASSERT_NE(skill, nullptr);
    const auto lines = skill_lines(*skill);
    ASSERT_EQ(lines.size(), 1u);
    // Comparing addresses shows that the list holds the table's own record and not a copy.
    EXPECT_EQ(lines.front(), skill);
}

TEST(EffectDefinitions, TheBuiltInRecordsCarryOnlyTheirKindAndTheFoeFlag) {
    for (const std::int32_t kind : {28, 60, 64, 74}) {
        const auto& definition = synthetic_definition(kind);
        EXPECT_EQ(definition.kind, kind);
        EXPECT_EQ(definition.id, 0);
        EXPECT_EQ(definition.params[0], 0);
        for (std::size_t i = 1; i < 5; ++i) {
            // Only the first parameter is 0; the other four hold the smallest int, so code that
            // reads them must not take them for ordinary amounts.
            EXPECT_EQ(definition.params[i], INT32_MIN);
        }
        // NaN never compares equal, even to itself, so these fields can only be tested with isnan.
        EXPECT_TRUE(std::isnan(definition.scale) && std::isnan(definition.extra));
        EXPECT_TRUE(definition.has(info::skill_flag_t::aims_at_foes));
        EXPECT_FALSE(definition.has(info::skill_flag_t::aims_at_friends));
    }
}

} // namespace
} // namespace velmora::battle::logic
