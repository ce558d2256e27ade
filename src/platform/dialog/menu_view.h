#pragma once

#include "platform/dialog/canvas.h"
#include "platform/dialog/menu.h"

#include <cstdint>
#include <vector>

/// Measures and draws menus. For use inside this folder.
namespace dialog {

/// An open menu.
struct popup_t {
    box_t box;
    /// One for each item.
    std::vector<box_t> rows;
    int highlighted = -1;
};

/// The virtual key of an item's marked letter, or 0.
[[nodiscard]] std::uint8_t mnemonic_of(const menu_item_t& item);
/// The index of the box that holds the point, or -1.
[[nodiscard]] int index_at(const std::vector<box_t>& boxes, math::point_t point);

[[nodiscard]] int bar_height(const canvas_t& canvas);

// These two must not be called during a frame.
[[nodiscard]] std::vector<box_t> lay_out_titles(canvas_t& canvas, const menu_t& bar);
/// Puts the menu's top-left corner at `corner` or, when the window ends too soon, its right edge at `else_right`.
[[nodiscard]] popup_t lay_out_popup(canvas_t& canvas, const menu_t& menu, ImVec2 corner, float else_right);

void draw_bar(canvas_t& canvas, const menu_t& bar, const std::vector<box_t>& titles, int highlighted);
void draw_popup(canvas_t& canvas, const menu_t& menu, const popup_t& popup);

} // namespace dialog
