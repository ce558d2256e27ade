/*
 * Checks the helpers that read and write saved battle values. The first two tests build a KDL
 * object with a writer, finish it to bytes and parse those bytes again, so each expectation covers
 * a whole round trip. The others run the ordering, compacting and lookup helpers on small
 * containers. Named integers live in script variables shared by the whole process, so the test
 * that sets one resets them before and after.
 */
#include "battle/system/saved_values.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "script/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

os::bytes_t shorts_document(std::initializer_list<std::pair<const char*, std::int16_t>> values) {
    kdl_writer_t root = kdl_writer_begin_object();
    for (const auto& [key, value] : values) {
        kdl_put_short(root, key, value);
    }
    return root.finish();
}

TEST(SavedValues, ShortsTakeTheFewestBytesAndReadBack) {
    // Each entry is the key's own bytes and then the value's: the tag alone, a byte, or two.
    const auto size_of = [](std::int16_t value) { return shorts_document({{"k", value}}).size(); };
    // Zero writes no value bytes, so its size is the baseline for the four sizes below, which sit
    // on both edges of the signed byte range.
    const std::size_t empty = size_of(0);
    EXPECT_EQ(size_of(-128), empty + 1);
    EXPECT_EQ(size_of(127), empty + 1);
    EXPECT_EQ(size_of(128), empty + 2);
    EXPECT_EQ(size_of(-129), empty + 2);

    const kdl_document_t document{shorts_document({{"zero", 0}, {"low", -128}, {"high", 128}, {"min", -32768}})};
    const kdl_value_t& root = document.root();
    EXPECT_EQ(kdl_get_short(root, "zero", 7), 0);
    EXPECT_EQ(kdl_get_short(root, "low", 7), -128);
    EXPECT_EQ(kdl_get_short(root, "high", 7), 128);
    EXPECT_EQ(kdl_get_short(root, "min", 7), -32768);
    // The default of 7 differs from every stored value, so a 7 can only mean that the key was not
    // found.
    EXPECT_EQ(kdl_get_short(root, "missing", 7), 7);
}

TEST(SavedValues, ValuesOfOtherKindsGiveTheDefault) {
    reset_script_variables();
    set_named_int("Steps", 0x12345);
    kdl_writer_t root = kdl_writer_begin_object();
    root.key("big").put_int(0x10002);
    root.key("named").put_string("Steps");
    root.key("unknown").put_string("Nowhere");
    root.key("flag").put_bool(true);
    root.key("text").put_string("2.5");
    root.key("real").put_double(-1.25);
    const kdl_document_t document{root.finish()};
    const kdl_value_t& saved = document.root();

    // A short keeps the low 16 bits: 0x10002 becomes 2, and the named variable's 0x12345 becomes
    // 0x2345.
    EXPECT_EQ(kdl_get_short(saved, "big", 9), 2);
    EXPECT_EQ(kdl_get_short(saved, "named", 9), 0x2345);
    // No variable has this name, so the string gives the default instead of zero.
    EXPECT_EQ(kdl_get_short(saved, "unknown", 9), 9);
    EXPECT_EQ(kdl_get_short(saved, "flag", 9), 9);
    EXPECT_EQ(kdl_get_int(saved, "big", -1), 0x10002);
    EXPECT_EQ(kdl_get_int(saved, "missing", -1), -1);
    EXPECT_FLOAT_EQ(kdl_get_float(saved["text"], 9), 2.5f);
    EXPECT_FLOAT_EQ(kdl_get_float(saved["big"], 9), 65538.0f);
    EXPECT_FLOAT_EQ(kdl_get_float(saved["flag"], 9), 9.0f);
    EXPECT_EQ(kdl_get_wstring(saved["named"]), u"Steps");
    EXPECT_EQ(kdl_get_wstring(saved["big"]), u"");
    reset_script_variables();
}

TEST(SavedValues, KeysWithoutTheFlagComeFirst) {
    // Unflagged ids 2 and 9 come first, then flagged -3 and 5; ids ascend within each group, which
    // gives the values 4, 2, 3, 1.
    std::map<id_flag_key_t, int, id_flag_less> keys{{{5, true}, 1}, {{9, false}, 2}, {{-3, true}, 3}, {{2, false}, 4}};
    std::vector<int> order;
    for (const auto& [key, value] : keys) {
        order.push_back(value);
    }
    EXPECT_THAT(order, ElementsAre(4, 2, 3, 1));
}

TEST(SavedValues, CompactingKeepsTheHeldEntriesInOrder) {
    std::vector<std::shared_ptr<int>> entries{
        nullptr, std::make_shared<int>(1), nullptr, std::make_shared<int>(2), std::make_shared<int>(3), nullptr};
    const auto end = compact_held_entries(entries.begin(), entries.end());
    // The returned end lies just past the three held entries; the vector itself keeps its six
    // slots.
    ASSERT_EQ(end - entries.begin(), 3);
    EXPECT_EQ(*entries[0], 1);
    EXPECT_EQ(*entries[1], 2);
    EXPECT_EQ(*entries[2], 3);
    EXPECT_EQ(entries[3], nullptr);
    EXPECT_EQ(entries[4], nullptr);
}

TEST(SavedValues, AUnitIsFoundByWhatItsEntryLeadsTo) {
    const auto a = std::make_shared<int>(1);
    const auto b = std::make_shared<int>(2);
    // The map holds weak pointers, so a and b must stay alive for the search. Entry 2 leads to
    // nothing and must be passed over.
    std::map<int, std::weak_ptr<int>> map{{1, a}, {2, std::weak_ptr<int>{}}, {3, b}};
    EXPECT_EQ(find_unit_in_map(map.begin(), map.end(), b.get())->first, 3);
    const int other = 0;
    EXPECT_EQ(find_unit_in_map(map.begin(), map.end(), &other), map.end());
}

} // namespace
} // namespace velmora::battle
