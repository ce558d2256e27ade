/*
 * Checks how the config cells and the parameter document are loaded, converted and refused. Each
 * test puts a file into the data folder, which drops what was loaded, and then reads through the
 * public lookups. Bad input is expected to end in a fallback, an empty object or an emptied cell,
 * together with a log line that names the cause. Because log.take also empties the log, each check
 * sees only what was written since the one before.
 */
#include "data/config.h"
#include "data/parameters.h"
#include "data/support/data_folder.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace velmora {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Documents : public testing::Test {
protected:
    test::log_capture_t log;
    // Declared after the log, so the unloading at the end of a test still happens while the log is
    // captured.
    test::data_folder_t data;
};

TEST_F(Documents, ConfigCellsConvert) {
    data.put_config({{0, -2.9}, {1, 1.5}, {2, 0xffffffffu}, {3, true}, {84, -18104593}});

    EXPECT_EQ(*config_cell(0), config_cell_t(-2.9));
    EXPECT_EQ(*config_cell(1), config_cell_t(1.5f));
    // Reals are cut towards zero, so -2.9 gives -2. Cell 2 reads as -1 through an int but keeps
    // its full value as a double.
    EXPECT_EQ(config_int_or(0, 9), -2);
    EXPECT_EQ(config_int_or(2, 9), -1);
    EXPECT_EQ(config_double_or(2, 9), 4294967295.0);
    EXPECT_EQ(config_float_or(3, 9), 1);
    EXPECT_EQ(config_int_or(248, 9), 9);
    // A negative id gives a null pointer, whereas the readers with a fallback hide a missing cell.
    EXPECT_EQ(config_cell(-1), nullptr);
    EXPECT_EQ(log.take(), "");
}

TEST_F(Documents, AnEmptyConfigCellIsLoggedOnEachRead) {
    data.put_document(u"btConfig", R"([1, "abc"])");
    const config_cell_t& empty = *config_cell(1);
    // The text "abc" is reported once while loading, and its cell stays in the table without a
    // value.
    EXPECT_THAT(log.take(), HasSubstr("): error: unknown config type. 1:\"abc\"\n"));

    // Reading the empty cell is logged again and gives the fallback. The read without a fallback
    // has nothing to return and throws.
    EXPECT_EQ(config_double(empty, 0.5), 0.5);
    EXPECT_THAT(log.take(), HasSubstr("): error: btConfig irregular value\n"));
    EXPECT_THROW(std::ignore = config_uint(empty), config::monostate_exception);
}

TEST_F(Documents, ConfigSentinelsShowAShiftedOrWrongFile) {
    data.put_config({{84, 0}, {106, 0.5}});
    // Wrong sentinels are only reported; the table stays usable.
    EXPECT_NE(config_cell(0), nullptr);
    EXPECT_THAT(log.take(), AllOf(HasSubstr("): error: mismatch config id. #84 checker0 is 0\n"),
                                  HasSubstr("#106 checker2 is 0.5\n"), Not(HasSubstr("#101"))));

    // An object in place of the list leaves no table at all. The failure is remembered, so the
    // second read returns null without logging again.
    data.put_document(u"btConfig", R"({"0": 1})");
    EXPECT_EQ(config_cell(0), nullptr);
    EXPECT_THAT(log.take(), AllOf(HasSubstr("): error: deserialize. not array \"btConfig\"\n"),
                                  HasSubstr("mismatch config id. #247 checker17\n")));
    EXPECT_EQ(config_cell(0), nullptr);
    EXPECT_EQ(log.take(), "");
}

TEST_F(Documents, ConfigRefusesFloorSizesThatNoFloorCanBeLaidWith) {
    constexpr double two_to_the_40 = 1099511627776.0; // written as a 64-bit whole number
    // Besides the limits on sizes, a whole number has to fit into 32 bits. That is why cell 5
    // accepts 600 but refuses 2^40, whose low 32 bits are all 0 and would read as 0.
    const struct {
        std::int32_t id;
        config_cell_t value;
        bool refused;
    } cases[] = {
        {87, 0, true},           {87, -1, true},
        {88, 600, true},         {89, two_to_the_40, true},
        {89, 512.5, false},      // read as 512, as its rule reads it
        {90, 0xffffffffu, true}, // the rule reads -1
        {87, 11, false},         {89, 512, false},
        {91, 33, true},          {94, 32, false},
        {92, 0, false}, // takes the floor's default
        {237, 0, true},          {246, 600, true},
        {240, 9, false},         {5, two_to_the_40, true}, // no cell keeps only the low bits
        {5, 600, false},
    };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const auto& [id, value, refused] = cases[row];
        SCOPED_TRACE(testing::Message() << "row " << row << ", cell " << id);
        data.put_config({{id, value}});
        EXPECT_EQ(config_damaged(), refused);
        // A refused cell is emptied, not removed, so its pointer can still be followed.
        EXPECT_EQ(std::holds_alternative<std::monostate>(*config_cell(id)), refused);
        const std::string logged = log.take();
        if (refused) {
            EXPECT_THAT(logged, HasSubstr("unusable config value. " + std::to_string(id) + ":"));
        } else {
            EXPECT_EQ(logged, "");
        }
    }
}

// A generated floor lays nine rooms of a block or more, so its two sides are refused together when they hold fewer
// blocks; a side left empty, or below 1, takes its floor's default, and a boss room's side that is left empty takes the
// side of the size class before it.
TEST_F(Documents, ConfigRefusesGeneratedFloorsTooSmallForTheirRooms) {
    // Here across is the cell of one side, and the cell after it holds the other. In the first row
    // only cell 91 is written; with the default of 5 for cell 92 the floor has 1 * 5 = 5 blocks,
    // fewer than 9. In the sixth row -7 is below 1 and gives way to the default 9, so 1 * 9 is
    // just enough.
    const struct {
        std::map<std::int32_t, config_cell_t> cells;
        std::int32_t across;
        bool refused;
    } cases[] = {
        {{{91, 1}}, 91, true},              // 1 x 5, the floor before a boss
        {{{91, 2}}, 91, false},             // 2 x 5
        {{{91, 1}, {92, 0}}, 91, true},     // 1 x 5 again: a side of 0 takes the default
        {{{93, 3}, {94, 3}}, 93, false},    // 3 x 3
        {{{93, 2}, {94, 4}}, 93, true},     // 2 x 4, a large floor
        {{{93, 1}, {94, -7}}, 93, false},   // 1 x 9
        {{{241, 2}, {242, 4}}, 241, true},  // a boss room of 2 x 4
        {{{245, 1}, {246, 9}}, 245, false}, // a boss room of 1 x 9
        {{{237, 1}, {238, 1}}, 237, true},  // a boss room of one block
    };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const auto& [cells, across, refused] = cases[row];
        SCOPED_TRACE(testing::Message() << "row " << row);
        data.put_config(cells);
        EXPECT_EQ(config_damaged(), refused);
        // Both sides are emptied, even where the row wrote only one of them.
        EXPECT_EQ(std::holds_alternative<std::monostate>(*config_cell(across)), refused);
        EXPECT_EQ(std::holds_alternative<std::monostate>(*config_cell(across + 1)), refused);
        const std::string logged = log.take();
        if (refused) {
            EXPECT_THAT(logged, HasSubstr("config ids " + std::to_string(across) + " and " +
                                          std::to_string(across + 1) + ": a generated floor of"));
        } else {
            EXPECT_EQ(logged, "");
        }
    }
}

TEST_F(Documents, ParametersAreIndexedByTheFirstNameOfANumber) {
    // "0012" and "12" are the same number, and the one that comes first in the file wins. An entry
    // that is no object, such as "5", is treated like a missing one: the lookup gives an empty
    // object, so callers need no null check.
    data.put_document(u"btParam", R"({"x": {"n": 1}, "0012": {"n": 2}, "12": {"n": 3}, "5": [4]})");
    EXPECT_EQ(param_number(range_table_lookup(12), "n", -1), 2);
    for (const int id : {0, 5, 99}) {
        EXPECT_TRUE(range_table_lookup(id).is_object());
        EXPECT_THAT(range_table_lookup(id).members(), IsEmpty());
    }
}

TEST_F(Documents, ParameterNumbersSkipWhatIsNoNumber) {
    // A list gives its first real number, so the string "7" is skipped and 1.5 taken.
    data.put_document(u"btParam",
                      R"({"1": {"list": ["7", 1.5, null, 3], "open": [1, null], "text": "7", "none": []}})");
    const kdl_value_t& object = range_table_lookup(1);
    const auto at = [&](std::string_view name, std::size_t index) {
        return param_number_indexed(object, name, -1, [=] { return index; });
    };
    EXPECT_EQ(param_number(object, "list", -1), 1.5);
    // An index past the end means the last element, and the search for a number goes forward from
    // there. Index 2 of "list" is null and moves on to 3; index 9 of "open" ends on its null and
    // does not go back to the 1.
    EXPECT_THAT((std::array{at("list", 2), at("list", 9), at("open", 9), at("text", 0), at("none", 0)}),
                ElementsAre(3, 3, -1, -1, -1));
}

TEST_F(Documents, DeliverablesAreWeighted) {
    // The keys are weights and the values unit ids. "x" is no number, "-1" is not positive and
    // unit 0 is none, so these are left out. Index 0 is null, so the object after it is used.
    data.put_document(u"btParam", R"({"1": {"deliverable": [null, {"3": [5, 6], "x": 7, "-1": 7, "0.5": 8, "2": 0}]},
                                      "2": {"deliverable": [{"1": 5}, null]}})");
    data.put_table(info::unit_table, {{.id = 6}});

    // With true, the units of a list share its weight, 3 / 2 = 1.5 each. With false each gets the
    // whole weight, so the total is 3 + 3 + 0.5 = 6.5.
    EXPECT_THAT(deliverable_weights(range_table_lookup(1), 0, true),
                FieldsAre(ElementsAre(FieldsAre(1.5, 5), FieldsAre(1.5, 6), FieldsAre(0.5, 8)), 3.5));
    EXPECT_EQ(deliverable_weights(range_table_lookup(1), 9, false).total, 6.5);
    EXPECT_THAT(deliverable_weights(range_table_lookup(2), 9, false).entries, IsEmpty());
    // Only unit 6 is in the table written above, and it keeps the undivided weight 3.
    EXPECT_THAT(collect_known_units(range_table_lookup(1), 0),
                FieldsAre(ElementsAre(FieldsAre(3, info::find_unitinf(6))), 3));
}

} // namespace
} // namespace velmora
