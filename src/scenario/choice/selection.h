#pragma once

#include "platform/graphics/color.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The menu of choices. The answer goes into the script variables "Result" (the row) and "Code".
namespace scenario {

/// Adds a row to the menu that the next select_command() opens; see choice_item.h for the marks before its text.
/// A text without anything after its marks drops that menu.
void add_select_item(std::u16string_view text, std::int32_t code, std::u16string_view balloon);

struct selection_t {
    /// Among the script's choices, for the record of those taken.
    std::int32_t number = 0;
    bool cancellable = false;
    std::int32_t default_row = 0;
    /// More rows, up to the first empty text. A first one that starts with '$' is no row: it names the script function
    /// that hears of every move of the cursor.
    std::span<const std::u16string> texts;
};

/// Opens the menu. A replay takes the recorded answer instead.
void select_command(const selection_t& selection);

[[nodiscard]] bool selection_open();
/// The rows of the open menu.
[[nodiscard]] std::vector<std::u16string> selection_texts();

/// Where the next menu's centre is, in fractions of the screen.
void set_next_menu_position(float x, float y);
void set_menu_color(gfx::color_t color);

/// As at the start of the program. The menus themselves are CMenu's to destroy.
void reset_selection();

} // namespace scenario
