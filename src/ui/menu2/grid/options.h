#pragma once

#include "ui/menu2/root/event.h"

namespace menu2 {

/// How a grid menu behaves and what it shows. Any of it may be changed at any time.
struct grid_options_t {
    /// The cursor goes round from the last item to the first.
    bool wrap_items = false;
    /// The same from row to row. The cursor does so only if wrap_items is on too.
    bool wrap_rows = false;

    // The input reports no cell, and a click of its mouse button counts outside the cells too.
    bool decide_without_cell = false;
    bool cancel_without_cell = true;
    // Only the main keys and the main pad button count, besides the mouse.
    bool decide_needs_key = false;
    bool cancel_needs_key = false;
    /// The highest input that repeats while it is held.
    Input_ID repeat_limit = Input_ID::NextMenu;

    bool show_cursor = true;
    bool show_frame = true;
    bool show_scroll_bars = true;
    bool show_arrows = true;
    bool vertical_bar_on_left = false;
    bool horizontal_bar_on_top = false;
};

} // namespace menu2
