/*
 * Builds two boxes on the menu widget: one shows lines of text until it is dismissed, the other
 * asks a yes-or-no question. Each constructor fills the menu, sets its callbacks, and only then
 * enters the menu for drawing and input and the box itself for removal. The menu's callbacks just
 * note the answer, hold back further input and call suicide(); the closing sound and the caller's
 * function run in on_suicide(), which skips both when the whole core is going away. The
 * constructors hand out shared pointers to the box, so boxes must be made through the make
 * functions at the end.
 */
#include "interface/hud/message_boxes.h"

#include "core/scene/core.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "foundation/util/numeric.h"
#include "platform/window/key_codes.h"
#include "ui/menu2/grid/item.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/menu/lines.h"
#include "ui/widget/menu/menu.h"

#include <cmath>
#include <utility>

namespace velmora::Interface {
namespace {

constexpr std::int32_t box_input_priority = static_cast<std::int32_t>(0x80000003);
constexpr std::int32_t box_draw_priority = 0x7FFFFF83;
constexpr std::int32_t box_font_size = 25;
constexpr gfx::color_t question_colour = 0xFF00FFFF;
constexpr std::u16string_view box_icons = u"battle\\bt_icons16";
constexpr std::uint8_t yes_key = 'Y';
constexpr std::uint8_t no_key = 'N';

std::shared_ptr<widget::menu::menu_t> make_msgbox_menu() {
    // Assigned through the reference the function returns and not to this menu, so the colour
    // remains in force after the box has gone.
    widget::menu::default_menu_item_colour() = 0xFF000000;
    auto menu = std::make_shared<widget::menu::menu_t>(
        widget::menu::menu_setup_t{.input_priority = box_input_priority, .font_size = box_font_size});
    menu->set_icons(box_icons);
    menu->set_order(box_draw_priority, 1);
    return menu;
}

void enter_menu(core::core_t& core, const std::shared_ptr<widget::menu::menu_t>& menu) {
    core.drawers().insert(menu);
    core.inputters().insert(menu);
}

/// The press that answered a box must not reach the scene below, nor a quick second one.
void acknowledge(core::core_t& core) {
    core.suppress_input();
}

void play_closing_sound(bool positive) {
    sound::play(positive ? u"se001" : u"se002", 1);
}

/// The lines of a text split at line feeds, a carriage return before one dropped; nothing after a last line feed.
template <class Visit>
void for_each_line(std::u16string_view text, Visit visit) {
    // A text of "a", CR, LF, LF, "b", LF gives the lines "a", an empty one and "b": after the last
    // line feed start equals the size and the loop ends. An empty text gives no line at all.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(u'\n', start);
        std::u16string_view line = text.substr(start, end == std::u16string_view::npos ? text.npos : end - start);
        // Only a carriage return that stands before a line feed is dropped; one at the very end of
        // the text stays in its line.
        if (end != std::u16string_view::npos && line.ends_with(u'\r')) {
            line.remove_suffix(1);
        }
        visit(line);
        if (end == std::u16string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

} // namespace

notice_msgbox_t::notice_msgbox_t(core::core_t& core, std::u16string_view text, std::function<void()> on_close,
                                 float offset)
    : on_close_(std::move(on_close)) {
    // Set here as well as in make_msgbox_menu(), because an empty text returns before that is
    // reached. Such a box has no menu, is not registered anywhere and never calls on_close.
    widget::menu::default_menu_item_colour() = 0xFF000000;
    if (text.empty()) {
        return;
    }
    menu_ = make_msgbox_menu();
    for_each_line(text, [this](std::u16string_view line) { add_line(line); });
    menu_->open();
    menu_->set_pending_line(-1);
    menu_->grid().SetCursorAppearance(nullptr);
    // The offset counts in units of 640 from the position the menu has after opening, so 0.25
    // moves the box 160 to the right. Only the horizontal position is rounded and changed.
    if (offset != 0) {
        const math::vec2_t centre = menu_->position();
        menu_->set_position({round_half_even(offset * 640 + centre.x), centre.y});
    }
    const auto close = [this, &core](bool decided) {
        // Once a decide has been seen it sticks, so a cancel that follows cannot change the
        // closing sound.
        decided_ = decided_ || decided;
        acknowledge(core);
        suicide();
        return true;
    };
    menu_->on_cancel = [close](auto&&...) { return close(false); };
    menu_->on_decide = [close](auto&&...) { return close(true); };
    enter_menu(core, menu_);
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

notice_msgbox_t::~notice_msgbox_t() = default;

void notice_msgbox_t::add_line(std::u16string_view line) {
    // The lines are text to read: the cursor never rests on them, and a press anywhere closes the box.
    using widget::menu::lines_t;
    // A leading plus sign picks the other kind of row and is not shown: "+Title" becomes a text
    // row reading "Title", while "Title" becomes a row aligned to the start.
    if (line.starts_with(u'+')) {
        menu_->add_text_row(line.substr(1), {}, lines_t::white, menu2::item_flags::caption);
    } else {
        menu_->add_row_ex(widget::align_t::start, line, {}, lines_t::white, menu2::item_flags::caption);
    }
}

void notice_msgbox_t::on_suicide(bool with_core) {
    if (with_core) {
        return;
    }
    play_closing_sound(decided_);
    if (on_close_) {
        // The function is taken out of the member before it is called, so it runs at most once
        // even if it leads back here.
        std::exchange(on_close_, nullptr)();
    }
}

query_msgbox_t::query_msgbox_t(core::core_t& core, std::u16string_view question, std::u16string_view yes_label,
                               std::function<void(bool yes)> on_answer, bool default_yes)
    : menu_(make_msgbox_menu()), default_yes_(default_yes), on_answer_(std::move(on_answer)) {
    // A heading row holds one line: a question of several lines gets a row for each, above the answers.
    for_each_line(question, [this](std::u16string_view line) { menu_->add_item(line, question_colour); });
    // The answers follow the heading rows, so the yes row's index is the number of rows so far: a
    // question of two lines puts yes at 2 and no at 3. The no row must stay directly below, since
    // the cursor's start relies on yes_line_ + 1.
    yes_line_ = menu_->line_count();
    // The yes row carries the integer 1 and the no row carries no value; on_decide tells them
    // apart by this and not by their position.
    menu_->add_text_row(yes_label.empty() ? std::u16string_view(bt_text(text_group::general, msgbox_text::yes))
                                          : yes_label,
                        std::int32_t{1});
    menu_->add_text_row(bt_text(text_group::general, msgbox_text::no), {});
    menu_->open();
    menu_->set_pending_line(default_yes_ ? yes_line_ : yes_line_ + 1);
    // An arrow or a button still held from the walk or the menu that led here was meant for them, not for the answer.
    menu2::CWidgets::Instance().HoldBackHeldInput();

    menu_->on_cancel = [this, &core](auto&&...) {
        acknowledge(core);
        suicide();
        return true;
    };
    menu_->on_decide = [this, &core](inputter::state_t&, auto*, const any::CAny* value, bool) {
        const bool integer = value && (value->kind() == any::CAny::kind_t::integer ||
                                       value->kind() == any::CAny::kind_t::unsigned_integer);
        // Anything but a non-zero integer counts as no. The kind is checked first, so to_int() is
        // called only on a value that holds an integer.
        answer_ = integer && value->to_int() != 0;
        acknowledge(core);
        suicide();
        return true;
    };
    // Y and N answer at once. Y chooses the yes row itself, so that it never reads the row under the cursor.
    menu_->grid().AdvanceFunc = [link = std::weak_ptr(menu_), yes_line = yes_line_](menu2::CMenu2& grid, double) {
        const auto menu = link.lock();
        if (!menu || !grid.IsActive()) {
            return;
        }
        // Y wins when both keys are pressed in the same frame.
        const bool yes = key_triggered(yes_key);
        if (!yes && !key_triggered(no_key)) {
            return;
        }
        if (yes) {
            menu->inject(menu2::Input_ID::Decide, yes_line);
        } else {
            // N is sent as a cancel and not as a decide on the no row, so it ends through
            // on_cancel, which leaves answer_ as it is.
            menu->inject(menu2::Input_ID::Cancel);
        }
        DIApplication::ClearState(false);
    };
    enter_menu(core, menu_);
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

query_msgbox_t::~query_msgbox_t() = default;

void query_msgbox_t::on_suicide(bool with_core) {
    if (with_core) {
        return;
    }
    // The answer picks the sound and is then passed on. Both happen here, so deciding, cancelling
    // and the Y and N keys all end in the same way.
    play_closing_sound(answer_);
    if (on_answer_) {
        std::exchange(on_answer_, nullptr)(answer_);
    }
}

// The caller gets only a weak pointer, so keeping it does not keep the box alive; lock it before
// each use, as the box may have closed.
std::weak_ptr<notice_msgbox_t> make_notice_msgbox(core::core_t& core, std::u16string_view text,
                                                  std::function<void()> on_close, float offset) {
    return pre_shared::make<notice_msgbox_t>(core, text, std::move(on_close), offset);
}

std::weak_ptr<notice_msgbox_t> make_notice_msgbox_by_id(core::core_t& core, std::int32_t id,
                                                        std::function<void()> on_close) {
    return make_notice_msgbox(core, bt_text(text_group::general, id), std::move(on_close), 0);
}

std::weak_ptr<query_msgbox_t> make_query_msgbox(core::core_t& core, std::u16string_view question,
                                                std::u16string_view yes_label, std::function<void(bool yes)> on_answer,
                                                bool default_yes) {
    return pre_shared::make<query_msgbox_t>(core, question, yes_label, std::move(on_answer), default_yes);
}

std::weak_ptr<query_msgbox_t> make_query_msgbox(core::core_t& core, std::u16string_view question,
                                                std::function<void(bool yes)> on_answer, bool default_yes) {
    return make_query_msgbox(core, question, u"", std::move(on_answer), default_yes);
}

} // namespace velmora::Interface
