#pragma once

#include "platform/math/geometry.h"

/// How the pieces of a menu's frame sit on one another, in pixels at scale 1. "mainFrame.dat" holds these sixteen
/// numbers in this order, as 32-bit integers. Frame menus and grid menus both go by them.
struct mainframe_t {
    /// A thickness of 0 is half of the edge picture.
    math::point_t edge;
    /// How far each side of the background lies inside the frame.
    math::rect_t inset;
    math::point_t thumb_offset;
    math::point_t up_arrow_offset;
    math::point_t down_arrow_offset;
    math::point_t left_arrow_offset;
    math::point_t right_arrow_offset;
};

/// Read on first use. All zero without the file, and also, with a line in the log, when it has another size.
[[nodiscard]] const mainframe_t& mainframe_data();
/// The next use reads the file again.
void reset_mainframe_data();
