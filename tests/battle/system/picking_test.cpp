/*
 * Checks how a pointer position turns into a floor cell, a direction and an offset, and how such
 * results are printed as debug text. pick_at sends a screen point through one fixed view over a 10
 * × 10 grid into pick_cell, with a player on cell (5, 4) unless the test passes another value. The
 * debug line tests do no picking: they fill the records by hand and compare whole strings.
 */
#include "battle/system/debug_lines.h"
#include "battle/system/picking.h"
#include "battle/system/system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velmora::battle {
namespace {

/// Looking straight down: one cell of five world units is 64 pixels across and 36 down the screen.
pick_view_t top_down_view() {
    pick_view_t view;
    view.viewport = {0, 0, 1280, 720, 0, 1};
    // World x and z each reach the edge of clip space at 50 units. A cell of five units is
    // therefore 0.1 of clip space: 0.1 × 640 = 64 pixels across and 0.1 × 360 = 36 down.
    view.to_clip = {{{1.0f / 50, 0, 0, 0}, {0, 0, 1.0f / 100, 0}, {0, 1.0f / 50, 0, 0}, {0, 0, 0.5f, 1}}};
    return view;
}

pick_record_t pick_at(float x, float y, std::optional<math::rect_t> player = math::rect_t{5, 4, 6, 5}) {
    pick_record_t pick;
    pick_cell(pick, {{x, y}, false}, top_down_view(), 10, 10, player);
    return pick;
}

TEST(PointerPicking, FindsTheCellAndDirectionFromThePlayer) {
    struct case_t {
        float x, y;
        std::int32_t cell_x, cell_y, direction;
    };
    // Directions count clockwise in eighths of a turn from 0, up the screen. (576, 396) lies one
    // cell left of the player and one down, which gives 5. The exact centre has no angle, so its
    // direction is -1.
    for (const case_t& c : {case_t{704, 360, 6, 4, 2}, case_t{640, 324, 5, 3, 0}, case_t{576, 396, 4, 5, 5},
                            case_t{640, 360, 5, 4, -1}}) {
        const pick_record_t pick = pick_at(c.x, c.y);
        EXPECT_EQ(pick.cell_x, c.cell_x) << c.x << "," << c.y;
        EXPECT_EQ(pick.cell_y, c.cell_y) << c.x << "," << c.y;
        EXPECT_EQ(pick.direction, c.direction) << c.x << "," << c.y;
        EXPECT_TRUE(pick.on_screen);
    }
    EXPECT_TRUE(std::isnan(pick_at(640, 360).angle));
}

TEST(PointerPicking, InsideThePlayersCellUsesTheOffset) {
    const pick_record_t pick = pick_at(640 + 16, 360);
    EXPECT_EQ(pick.cell_x, 5);
    EXPECT_FLOAT_EQ(pick.offset_x, 0.25f);
    // 16 of 64 pixels is a quarter cell, which rounds to a whole offset of 0. The direction is
    // still 2, so it must come from the fractional offset.
    EXPECT_EQ(pick.offset_ix, 0);
    EXPECT_EQ(pick.direction, 2);
}

TEST(PointerPicking, WithoutAPlayerThereIsNoDirection) {
    const pick_record_t pick = pick_at(704, 360, std::nullopt);
    EXPECT_EQ(pick.cell_x, 6);
    EXPECT_EQ(pick.direction, -1);
    EXPECT_EQ(pick.offset_x, 0);
    EXPECT_TRUE(std::isnan(pick.centre_x));
}

TEST(PointerPicking, CountsACapturedPointerOutsideAsOnScreen) {
    pick_record_t pick;
    pick_cell(pick, {{-5, 10}, true}, top_down_view(), 10, 10, std::nullopt);
    EXPECT_TRUE(pick.on_screen);
    pick_cell(pick, {{-5, 10}, false}, top_down_view(), 10, 10, std::nullopt);
    EXPECT_FALSE(pick.on_screen);
}

TEST(PointerPicking, RoundsCellsAndAnglesHalfToEven) {
    EXPECT_EQ(round_cell(2.5f), 2);
    EXPECT_EQ(round_cell(3.5f), 4);
    EXPECT_EQ(round_cell(std::nanf("")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(direction_of_angle(0), 0);
    EXPECT_EQ(direction_of_angle(std::numbers::pi_v<float> / 2), 2);
    EXPECT_EQ(direction_of_angle(-std::numbers::pi_v<float> / 2), 6);
    // π/8 is half a step of π/4, a tie between 0 and 1 that goes to the even 0.
    EXPECT_EQ(direction_of_angle(std::numbers::pi_v<float> / 8), 0);
    EXPECT_EQ(direction_of_angle(std::nanf("")), -1);
}

TEST(FloorRunDebugLines, WriteCellsOffsetsDirectionAndTurns) {
    pick_record_t pick;
    pick.cell_x = 7;
    pick.cell_y = 4;
    pick.offset_ix = 1;
    pick.offset_iy = -2;
    pick.direction = 0;
    turn_record_t turn;
    turn.target_rounds = 3;
    turn.target_steps = 12;
    turn.turn_number = 11;
    // The grid cell is the internal one less two on each axis, and 87 is 7 + 20 × 4.
    EXPECT_EQ(debug_cell_line(pick, turn, 20, 10), u"grid(5,2) internal(7,4:87) offset(1,-2) dir(North) turn(3:12:11)");

    // An unset cell prints as it is, without the two taken off, and its index is -1.
    pick = {};
    turn.base_turn = 4;
    EXPECT_EQ(debug_cell_line(pick, turn, 20, 10),
              u"grid(-2147483648,-2147483648) internal(-2147483648,-2147483648:-1) offset(0,0) dir(Unknown) "
              u"turn(3:12:11-4)");
    EXPECT_EQ(direction_name(8), u"DIR(8)");
    EXPECT_EQ(direction_name(7), u"NW");

    pick.cell_fx = 7.5f;
    pick.cell_fy = 4;
    pick.offset_x = 0.5f;
    pick.offset_y = 0;
    pick.angle = 0;
    // The index uses the rounded cell: 7.5 goes to 8, and 8 + 20 × 4 = 88.
    EXPECT_EQ(debug_floor_line(pick, 20, 10), u"grid(5.5,2) internal(7.5,4:88) offset(0.5,0) dir(0)");
    pick.captured = true;
    pick.world_x = 1;
    pick.world_y = 0;
    pick.world_z = -2.5f;
    pick.screen_x = 3;
    pick.screen_y = 4;
    EXPECT_EQ(debug_pointer_line(pick), u"On Screen world(1,0,-2.5) screen(3,4)");
}

} // namespace
} // namespace velmora::battle
