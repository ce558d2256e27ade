/*
 * Builds a small floor from a drawing and checks how the battle code sees it through
 * stratum_floor_t. The fixture turns the characters into generated cells held by a stratum holder,
 * and the tests wrap that holder's floor in a fresh view. They then compare single cells, the
 * space outside the grid and straight lines between cells with what the drawing shows.
 */
#include "battle/resolve/stratum_floor.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::battle::logic {
namespace {

using stratum::cell_kind::passage;
using stratum::cell_kind::room;

bool operator==(const floor_cell_view_t& a, const floor_cell_view_t& b) {
    return a.kind == b.kind && a.room == b.room && a.open == b.open;
}

// '#' a generated wall, '1' and '2' room cells, ' ' a passage, 'X' a passage without ground.
const std::vector<std::string> rows{
    "######",
    "#1#  #",
    "#1X 2#",
    "######",
};

class StratumFloor : public testing::Test {
protected:
    void SetUp() override {
        // The tests dereference holder.floor() straight away, so a failed build has to stop the
        // test here.
        ASSERT_TRUE(holder.build(nullptr, nullptr, [](ROGUE::CRogueMap& map) {
            map.width = 6;
            map.height = 4;
            map.rooms.resize(2);
            // Cells go in row by row, which puts (x, y) at index y * 6 + x. The drawing must
            // therefore stay 4 rows of 6 characters, in step with the width and height set above.
            for (const std::string& row : rows) {
                for (const char c : row) {
                    map.cells.push_back(c == '#'   ? stratum::wall_cell
                                        : c == ' ' ? stratum::floor_cell_t{0, passage, -1, 1, 0, {}}
                                        : c == 'X' ? stratum::floor_cell_t{0, passage, -1, 0, 0, {}}
                                                   : stratum::floor_cell_t{0, room, c - '0', 1, 0, {}});
                }
            }
        }));
    }

    stratum::stratum_holder_t holder;
};

TEST_F(StratumFloor, ReadsEachCellAsTheFloorHasIt) {
    const stratum_floor_t floor(*holder.floor());
    EXPECT_EQ(floor.width(), 6);
    EXPECT_EQ(floor.height(), 4);
    EXPECT_EQ(floor.cell_count(), 24);

    struct case_t {
        cell_t cell;
        floor_cell_view_t seen;
        bool solid;
        bool passable;
    };
    // Solid and passable are not opposites: room cells are neither, and the closed passage at (2,
    // 2) is still passable. Outside cells share kind 1 with walls but have room -1 instead of 0.
    // Without a check of x, (6, 0) would become index 6, the first cell of the next row.
    for (const auto& [cell, seen, solid, passable] : {
             case_t{{0, 0}, {1, 0, 0}, true, false},   // generated wall
             case_t{{2, 1}, {1, 0, 0}, true, false},   // a wall inside the floor
             case_t{{1, 1}, {3, 1, 1}, false, false},  // room 1
             case_t{{4, 2}, {3, 2, 1}, false, false},  // room 2
             case_t{{3, 1}, {2, -1, 1}, false, true},  // passage
             case_t{{2, 2}, {2, -1, 0}, false, true},  // passage without ground: walkable, closed
             case_t{{-1, 0}, {1, -1, 0}, true, false}, // outside, left
             case_t{{6, 0}, {1, -1, 0}, true, false},  // outside, right: not the next row
             case_t{{0, 4}, {1, -1, 0}, true, false},  // outside, below
             case_t{{INT32_MIN, -5}, {1, -1, 0}, true, false},
         }) {
        EXPECT_TRUE(floor.at(cell) == seen) << cell.x << ", " << cell.y;
        EXPECT_EQ(floor.is_open(cell), seen.open != 0) << cell.x << ", " << cell.y;
        EXPECT_EQ(cell_is_solid(floor, cell), solid) << cell.x << ", " << cell.y;
        EXPECT_EQ(cell_passable(floor, cell), passable) << cell.x << ", " << cell.y;
    }
    // Row 2, column 4 gives 2 * 6 + 4 = 16. The last index is 23, so 24 is the first one past the
    // end.
    EXPECT_EQ(floor.grid_no({4, 2}), 16);
    EXPECT_TRUE(floor.at(16) == (floor_cell_view_t{3, 2, 1}));
    EXPECT_TRUE(floor.at(24) == outside_floor_cell);
    EXPECT_TRUE(floor.at(-1) == outside_floor_cell);
}

TEST_F(StratumFloor, LinesStopAtTheFloorsWalls) {
    const stratum_floor_t floor(*holder.floor());
    EXPECT_TRUE(line_blocked_by_solid(floor, {1, 1}, {3, 1}));  // through the wall at (2, 1)
    EXPECT_FALSE(line_blocked_by_solid(floor, {1, 2}, {4, 2})); // over the closed passage, which is not solid
    // Two across and one down is no row, column or diagonal, so no cell counts as lying between.
    EXPECT_FALSE(line_blocked_by_solid(floor, {1, 1}, {3, 2})); // on no straight line
    EXPECT_TRUE(line_blocked_by_solid(floor, {1, 1}, {5, 1}));  // the cell itself is a wall
}

} // namespace
} // namespace velmora::battle::logic
