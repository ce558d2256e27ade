/*
 * Builds a message box out of dialog controls and runs it until it is answered. The text is
 * measured first, in dialog units, because the dialog's size has to be known when it is
 * constructed. Icon, text and buttons are then placed from that size.
 */
#include "platform/dialog/message_box.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/theme.h"
#include "platform/dialog/typefaces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dialog {
namespace {

// Dialog units.
constexpr int margin = 10;
constexpr int icon_side = 16;
constexpr int widest_text = 240;
constexpr int tallest_text = 200;
constexpr int narrowest_box = 130;
constexpr math::extent_t button_size{46, 14};
constexpr int button_gap = 4;

struct answer_t {
    int id;
    word_t caption;
};

std::vector<answer_t> answers_of(buttons_t buttons) {
    switch (buttons) {
    case buttons_t::ok: return {{IDOK, word_t::ok}};
    case buttons_t::ok_cancel: return {{IDOK, word_t::ok}, {IDCANCEL, word_t::cancel}};
    default: return {{IDYES, word_t::yes}, {IDNO, word_t::no}};
    }
}

// Measures in pixels at the current scale and converts back to dialog units, rounding up. The
// spare unit of width leaves room for rounding when the label wraps the text again to its own
// width.
math::extent_t size_of(std::u16string_view text) {
    typefaces_t typefaces(ui_scale());
    const float unit = theme::pixels_per_unit * ui_scale();
    const typeface_t face = typefaces.ready_face(text);
    const std::vector<std::string> lines = face.wrap(text, widest_text * unit);
    float width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, face.width_of(line));
    }
    return {math::to_int(std::ceil(width / unit)) + 1,
            math::to_int(std::ceil(static_cast<float>(lines.size()) * face.line_height() / unit))};
}

} // namespace

int message_box(std::u16string_view text, std::u16string_view caption, icon_t icon, buttons_t buttons) {
    math::extent_t text_size = size_of(text);
    const bool scrolls = text_size.height > tallest_text;
    if (scrolls) {
        // A text that is too tall gets the full area and a scrolling control in place of a label.
        text_size = {widest_text, tallest_text};
    }
    // With an icon the text starts at 10 + 16 + 5 + 2 = 33.
    const int text_left = icon == icon_t::none ? margin : margin + icon_side + margin / 2 + 2;
    const int body_height = std::max(text_size.height, icon_side);
    const int buttons_top = margin + body_height + margin;

    dialog_t box(message_box_id, caption,
                 {std::max(text_left + text_size.width + margin, narrowest_box), buttons_top + button_size.height + 7});
    box.add(kind_t::icon, no_id, {margin, margin, icon_side, icon_side}).value = static_cast<int>(icon);
    // Centres the text beside a taller icon: a text 8 high starts at 10 + (16 - 8) / 2 = 14.
    box.add(scrolls ? kind_t::text_view : kind_t::label, message_text_id,
            {text_left, margin + (body_height - text_size.height) / 2, text_size.width, text_size.height}, text);

    const std::vector<answer_t> answers = answers_of(buttons);
    const int preferred = buttons == buttons_t::yes_no_default_no ? IDNO : answers.front().id;
    // Aligns the row of buttons to the right margin. Two buttons in a box 130 wide start at 130 -
    // 10 + 4 - 2 * 50 = 24, and the second ends at 120.
    int left =
        box.size.width - margin + button_gap - static_cast<int>(answers.size()) * (button_size.width + button_gap);
    for (const auto& [id, label] : answers) {
        box.add(kind_t::button, id, {left, buttons_top, button_size.width, button_size.height}, word(label))
            .is_default = id == preferred;
        left += button_size.width + button_gap;
    }
    box.focus(preferred);
    const int result = box.run();
    // IDCANCEL may come back even from a box without such a button. It then becomes the last
    // answer: IDOK for a lone OK, IDNO for yes and no.
    return result == IDCANCEL ? answers.back().id : result;
}

} // namespace dialog
