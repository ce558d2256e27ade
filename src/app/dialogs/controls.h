#pragma once

#include "data/locale/caption.h"
#include "platform/dialog/dialog.h"
#include "settings/options.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

/// What the game's dialogs and their pages have in common.
///
/// A page is a function that fills a dialog::panel_t; its handlers hold whatever state it needs. Fixed captions are
/// caption_t values beside the layout. Tooltips, list items and other texts that a language file may replace are
/// numbered messages.
namespace app {

/// One row of a dialog's layout.
struct layout_row_t {
    dialog::kind_t kind;
    int id;
    dialog::place_t place;
    caption_t caption{};
};

/// In this order, which is also that of the Tab key.
void add_controls(dialog::panel_t& panel, std::span<const layout_row_t> layout);

struct tooltip_t {
    int control;
    std::int32_t message; ///< Of the group "system".
};

/// Controls that the panel lacks are passed over.
void set_tooltips(dialog::panel_t& panel, std::span<const tooltip_t> tooltips);

/// List items with these system messages as their texts, and their positions as their data.
[[nodiscard]] std::vector<dialog::item_t> message_items(std::initializer_list<std::int32_t> messages);

/// A check box that shows a switch of the settings.
struct option_box_t {
    int control;
    settings::option_t option;
};

void show_options(dialog::panel_t& panel, std::span<const option_box_t> boxes);
/// From the boxes into memory; nothing is stored.
void take_options(dialog::panel_t& panel, std::span<const option_box_t> boxes);

/// The button that every page has. It asks first, and only Yes calls `reset`.
dialog::control_t& add_reset_button(dialog::panel_t& page, int id, dialog::place_t place, std::function<void()> reset);

/// The language's fixed-width font, for a control whose columns must line up.
[[nodiscard]] font::log_font_t console_font();

} // namespace app
