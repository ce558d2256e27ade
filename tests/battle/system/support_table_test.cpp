#include "battle/system/support_table.h"

#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t { first_hero = 10, second_hero = 20, companion = 40, rat = 101 };
enum : std::int32_t {
    guard = 0x13000001,  // the first hero's own, from level 1
    rally = 0x13000002,  // the second hero's own, from level 5
    endure = 0x13000003, // shared by level with both, from level 3
    cover = 0x13000004,  // shared by level with the second hero, from level 1
    unknown = 0x13000005,
    slash = 0x10000001, // no support skill, though the first hero knows it
};

info::passiveinf_t shared_skill(info::ranged_entry_t entry, std::int32_t race) {
    info::passiveinf_t record{.id = info::passive_set::party, .kind = info::passive::shared_ability};
    record.ability = entry;
    record.params[3] = race;
    return record;
}

class SupportTable : public testing::Test {
protected:
    SupportTable() {
        store.data.put_table(info::master_table, {{first_hero, {{{guard, 1, 100, 1}, {slash, 1, 100, 1}}}},
                                                  {second_hero, {{{rally, 5, 100, 1}}}}});
        store.data.put_table(info::passive_table,
                             {shared_skill({endure, 3, 100}, 0), shared_skill({cover, 1, 100}, second_hero)});
        data::edit_exist_table() = {first_hero};
    }

    test::fresh_store_t store;
};

TEST_F(SupportTable, ASupportSkillIsAvailableOnceLearnedAndNeverToTheHeroWhoLacksIt) {
    struct row_t {
        std::int32_t max_level;
        bool two_members;
        std::int32_t skill;
        std::int32_t race;
        bool available;
    };
    const row_t rows[] = {
        // Level 1, alone: only the first hero's guard is known; the second hero is barred from it, nobody else.
        {1, false, guard, first_hero, true},
        {1, false, guard, second_hero, false},
        {1, false, guard, rat, true},
        {1, false, guard, companion, true},
        {1, false, rally, second_hero, false},
        {1, false, rally, rat, false},
        {1, false, cover, second_hero, false}, // the party shares nothing before its second member
        {1, false, unknown, rat, false},
        {1, false, slash, first_hero, false},
        // Level 5 with a partner: the rally is the second hero's, the shared endure both heroes'.
        {5, true, rally, second_hero, true},
        {5, true, rally, first_hero, false},
        {5, true, rally, rat, true},
        {5, true, endure, first_hero, true},
        {5, true, endure, second_hero, true},
        {5, true, cover, second_hero, true},
        {5, true, cover, first_hero, false},
        {5, true, unknown, rat, false},
        // Level 2: the shared endure is not reached yet.
        {2, true, endure, rat, false},
        {2, true, cover, rat, true},
    };
    // One table throughout: it follows the level and the party by itself.
    support_table_t table;
    for (const row_t& row : rows) {
        data::edit_pc_level_record().max_level = row.max_level;
        data::edit_exist_table() =
            row.two_members ? data::id_set_t{first_hero, second_hero} : data::id_set_t{first_hero};
        EXPECT_EQ(table.available(row.skill, row.race), row.available)
            << std::hex << row.skill << std::dec << " for " << row.race << " at level " << row.max_level;
    }
}

} // namespace
} // namespace velmora::battle
