/*
 * Pins down small helpers for the floor grid and for usage counters: which cells can be passed,
 * how an offset becomes one of eight directions, when a straight line is blocked, and how cell
 * lists, rectangles, trends and packed flags behave. Floors are drawn as text, one string per row,
 * so a cell {x, y} is column x of string y. The tests share no state, and several pass the
 * smallest int as a coordinate, which has to get an answer instead of overflowing.
 */
#include "battle/resolve/cells.h"
#include "battle/resolve/use_counters.h"
#include "battle/support/floor_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;

TEST(FloorCells, TellPassagesWallsAndRooms) {
    const plain_floor_t floor = test::floor_picture({"#.1", ",;2"});
    // Of the six cells only '.' and ',' pass; the room cell '1' at (2, 0) does not, so a false
    // result does not mean a wall.
    EXPECT_FALSE(cell_passable(floor, {0, 0}));
    EXPECT_TRUE(cell_passable(floor, {1, 0}));
    EXPECT_TRUE(cell_passable(floor, {0, 1}));
    EXPECT_FALSE(cell_passable(floor, {2, 0}));
    EXPECT_FALSE(cell_passable(floor, {1, 1}));
    for (const cell_t outside :
         {cell_t{-1, 0}, cell_t{3, 0}, cell_t{0, 2}, cell_t{std::numeric_limits<int>::min(), 0}}) {
        EXPECT_FALSE(cell_passable(floor, outside));
        EXPECT_TRUE(cell_is_solid(floor, outside));
        EXPECT_FALSE(floor.is_open(outside));
        EXPECT_EQ(floor.grid_no(outside), -1);
    }
    // Cells are numbered row by row: 1 * 3 + 2 = 5. The floor has six cells, so 6 is past the end
    // and cell_of marks that with the smallest int as x.
    EXPECT_EQ(floor.grid_no({2, 1}), 5);
    EXPECT_EQ(floor.cell_of(5), (cell_t{2, 1}));
    EXPECT_EQ(floor.cell_of(6).x, std::numeric_limits<int>::min());
}

TEST(FloorCells, NameTheDirectionOfAnOffset) {
    // Directions run clockwise from 0 at y - 1 in steps of 45 degrees, and offsets in between go
    // to the nearest: {3, -1} is about 18 degrees off the x axis, hence 2. Zero and NaN offsets
    // have no direction and give -1.
    const std::pair<math::vec2_t, std::int32_t> cases[] = {
        {{0, -1}, 0}, {{1, -1}, 1},  {{1, 0}, 2},  {{1, 1}, 3},    {{0, 1}, 4},  {{-1, 1}, 5},
        {{-1, 0}, 6}, {{-1, -1}, 7}, {{0, 0}, -1}, {{NAN, 1}, -1}, {{3, -1}, 2}, {{-0.01f, -5}, 0}};
    for (const auto& [offset, direction] : cases) {
        EXPECT_EQ(direction_of(offset), direction) << offset.x << ", " << offset.y;
    }
    // Numbers outside 0 to 7 give no movement, so the -1 from direction_of can be passed on
    // unchecked.
    EXPECT_EQ(direction_step(8), (cell_t{0, 0}));
    EXPECT_EQ(direction_step(-1), (cell_t{0, 0}));
}

TEST(FloorCells, BlockStraightLinesAtSolidCells) {
    const plain_floor_t floor = test::floor_picture({"....", ".#..", "....", "...#"});
    EXPECT_TRUE(line_blocked_by_solid(floor, {0, 0}, {2, 2}));
    // Not on a straight line from the origin: never blocked, unless the cell is solid itself.
    EXPECT_FALSE(line_blocked_by_solid(floor, {0, 0}, {2, 3}));
    EXPECT_TRUE(line_blocked_by_solid(floor, {0, 0}, {3, 3}));
    EXPECT_FALSE(line_blocked_by_solid(floor, {0, 0}, {3, 0}));
    EXPECT_FALSE(line_blocked_by_solid(floor, {0, 0}, {1, 1 - 1}));
    EXPECT_FALSE(line_blocked_by_solid(floor, {2, 2}, {2, 2}));
    // The target lies outside the floor, which counts as solid.
    EXPECT_TRUE(line_blocked_by_solid(floor, {0, 0}, {std::numeric_limits<int>::min(), 0}));
}

TEST(CellLists, SortByRowsAndFindByBinarySearch) {
    cell_list_t cells{{2, 1}, {0, 2}, {1, 1}, {2, 1}, {5, 0}};
    sort_cells(cells);
    // Sorting goes by y, then x, and drops the repeated (2, 1), so five cells become four.
    // sorted_contains depends on this order.
    EXPECT_THAT(cells, ElementsAre(cell_t{5, 0}, cell_t{1, 1}, cell_t{2, 1}, cell_t{0, 2}));
    EXPECT_TRUE(sorted_contains(cells, {2, 1}));
    EXPECT_FALSE(sorted_contains(cells, {2, 2}));
    EXPECT_THAT(rect_cells({1, 1, 3, 3}), ElementsAre(cell_t{1, 1}, cell_t{2, 1}, cell_t{1, 2}, cell_t{2, 2}));
    // Touching at a corner counts as adjacent; one free column between the rectangles does not.
    EXPECT_TRUE(rects_adjacent({0, 0, 1, 1}, {1, 1, 2, 2}));
    EXPECT_FALSE(rects_adjacent({0, 0, 1, 1}, {2, 0, 3, 1}));
    EXPECT_TRUE(rects_adjacent({0, 0, 2, 2}, {2, 2, 3, 3}));
}

TEST(UnitCounters, TrendsRestartWhenTheyTurnAndUseFlagsPack) {
    // Each row is counter, amount, result. A change of sign restarts at the amount, and the sum
    // stops at the largest int.
    const std::array<std::array<std::int32_t, 3>, 5> trends{
        {{5, -2, -2}, {5, 2, 7}, {-3, 4, 4}, {-3, -1, -4}, {2147483640, 100, 2147483647}}};
    for (auto [counter, amount, expected] : trends) {
        add_to_trend(counter, amount);
        EXPECT_EQ(counter, expected);
    }
    // Only the low two bits are rewritten; the higher bits of the old value stay, such as the 4 in
    // 0x06.
    EXPECT_EQ(pack_use_flags(0xf0, true, false), 0xf3);
    EXPECT_EQ(pack_use_flags(0x06, false, true), 0x05);
}

} // namespace
} // namespace velmora::battle::logic
