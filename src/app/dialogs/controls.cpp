/*
 * Builds and fills the parts that the game's dialogs share: rows of controls, tooltips, lists,
 * option boxes and the reset button. A page first adds its controls from a layout, then gives them
 * tooltips and shows the options; take_options() later carries the boxes back into the settings.
 * Controls are found by id, so the tables must use the ids of the layout.
 */
#include "app/dialogs/controls.h"

#include "data/locale/font_sets.h"
#include "data/locale/messages.h"
#include "platform/dialog/message_box.h"
#include "process/message_box.h"

#include <utility>

namespace app {
namespace {

constexpr int reset_question = 146;
constexpr int reset_tooltip = 198;

constexpr caption_t reset_caption{u"Reset this page", u"このページを初期設定に戻す"};

bool player_confirms_reset() {
    // No is the default button, and any answer other than Yes keeps the page as it is.
    return dialog::message_box(system_message(reset_question), system_message(message_caption::question),
                               dialog::icon_t::question, dialog::buttons_t::yes_no_default_no) == IDYES;
}

} // namespace

void add_controls(dialog::panel_t& panel, std::span<const layout_row_t> layout) {
    for (const layout_row_t& row : layout) {
        panel.add(row.kind, row.id, row.place, row.caption.text());
    }
}

void set_tooltips(dialog::panel_t& panel, std::span<const tooltip_t> tooltips) {
    for (const auto [id, message] : tooltips) {
        if (dialog::control_t* const control = panel.find(id)) {
            control->tooltip = system_message(message);
        }
    }
}

std::vector<dialog::item_t> message_items(std::initializer_list<std::int32_t> messages) {
    std::vector<dialog::item_t> items;
    for (const std::int32_t message : messages) {
        // The list's size before the push becomes the item's data, so three messages get 0, 1 and
        // 2.
        items.push_back({std::u16string(system_message(message)), std::ssize(items)});
    }
    return items;
}

void show_options(dialog::panel_t& panel, std::span<const option_box_t> boxes) {
    for (const auto [id, option] : boxes) {
        panel[id].checked = settings::get(option) != 0;
    }
}

void take_options(dialog::panel_t& panel, std::span<const option_box_t> boxes) {
    for (const auto [id, option] : boxes) {
        settings::set(option, panel[id].checked);
    }
}

dialog::control_t& add_reset_button(dialog::panel_t& page, int id, dialog::place_t place, std::function<void()> reset) {
    dialog::control_t& button = page.add(dialog::kind_t::button, id, place, reset_caption.text());
    button.tooltip = system_message(reset_tooltip);
    // The callback is moved into the handler because the button outlives this call.
    button.on_click = [reset = std::move(reset)] {
        if (player_confirms_reset()) {
            reset();
        }
    };
    return button;
}

font::log_font_t console_font() {
    // Takes a copy of the set's first font and changes just the height, so the shared set stays as
    // it is. The console set must not be empty.
    font::log_font_t console = font_set(font_set_id_t::console).front().font;
    console.height = GetLocalizeInfo().consolesize;
    return console;
}

} // namespace app
