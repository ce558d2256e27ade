/*
 * Checks which drop tables are consulted and how their records become lists of ids and weights.
 * The dungeon selectors pick the table of the mode, the difficulty picks a second one, and enabled
 * records of the second replace those with the same id in the first. The id's high byte then
 * decides which list a drop belongs to. The tables are written through the data folder, and tables
 * that a test does not write add nothing.
 */
#include "data/support/data_folder.h"
#include "data/tables/drops.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::info {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class Drops : public testing::Test {
protected:
    test::log_capture_t log;
    test::data_folder_t data;
};

/// Fixed at every x from 1 to 10, and random there at a steady rate.
droppedinf_t drop(std::int32_t id, std::int16_t percent = 100, decltype(droppedinf_t::modes) modes = {}) {
    return {id, 1, 10, 1, {{{1, 10, percent, percent}}}, modes};
}

TEST_F(Drops, TheSelectorsChooseTheTable) {
    struct case_t {
        int mode, level, kept_level;
        std::u16string_view table;
    };
    EXPECT_FALSE(dungeon_selectors().set);
    // The level is brought into the range of its mode before it is kept: 0 becomes 1 in modes 1
    // and 2, and 7 becomes 3 in mode 1.
    for (const auto& [mode, level, kept_level, table] :
         {case_t{0, -4, 0, u"btDropped"}, case_t{2, 0, 1, u"btDropped"}, case_t{1, 0, 1, u"btDroppedkaeraz1"},
          case_t{1, 7, 3, u"btDroppedkaeraz2"}, case_t{3, 2, 2, u"btDroppedkodoku1"}}) {
        set_dungeon_mode(mode, level, 9, true);
        EXPECT_THAT(dungeon_selectors(), FieldsAre(mode, kept_level, 9, true, true));
        EXPECT_TRUE(drop_table_by_mode().name() == table) << mode;
    }
    EXPECT_EQ(dungeon_mode_name(2), "_rouge");
    EXPECT_EQ(dungeon_mode_name(7), "7");
}

TEST_F(Drops, NoDifficultyChoosesTheHardTable) {
    // Indexed by difficulty + 2. Difficulty 1 shares the easy table with -1.
    const std::array names{u"btDroppedveryeasy", u"btDroppedeasy", u"btDroppednormal", u"btDroppedeasy",
                           u"btDroppednightmare"};
    for (int difficulty = -2; difficulty <= 2; ++difficulty) {
        EXPECT_TRUE(drop_table_by_difficulty(difficulty).name() == names[difficulty + 2]) << difficulty;
    }
}

TEST(DropRecord, IsFixedAtItsSteps) {
    const droppedinf_t record{.first = 5, .last = 50, .step = 5};
    for (const int x : {0, 5, 7, 10, 50, 55}) {
        // 7 falls between two steps, while 0 and 55 lie outside the range from 5 to 50.
        EXPECT_EQ(record.is_fixed_at(x), x == 5 || x == 10 || x == 50) << x;
    }
    // A step of 0 has to be caught before it is used as a divisor.
    EXPECT_FALSE((droppedinf_t{.first = 5, .last = 50, .step = 0}.is_fixed_at(5)));
}

TEST(DropRecord, TakesItsRateFromTheFirstRowThatHoldsX) {
    // A row gives two places and the percentages there, with a straight line between them. At 20
    // both rows apply and the first gives 1.0. At 25 the second gives 50 - 150 * 10 / 15 = -50,
    // which is raised to 0.
    const droppedinf_t rising{.rates = {{{10, 20, 0, 100}, {15, 30, 50, -100}}}};
    for (const auto& [x, rate] : {std::pair(9, 0.0), {15, 0.5}, {20, 1.0}, {25, 0.0}, {31, 0.0}}) {
        EXPECT_EQ(interpolate_rate(rising, x), rate) << x;
    }
    // The empty row does not hold 10, and a row of a single place gives its second percentage,
    // without dividing by its width of 0.
    EXPECT_EQ(interpolate_rate({.rates = {{{}, {10, 10, 40, 80}}}}, 10), 0.8);
}

TEST_F(Drops, EnabledDifficultyRecordsReplaceThoseOfTheMode) {
    using enum drop_mode_t;
    droppedinf_t never = drop(0x02000001, 0, {normal});
    // With last below first this record is fixed nowhere, yet it is enabled and still replaces the
    // mode's record, so the id disappears from the lists.
    never.last = 0;
    data.put_table(normal_dungeon_drops, {drop(0x02000001), drop(0x02000002), drop(0x02000003)});
    data.put_table(easy_drops,
                   {never, drop(0x02000002, 50, {kodoku, kaerazu_later_levels}), drop(0x02000003, 25, {normal})});

    // The record for 0x02000002 is not enabled in the normal mode, so the mode's own record stands
    // with weight 1. Replacements come first in the list.
    EXPECT_THAT(collect_other_drops(5, 1), ElementsAre(0x02000003, 0x02000002));
    EXPECT_THAT(build_drop_list(5, 1),
                FieldsAre(ElementsAre(FieldsAre(0.25, 0x02000003), FieldsAre(1, 0x02000002)), 1.25));
    // The other modes have no table of their own here, so only the 50 percent record can count. It
    // is enabled in mode 3, and in mode 1 from level 2 on.
    for (const auto& [mode, level, total] : {std::tuple(1, 1, 0.0), {1, 2, 0.5}, {3, 1, 0.5}}) {
        set_dungeon_mode(mode, level, 0, false);
        EXPECT_EQ(build_drop_list(5, 1).total, total);
    }
}

TEST_F(Drops, EachListTakesItsOwnClassOfIds) {
    data.put_table(normal_dungeon_drops, {drop(-1), drop(5), drop(0x01000005), drop(0x26000005), drop(0x27000005),
                                          drop(0x29000005), drop(0x2a000005)});
    // The 99 shows that ids are appended to what the list already holds.
    drop_ids_t units{99};
    visit_drops_class0(1, 0, units);
    EXPECT_THAT(units, ElementsAre(99, 5));
    EXPECT_THAT(collect_drops(1, 0), ElementsAre(0x01000005));
    EXPECT_THAT(collect_other_drops(1, 0), ElementsAre(0x27000005));
    EXPECT_THAT(build_drop_list_class0(1, 0).entries, ElementsAre(FieldsAre(1, 5)));
    EXPECT_THAT(build_drop_list_class1(1, 0).entries, ElementsAre(FieldsAre(1, 0x01000005)));
    // Just the sign of the last argument matters: below zero, zero and above zero each select
    // another high byte.
    for (const auto& [sign, id] : {std::pair(-3, 0x29000005), {0, 0x26000005}, {1, 0x2a000005}}) {
        EXPECT_THAT(collect_drops_by_sign(1, 0, sign), ElementsAre(id));
        EXPECT_THAT(collect_drop_weights(1, 0, sign).entries, ElementsAre(FieldsAre(1, id)));
    }
}

} // namespace
} // namespace velmora::info
