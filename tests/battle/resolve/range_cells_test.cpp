#include "battle/resolve/range_cells.h"
#include "battle/support/floor_picture.h"
#include "data/support/data_folder.h"
#include "data/tables/skill.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

rangeinf_t entry_with(std::uint32_t flags) {
    rangeinf_t entry;
    entry.flags = flags;
    entry.volume = 1;
    return entry;
}

cell_list_t place(const cell_list_t& offsets, std::uint32_t flags, const floor_grid_t& floor, cell_rect_t user,
                  bool link_flag = false, std::optional<cell_t> linked = std::nullopt) {
    const rangeinf_t entry = entry_with(flags);
    return place_range_cells(offsets, &entry, floor, user, link_flag, linked);
}

TEST(RangeCells, PlaceOffsetsAndFilterByTheEntrysFlags) {
    using namespace range_flag;
    const plain_floor_t row = test::floor_picture({"#####", "#####", ".,#..", "#####"});
    const cell_rect_t user{0, 2, 1, 3};
    const cell_list_t ahead{{1, 0}, {2, 0}, {3, 0}, {4, 0}};

    // Connected alone, or no entry at all, filters nothing; offsets are placed at the top-left cell.
    EXPECT_THAT(place(ahead, connected, row, user),
                ElementsAre(cell_t{1, 2}, cell_t{2, 2}, cell_t{3, 2}, cell_t{4, 2}));
    EXPECT_THAT(place_range_cells(ahead, nullptr, row, user, false, std::nullopt),
                ElementsAre(cell_t{1, 2}, cell_t{2, 2}, cell_t{3, 2}, cell_t{4, 2}));
    // Open only: the open cells stay, also those behind the wall.
    EXPECT_THAT(place(ahead, open_only, row, user), ElementsAre(cell_t{3, 2}, cell_t{4, 2}));
    // Line reach: (1, 2) touches the user and (2, 2) has the open pair (1, 2), (0, 2) beside it; (3, 2) has no open
    // neighbour with an open cell behind it, so the walk stops there.
    EXPECT_THAT(place(ahead, line_reach, row, user), ElementsAre(cell_t{1, 2}, cell_t{2, 2}));
    // A wall next to the user comes back in, sorted by distance with the rest.
    EXPECT_THAT(place({{0, -1}, {1, 0}, {3, 0}}, open_only | adjacent_solid, row, user),
                ElementsAre(cell_t{0, 1}, cell_t{3, 2}));
}

TEST(RangeCells, KeepTheUsersRoomOrWhatIsConnectedToIt) {
    using namespace range_flag;
    const plain_floor_t floor = test::floor_picture({"11...", "11.#.", "...#2"});
    // From the passage: only the cells joined to the user through one another.
    EXPECT_THAT(place({{-2, 0}, {2, 0}, {1, 0}, {0, 2}, {2, 2}, {2, 1}}, open_only | same_room, floor, {2, 0, 3, 1}),
                ElementsAre(cell_t{3, 0}, cell_t{4, 0}, cell_t{4, 1}, cell_t{4, 2}));
    // From the room: the room's cells.
    EXPECT_THAT(place({{1, 0}, {2, 0}, {1, 1}, {0, 2}}, open_only | same_room, floor, {0, 0, 1, 1}),
                ElementsAre(cell_t{1, 0}, cell_t{1, 1}));

    // A two-row user standing in two rooms belongs to the room of its last row.
    const plain_floor_t split = test::floor_picture({"1122", "2222"});
    EXPECT_THAT(place({{1, 0}, {2, 0}, {3, 0}, {3, 1}}, open_only | same_room, split, {0, 0, 2, 2}),
                ElementsAre(cell_t{2, 0}, cell_t{3, 0}, cell_t{3, 1}));
}

TEST(RangeCells, ConnectedKeepsTheUsersOwnCellOnlyWithTheLinkFlag) {
    using namespace range_flag;
    const plain_floor_t floor = test::floor_picture({"...", "...", "..."});
    // The user's own cell joins only through a neighbour in the list, or first with the link flag.
    EXPECT_THAT(place({{0, 0}, {1, 0}, {2, 2}}, open_only | connected, floor, {0, 0, 1, 1}, false),
                ElementsAre(cell_t{0, 0}, cell_t{1, 0}));
    EXPECT_THAT(place({{0, 0}, {2, 0}}, open_only | connected, floor, {0, 0, 1, 1}, false), IsEmpty());
    EXPECT_THAT(place({{0, 0}, {2, 0}}, open_only | connected, floor, {0, 0, 1, 1}, true), ElementsAre(cell_t{0, 0}));
    // The linked unit's cell joins in row order.
    EXPECT_THAT(place_range_cells(cell_list_t{{2, 0}, {0, 1}}, nullptr, floor, {0, 0, 1, 1}, true, cell_t{1, 1}),
                ElementsAre(cell_t{2, 0}, cell_t{0, 1}, cell_t{1, 1}));
    EXPECT_THAT(place_range_cells(cell_list_t{{2, 0}}, nullptr, floor, {0, 0, 1, 1}, false, cell_t{1, 1}),
                ElementsAre(cell_t{2, 0}));
}

TEST(RangeCells, DropOffsetsThatLeaveTheRange) {
    const plain_floor_t floor = test::floor_picture({"..."});
    const cell_list_t offsets{{std::numeric_limits<std::int32_t>::min(), 0}, {1, 0}};
    EXPECT_THAT(place_range_cells(offsets, nullptr, floor, {-5, 0, -4, 1}, false, std::nullopt),
                ElementsAre(cell_t{-4, 0}));
    EXPECT_THAT(place(offsets, range_flag::line_reach | range_flag::connected, floor, {-5, 0, -4, 1}), IsEmpty());
}

TEST(RangeCells, ReachTestsWidenTheOwnersRectangle) {
    const plain_floor_t floor = test::floor_picture({"11..", "...."});
    body_t unit;
    unit.rect = {3, 1, 4, 2};
    EXPECT_TRUE(unit_rect_in_reach({1, 0, 2, 1}, unit, 2, false));
    EXPECT_FALSE(unit_rect_in_reach({1, 0, 2, 1}, unit, 1, false));
    EXPECT_FALSE(unit_rect_in_reach({1, 0, 2, 1}, unit, -3, false));
    unit.linked_rect = cell_rect_t{2, 1, 3, 2};
    EXPECT_TRUE(unit_rect_in_reach({1, 0, 2, 1}, unit, 1, true));
    // Room -1 is the rectangle test; room 1 asks where the unit stands.
    EXPECT_TRUE(rect_in_reach({1, 0, 2, 1}, unit, floor, -1, 2, false));
    EXPECT_FALSE(rect_in_reach({1, 0, 2, 1}, unit, floor, 1, 2, false));
    EXPECT_TRUE(rect_in_reach({1, 0, 2, 1}, unit, floor, 1, 2, true));
    EXPECT_TRUE(object_in_reach({0, 0, 1, 1}, std::nullopt, {1, 1}, 1));
    EXPECT_FALSE(object_in_reach({0, 0, 1, 1}, std::nullopt, {2, 1}, 1));
    EXPECT_TRUE(object_in_reach({0, 0, 1, 1}, cell_rect_t{2, 1, 4, 3}, {9, 9}, 2));
    EXPECT_EQ(corner_distance({5, 5}, {0, 0, 3, 2}), 4);
}

TEST(RangeCells, ReachRadiusComesFromTheFarthestOffsetOfTheSkills) {
    test::log_capture_t log;
    test::data_folder_t data;
    info::skillinf_t far{.id = 1, .range_id = 5};
    info::skillinf_t whole{.id = 2, .range_id = 570425589};
    info::skillinf_t foes{.id = 3, .range_id = 6};
    foes.flags.set(info::skill_flag_t::aims_at_foes);
    data.put_table(info::skill_table, {far, whole, foes});
    data.put_document(u"btRange", R"({"5": {"1": [0, [0, -4, 2, 1]]}, "6": {"1": [0, [5, 0]]}})");
    reset_range_table();

    const std::int32_t only_far[] = {1, 99};
    const std::int32_t with_whole[] = {1, 2};
    const std::int32_t both[] = {1, 3};
    EXPECT_EQ(unit_reach_radius(only_far, {}), 4);
    EXPECT_EQ(unit_reach_radius(only_far, {.extra_reach = true}), 6);
    EXPECT_EQ(unit_reach_radius(with_whole, {}), 10);
    EXPECT_EQ(unit_reach_radius(with_whole, {.wide_sight = true}), 20);
    // An enemy counts only the skills aimed at foes.
    EXPECT_EQ(unit_reach_radius(both, {.type = 0x200}), 5);
    EXPECT_EQ(unit_reach_radius(only_far, {.type = 0x200}), 3);
    data.put_config({{182, 1}, {183, 7}});
    EXPECT_EQ(unit_reach_radius(with_whole, {}), 7);
    reset_range_table();
}

} // namespace
} // namespace velmora::battle::logic
