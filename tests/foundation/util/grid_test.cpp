/*
 * Tests the mapping between floor cells, cell numbers and world positions on a grid of 10 by 8
 * cells, each 5 units wide, centred on the origin. Cell rows run against the world's z axis.
 */
#include "foundation/util/grid.h"
#include "foundation/util/points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class Grid : public testing::Test {
protected:
    Grid() { set_floor_grid_size(10, 8); }
    // The grid size is global, so it goes back to zero for later tests.
    ~Grid() override { set_floor_grid_size(0, 0); }
};

TEST_F(Grid, NumbersOnlyTheCellsOfTheFloor) {
    EXPECT_EQ(floor_grid_size().cell_count, 80u);
    // Cells count row by row: 2 * 10 + 3 = 23.
    EXPECT_EQ(grid_cell_index(3, 2), 23);
    EXPECT_EQ(grid_cell_index(10, 0), -1);
    EXPECT_EQ(grid_cell_index(-1, 0), -1);
    EXPECT_EQ(grid_cell_index(0, 8), -1);
    EXPECT_EQ(grid_cell_point(23), (math::point_t{3, 2}));
    EXPECT_EQ(grid_cell_point(80), undefined_point);
    EXPECT_EQ(grid_cell_point(-1), undefined_point);
}

TEST_F(Grid, PlacesCellsInTheWorld) {
    // x: (0 - 5) * 5 = -25; z: ((8 - 1 - 0) - 4) * 5 = 15.
    EXPECT_EQ(grid_cell_world(math::point_t{0, 0}), (math::vec3_t{-25, 0, 15}));
    // x: (9 - 5) * 5 = 20; z: ((8 - 1 - 7) - 4) * 5 = -20.
    EXPECT_EQ(grid_cell_world(math::point_t{9, 7}), (math::vec3_t{20, 0, -20}));
    EXPECT_EQ(grid_index_to_world(79), (math::vec3_t{20, 0, -20}));
    // The two cells (0, 0) and (1, 0): x midway, at -22.5.
    EXPECT_EQ(grid_cell_world(math::rect_t{0, 0, 2, 1}), (math::vec3_t{-22.5f, 0, 15}));
    EXPECT_EQ(grid_point_to_world_at_height({0, 0}, 2), (math::vec3_t{-25, 2, 15}));
    // A height of NAN counts as 0, whereas NAN as a position stays NAN.
    EXPECT_EQ(grid_point_to_world_at_height({0, 0}, NAN), (math::vec3_t{-25, 0, 15}));
    EXPECT_TRUE(std::isnan(grid_cell_world(undefined_point).x));
    EXPECT_TRUE(std::isnan(grid_axis_to_world(NAN, 10, true)));
    EXPECT_EQ(world_to_grid_axis(-25, 10, false), 0);
    // -20 / 5 + 4 gives 0, which the reversed axis turns into 8 - 1 - 0 = 7.
    EXPECT_EQ(world_to_grid_axis(-20, 8, true), 7);
}

} // namespace
