#include "battle/resolve/range_table.h"
#include "content/kdl_json.h"
#include "data/support/data_folder.h"
#include "foundation/support/log_capture.h"
#include "klib/kdl_reader.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A table read from a JSON text; the bytes stay with it.
struct read_table_t {
    explicit read_table_t(std::string_view json)
        : bytes(content::kdl_from_json(json)), table(range_table_t::read(kdl_deserialize(bytes))) {}

    [[nodiscard]] const rangeinf_t* find(std::int32_t id, std::int32_t volume) const {
        return range_offsets(table, {.id = id}, volume, 1);
    }

    os::bytes_t bytes;
    range_table_t table;
};

cell_list_t offsets(const rangeinf_t* entry, std::int32_t direction, std::int32_t kind = range_list::all) {
    cell_list_t out;
    append_direction_offsets(entry, out, kind, direction);
    return out;
}

TEST(RangeTable, ReadsDefinitionsAndFallsBackToSmallerVolumes) {
    const read_table_t ranges(R"({
        "5": {"1": [3, [0, -1, 1, -1, 7]], "2": [0, [0, -1, 1, 1, 2, 0], [1, -1]]},
        "  6xyz": {"1": [0, [1, "a", 2, 2]], "3": [9]},
        "7": [0, [1, 1]],
        "8": {"1": 4, "2": []}
    })");

    const rangeinf_t* plain = ranges.find(5, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->flags, 3u);
    EXPECT_FALSE(plain->directional());
    // The odd trailing element is dropped; every direction has the one list.
    EXPECT_THAT(offsets(plain, 0), ElementsAre(cell_t{0, -1}, cell_t{1, -1}));
    EXPECT_THAT(offsets(plain, 8), ElementsAre(cell_t{0, -1}, cell_t{1, -1}));

    // Volume 4 falls back to the largest volume below it; the entry keeps its own.
    const rangeinf_t* large = ranges.find(5, 4);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->volume, 2);
    EXPECT_TRUE(large->directional());
    EXPECT_EQ(ranges.find(5, 0), nullptr);

    // Keys read as the number they start with; a pair with an element that is no number is no offset.
    EXPECT_THAT(offsets(ranges.find(6, 1), 0), ElementsAre(cell_t{2, 2}));
    // One element: the flags and nothing else.
    ASSERT_NE(ranges.find(6, 3), nullptr);
    EXPECT_EQ(ranges.find(6, 3)->flags, 9u);
    EXPECT_THAT(offsets(ranges.find(6, 3), 2), IsEmpty());
    EXPECT_FALSE(ranges.find(6, 3)->has_offsets());

    // A range that is no object and a value that is neither list nor reference are passed over; an empty list is
    // an entry without offsets.
    EXPECT_EQ(ranges.find(7, 1), nullptr);
    EXPECT_EQ(ranges.find(8, 1), nullptr);
    ASSERT_NE(ranges.find(8, 2), nullptr);
    EXPECT_THAT(offsets(ranges.find(8, 2), 0), IsEmpty());
    EXPECT_EQ(ranges.table.size(), 5u);
}

TEST(RangeTable, TurnsDirectionListsForTheEntrysOwnVolume) {
    const read_table_t ranges(R"({
        "1": {"2": [0, [0, -1], [1, -1]]},
        "2": {"1": [131072, [0, -1], [1, -1]]},
        "3": {"1": [0, [0, -1], [1, -1]], "2": {"id": 3, "volume": 1}}
    })");

    // Volume 2, so turns about the 2 x 2 footprint: (x, y) to (1 - y, x), (1 - x, 1 - y), (y, 1 - x).
    const rangeinf_t* large = ranges.find(1, 2);
    EXPECT_THAT(offsets(large, 0), ElementsAre(cell_t{0, -1}));
    EXPECT_THAT(offsets(large, 2), ElementsAre(cell_t{2, 0}));
    EXPECT_THAT(offsets(large, 4), ElementsAre(cell_t{1, 2}));
    EXPECT_THAT(offsets(large, 6), ElementsAre(cell_t{-1, 1}));
    EXPECT_THAT(offsets(large, 3), ElementsAre(cell_t{2, 1}));
    // Direction 8 faces nowhere: a turning entry has nothing for it.
    EXPECT_THAT(offsets(large, 8), IsEmpty());
    EXPECT_THAT(offsets(large, 9), IsEmpty());

    // Mirrored diagonals, volume 1: 3 flips y, 7 flips x, 5 both.
    const rangeinf_t* mirrored = ranges.find(2, 1);
    EXPECT_THAT(offsets(mirrored, 3), ElementsAre(cell_t{1, 1}));
    EXPECT_THAT(offsets(mirrored, 5), ElementsAre(cell_t{-1, 1}));
    EXPECT_THAT(offsets(mirrored, 7), ElementsAre(cell_t{-1, -1}));

    // Two entries share the loaded lists but turn them by their own volumes, whichever asks first.
    const rangeinf_t* shared_large = ranges.find(3, 2);
    const rangeinf_t* shared_small = ranges.find(3, 1);
    ASSERT_EQ(shared_large->offsets, shared_small->offsets);
    EXPECT_THAT(offsets(shared_large, 2), ElementsAre(cell_t{2, 0}));
    EXPECT_THAT(offsets(shared_small, 2), ElementsAre(cell_t{1, 0}));
    EXPECT_THAT(all_direction_offsets(shared_small, range_list::all),
                ElementsAre(cell_t{-1, -1}, cell_t{0, -1}, cell_t{1, -1}, cell_t{-1, 0}, cell_t{1, 0}, cell_t{-1, 1},
                            cell_t{0, 1}, cell_t{1, 1}));
}

TEST(RangeTable, KeepsStraightLinesForTheStraightKind) {
    const read_table_t ranges(R"({"1": {"1": [0, [1, 2, 2, 2, 0, 3]]}, "2": {"1": [0, [1, 2], [1, 3]]}})");
    EXPECT_THAT(sorted_direction_offsets(ranges.find(1, 1), range_list::straight, 0),
                ElementsAre(cell_t{2, 2}, cell_t{0, 3}));
    // The union of a list that does not turn is that list as loaded, for either kind.
    EXPECT_THAT(all_direction_offsets(ranges.find(1, 1), range_list::straight),
                ElementsAre(cell_t{1, 2}, cell_t{2, 2}, cell_t{0, 3}));
    EXPECT_THAT(all_direction_offsets(ranges.find(2, 1), range_list::straight), IsEmpty());
    EXPECT_THAT(offsets(ranges.find(1, 1), 0, 2), IsEmpty());
}

TEST(RangeTable, ResolvesReferencesWithTheirOptions) {
    const read_table_t ranges(R"({
        "5": {"1": [509, [0, -1]], "2": [0, [0, -1, 1, 1, 2, 0], [1, 0, 0, 0, -1, -1]]},
        "6": {"1": {"id": 5}, "2": {"id": 5, "volume": 2, "option": 1}, "3": {"id": 5, "option": 2}},
        "7": {"1": {"id": 8}},
        "8": {"1": {"id": 7}},
        "9": {"1": {"id": 99}},
        "10": {"1": {"id": "6", "volume": 3.7}}
    })");

    const rangeinf_t* same = ranges.find(6, 1);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->offsets, ranges.find(5, 1)->offsets);
    // Bits 0 and 2 to 7 are not carried: 509 is 0x1fd.
    EXPECT_EQ(same->flags, 0x100u);
    EXPECT_EQ(same->id, 6);

    // Without the footprint of the referenced entry, 2 x 2: (1, 1) and (1, 0), (0, 0) go.
    const rangeinf_t* hollow = ranges.find(6, 2);
    ASSERT_NE(hollow, nullptr);
    EXPECT_NE(hollow->offsets, ranges.find(5, 2)->offsets);
    EXPECT_THAT(offsets(hollow, 0), ElementsAre(cell_t{0, -1}, cell_t{2, 0}));
    EXPECT_THAT(offsets(hollow, 1), ElementsAre(cell_t{-1, -1}));

    EXPECT_EQ(ranges.find(6, 3)->flags, 0x102u);
    // A reference to a reference resolves in a later pass; circles and missing targets give nothing.
    EXPECT_EQ(ranges.find(10, 1)->flags, 0x102u);
    EXPECT_EQ(ranges.find(7, 1), nullptr);
    EXPECT_EQ(ranges.find(8, 1), nullptr);
    EXPECT_EQ(ranges.find(9, 1), nullptr);
}

TEST(RangeTable, StepsByCompanionsAndByModifiers) {
    const read_table_t ranges(R"({
        "20": {"1": [65536, [0, -1]]}, "21": {"1": [0, [0, -2]]}, "22": {"1": [0, [0, -3]]},
        "30": {"1": [4096, [0, -1]]}, "31": {"1": [0, [0, -2]]}, "32": {"1": [0, [0, -3]]},
        "2147483647": {"1": [4096, [0, -1]]}
    })");
    const auto id_of = [&](const range_query_t& query, std::size_t companions) {
        const rangeinf_t* entry = range_offsets(ranges.table, query, 1, companions);
        return entry ? entry->id : 0;
    };
    // No companions count as two: id + 1. One keeps the entry; three try id + 2.
    EXPECT_EQ(id_of({.id = 20}, 0), 21);
    EXPECT_EQ(id_of({.id = 20}, 1), 20);
    EXPECT_EQ(id_of({.id = 20}, 3), 22);
    EXPECT_EQ(id_of({.id = 20}, 9), 20);

    // Steps 1 x 1 and 2 x 1 make 3: id + 3 is missing, so id + 2.
    EXPECT_EQ(id_of({.id = 30, .modifiers = {{1, 1}, {2, 1}}}, 1), 32);
    EXPECT_EQ(id_of({.id = 30, .modifiers = {{1, -5}}}, 1), 30);
    EXPECT_EQ(id_of({.id = 30}, 1), 30);
    // No id lies beyond the largest one.
    EXPECT_EQ(id_of({.id = 2147483647, .modifiers = {{1000, 1000}}}, 1), 2147483647);
}

TEST(RangeTable, DropsOffsetsThatTurnOutOfRange) {
    const read_table_t ranges(R"({"1": {"1": [0, [-2147483648, 0, 0, -1], []]}})");
    const rangeinf_t* entry = ranges.find(1, 1);
    EXPECT_THAT(offsets(entry, 2), ElementsAre(cell_t{0, -2147483648}, cell_t{1, 0}));
    // 0 - x does not fit for the smallest x.
    EXPECT_THAT(offsets(entry, 4), ElementsAre(cell_t{0, 1}));
}

TEST(RangeTable, LoadsTheGameFoldersDocumentOnce) {
    test::log_capture_t log;
    test::data_folder_t data;
    reset_range_table();
    EXPECT_EQ(range_offsets({.id = 1}, 1), nullptr);
    data.put_document(u"btRange", R"({"1": {"1": [0, [0, -1]]}})");
    // The table stays as it was loaded until it is reset.
    EXPECT_EQ(range_offsets({.id = 1}, 1), nullptr);
    reset_range_table();
    ASSERT_NE(range_offsets({.id = 1}, 1), nullptr);
    EXPECT_THAT(range_id_offsets(1, range_list::all, 4), ElementsAre(cell_t{0, -1}));
    data.put_document(u"btRange", R"([1, 2])");
    reset_range_table();
    EXPECT_EQ(load_range_table().size(), 0u);
    reset_range_table();
}

TEST(RangeTable, SurvivesDamagedDocuments) {
    const os::bytes_t valid = content::kdl_from_json(R"({
        "5": {"1": [3, [0, -1, 1, -1]], "2": [131072, [0, -1, 1, 1], [1, -1]]},
        "6": {"1": {"id": 5}, "2": {"id": 5, "volume": 2, "option": 3}},
        "7": {"1": {"id": 6, "volume": 2}}
    })");
    test::feed_damaged(valid, [](os::byte_view_t bytes) {
        const range_table_t table = range_table_t::read(kdl_deserialize(bytes));
        for (const auto& [key, entry] : table.entries()) {
            for (std::int32_t direction = -1; direction <= 9; ++direction) {
                std::ignore = sorted_direction_offsets(&entry, range_list::straight, direction);
                std::ignore = sorted_direction_offsets(&entry, range_list::all, direction);
            }
            std::ignore = all_direction_offsets(&entry, range_list::all);
        }
    });
}

} // namespace
} // namespace velmora::battle::logic
