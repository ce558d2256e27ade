/*
 * Shows questions and reports either as a system-level menu inside the game or as a desktop box.
 * ask() and report_failure() first consult needs_native_box(). The in-game way adds a messagebox_t
 * to the open-menu list and returns, so the answer arrives later through the grid's callback,
 * while the desktop way has it before returning.
 */
#include "frontend/menus/message_box.h"

#include "frontend/texts.h"
#include "process/dialog_box_mode.h"
#include "process/message_box.h"
#include "process/run_state.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "settings/screen.h"

#include <algorithm>
#include <ranges>

namespace frontend {
namespace {

constexpr float text_height = 24;
constexpr float line_pitch = 36;
constexpr float margin = 28;
constexpr math::vec2_t button_size{160, 44};
constexpr float least_width = 440;
constexpr float greatest_width = 1160;

// The scope object is a named local so that dialog box mode lasts until the box has returned its
// answer.
bool ask_natively(std::u16string_view question, answer_t first) {
    const dialog_box_scope_t dialog_box_mode;
    return first == answer_t::yes ? ask_question(question) : confirm_with_warning(question);
}

} // namespace

messagebox_t::messagebox_t(std::u16string_view text, std::function<void()> on_yes, answer_t first)
    : text_(text), on_yes_(std::move(on_yes)), pen_(text_height) {
    float width = least_width;
    for (const auto line : text | std::views::split(u'\n')) {
        lines_.emplace_back(line.begin(), line.end());
        // The running width is also the lower bound, so it can only grow: after a 500 wide line
        // gives 556, a 300 wide one leaves it at 556. Capped at greatest_width, it never passes
        // the upper bound, as std::clamp requires.
        width = std::clamp(pen_.width_of(lines_.back()) + 2 * margin, width, greatest_width);
    }
    const float height = static_cast<float>(lines_.size()) * line_pitch + button_size.y + 2 * margin;
    const math::vec2_t middle{settings::logical_screen.width / 2.0F, settings::logical_screen.height / 2.0F};
    area_ = math::rectf_t{-width / 2, -height / 2, width / 2, height / 2}.moved(middle);
    set_area(area_);

    const std::vector buttons = on_yes_ ? std::vector{text_t::yes, text_t::no} : std::vector{text_t::ok};
    const float reach = button_size.x * static_cast<float>(buttons.size()) / 2;
    const float bottom = area_.bottom - margin / 2;
    // Rows of this grid run from left to right, so row 0 is the first button. An OK button alone
    // is row 0 too, hence the test of on_yes_, which keeps answer() from calling an empty
    // function.
    menu2::CMenu2& grid = add_grid({middle.x - reach, bottom - button_size.y, middle.x + reach, bottom},
                                   {static_cast<std::int32_t>(buttons.size()), 1}, pen_,
                                   [this](menu2::GridT cell) { answer(on_yes_ && cell.row == 0); });
    for (std::int32_t row = 0; const text_t button : buttons) {
        grid.SetEditRow(row++);
        grid.AppendItem(button_item(text_of(button)));
    }
    grid.SetCursorAt(first == answer_t::no ? 1 : 0, 0);
}

void messagebox_t::draw() const {
    float top = area_.top + margin * 3 / 4;
    for (const std::u16string& line : lines_) {
        pen_.write(on_screen({area_.left, top, area_.right, top + line_pitch}), line, palette::white,
                   menu2::text_mode::center | menu2::text_mode::no_tags);
        top += line_pitch;
    }
}

// Closing first keeps a menu that on_yes_ opens from being closed along with this one. The grid's
// callback holds a reference to this menu meanwhile, so on_yes_ outlives its removal from the
// list.
void messagebox_t::answer(bool yes) {
    close();
    if (yes) {
        on_yes_();
    } else {
        scenario::play_system_sound(scenario::cancel_sound);
    }
}

bool needs_native_box() {
    return run_state().quitting || run_state().paused || script_call_stack().empty() || script_error_count() > 0;
}

// on_yes must not be empty, as the desktop branch calls it without a test.
void ask(std::u16string_view question, std::function<void()> on_yes, answer_t first) {
    if (!needs_native_box()) {
        open_menu<messagebox_t>(question, std::move(on_yes), first);
    } else if (ask_natively(question, first)) {
        on_yes();
    }
}

void report_failure(std::u16string_view text) {
    if (needs_native_box()) {
        const dialog_box_scope_t dialog_box_mode;
        show_error(text);
    } else {
        scenario::play_system_sound(scenario::refuse_sound);
        open_menu<messagebox_t>(text, nullptr, answer_t::yes);
    }
}

} // namespace frontend
