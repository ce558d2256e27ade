/*
 * Shows short-lived log lines at the bottom of the screen and, separately, the whole log history
 * in a menu. In dynamic_log_t, push_line adds a line at the lowest slot and lifts the older ones,
 * and advance then ages, moves, fades and removes them, ending the log once none is left. Both
 * methods work on the same line list, kept from oldest to newest. stable_log_t fills its menu
 * once, in the constructor, and reports its closing through a callback.
 */
#include "interface/hud/logs.h"

#include "core/scene/core.h"
#include "data/text/text_table.h"
#include "device/sound/game_sound.h"
#include "ui/widget/font_text.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/menu/lines.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace velmora::Interface {
namespace {

constexpr double slot_count = 5;
constexpr std::size_t kept_lines = 4;
constexpr double fresh_hold = 2;
constexpr double fade_in_rate = 5;
constexpr double fade_out_rate = 2;
constexpr float background_top = -144;
constexpr float background_margin = 48;
constexpr float background_band = 24;
constexpr gfx::color_t background_colour = 0x80000000;
constexpr std::int32_t line_size = 20;

// Matches the space and tab to carriage return only; wider Unicode blanks such as U+3000 are not
// trimmed.
bool is_c_space(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// The result is a view into the caller's text, which must outlive it.
std::u16string_view trim_spaces(std::u16string_view text) {
    while (!text.empty() && is_c_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_c_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Puts the count in place of the first integer conversion and returns a format without one
// unchanged. Flags, width and length letters are read past but have no effect: "Log (%03d)" with
// 12 gives "Log (12)". A conversion such as %s stays as text and the search goes on after it.
std::u16string format_count(std::u16string_view format, std::uint64_t count) {
    const std::u16string_view flags = u"-+ #0";
    for (std::size_t at = format.find(u'%'); at != std::u16string_view::npos; at = format.find(u'%', at + 1)) {
        std::size_t end = at + 1;
        while (end < format.size() && flags.find(format[end]) != std::u16string_view::npos) {
            ++end;
        }
        while (end < format.size() && is_digit(format[end])) {
            ++end;
        }
        while (end < format.size() && (format[end] == u'l' || format[end] == u'h')) {
            ++end;
        }
        if (end < format.size() && (format[end] == u'd' || format[end] == u'i' || format[end] == u'u')) {
            const std::string digits = std::to_string(count);
            return std::u16string(format.substr(0, at)) + std::u16string(digits.begin(), digits.end()) +
                   std::u16string(format.substr(end + 1));
        }
    }
    return std::u16string(format);
}

dynamic_log_t::dynamic_log_t(core::core_t& core)
    : has_children_t(draw_priority, 0),
      background_(std::make_shared<widget::gradation_box_t>(math::rectf_t{0, background_top, 1280, 0},
                                                            widget::directional_t::top, background_colour, 0, 1,
                                                            background_band)),
      core_(&core) {
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.drawers().insert(shared_from(static_cast<draw::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
    // Moves the origin to y 720, so the lines and the background lie at negative y, counted upward
    // from there.
    bone = draw::make_translation_matrix(0, 720);
    // Starts invisible; advance raises it toward the target.
    alpha = 0;
    insert(background_);
}

// The log keeps only a weak reference, so it stays hidden for as long as some caller holds the
// token. Callers who ask while one is alive share it, and the log returns when the last copy is
// gone.
std::shared_ptr<int> dynamic_log_t::hide_token() {
    std::shared_ptr<int> token = hide_token_.lock();
    if (!token) {
        token = std::make_shared<int>();
        hide_token_ = token;
    }
    return token;
}

// Slot 5 is at y 0 and each lower slot is one line_pitch further up; a positive offset moves the
// text down.
void dynamic_log_t::place_text(line_t& line, double offset) const {
    line.text->set_position({0, static_cast<float>((line.position - slot_count) * line_pitch + offset)});
}

void dynamic_log_t::push_line(const wstring_t& text, std::weak_ptr<const void> holder) {
    double limit = slot_count - 1;
    // Runs from the newest line to the oldest with limits 4, 3, 2 and so on, which frees slot 5
    // for the new line. Lines at 4 and 5 go to 3 and 4, while one already above its limit stays
    // put.
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line, limit -= 1) {
        if (line->position > limit) {
            line->position = limit;
            place_text(*line);
        }
        // Lines still held start their time afresh with the new one; a line whose time has run out
        // is not revived.
        if (line->hold > 0) {
            line->hold = fresh_hold;
        }
    }
    // Leaves four lines, so the new one makes at most five, one for each slot.
    while (lines_.size() > kept_lines) {
        lines_.pop_front();
    }
    line_t& line = lines_.emplace_back(
        line_t{std::move(holder), fresh_hold, slot_count, std::make_shared<widget::font_text_t>(line_size)});
    line.text->set_align({widget::align_t::start, widget::align_t::text_bottom});
    line.text->set_text(text);
    place_text(line);
    insert(line.text);
}

void dynamic_log_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    // A line has to be pushed before the first running advance, or the log ends itself here.
    if (lines_.empty()) {
        suicide();
        return;
    }
    const double dt = state.step;
    const bool hidden = !hide_token_.expired();
    // Hold times stand still while the log is hidden, so held lines are not used up unseen.
    if (dt > 0 && !hidden) {
        for (line_t& line : lines_) {
            line.hold -= dt;
        }
    }

    double seen = 0;
    double next_free = 1;
    bool held_seen = false;
    double target = 0;
    double top = 0;
    for (std::size_t i = 0; i < lines_.size();) {
        line_t& line = lines_[i];
        const double y = (line.position - slot_count) * line_pitch;
        // A line stays in its slot until its time has run out and its holder is gone. Without a
        // holder, only the time counts.
        if (line.hold > 0 || !line.holder.expired()) {
            seen += 1;
            next_free = line.position + 1;
            target = 1;
            held_seen = true;
            top = std::min(top, y);
            ++i;
            continue;
        }
        // A released line rises one slot a second, but no further than the slot after the last
        // held line above it. With no held line above, the floor is the number of lines before it,
        // so only the first can drop below 1 and fade; the second waits at 1.
        line.position = std::max(held_seen ? next_free : seen, line.position - dt);
        double offset = 0;
        if (line.position >= 1) {
            target = 1;
        } else {
            const double opacity = std::min(line.text->alpha() - dt, 1.0);
            if (opacity <= 0) {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
                // The next line has moved into index i, so i must not advance.
                continue;
            }
            line.text->set_alpha(opacity);
            // The whole log stays at full alpha until the line is half faded, then follows it:
            // opacity 0.25 gives a target of 0.5.
            target = 2 * opacity > 1 ? 1 : std::max(target, 2 * opacity);
            // Position and opacity fall at the same rate, so this offset cancels the rise and the
            // line fades in place. At 0.6 for both, the y is (0.6 - 5 + 0.4), or -4 pitches, the
            // same as at slot 1.
            offset = (1 - opacity) * line_pitch;
        }
        place_text(line, offset);
        seen += 1;
        if (held_seen) {
            next_free += 1;
        }
        top = std::min(top, (line.position - slot_count) * line_pitch + offset);
        ++i;
    }
    if (lines_.empty()) {
        suicide();
        return;
    }

    if (hidden) {
        if (alpha > 0) {
            alpha = std::max(alpha - fade_in_rate * dt, 0.0);
        }
    } else if (target > alpha) {
        alpha = std::min(alpha + fade_in_rate * dt, target);
    } else if (alpha > target) {
        alpha = std::max(alpha - fade_out_rate * dt, target);
    }
    // Grows upward only when the lines need it: a top of -120 gives -168, while -80 would give
    // -128 and stays at -144.
    background_->set_rect({0, static_cast<float>(std::min<double>(background_top, top - background_margin)), 1280, 0});
}

stable_log_t::stable_log_t(core::core_t& core, std::function<void()> on_close, std::int32_t start_at_first,
                           const std::vector<log_record_t>& history)
    : on_close_(std::move(on_close)) {
    widget::menu::default_menu_item_colour() = 0xFF000000;
    menu_ = std::make_shared<widget::menu::menu_t>(widget::menu::menu_setup_t{
        .input_priority = input_priority, .font_size = 17, .width = 850.0F, .visible_lines = 20});
    menu_->set_order(draw_priority, 1);
    const std::u16string& heading = bt_text(text_group::general, heading_text);
    if (!heading.empty()) {
        menu_->add_item(format_count(heading, history.size()));
    }
    for (const log_record_t& record : history) {
        menu_->add_plain_row(record.text.view());
    }
    menu_->set_line_spacing(140);
    menu_->set_pending_line(start_at_first > 0 ? 0 : -1);
    menu_->add_close_button();
    menu_->grid().SetCursorAppearance(nullptr);

    menu_->input_hook = [](inputter::state_t&, menu2::CMenu2& grid, menu2::input_t& input) {
        using enum menu2::Input_ID;
        if (input.id == Up || input.id == Down) {
            const menu2::GridT cursor = grid.GetCursor();
            const std::int32_t step = input.id == Up ? -1 : 1;
            // Up and Down stop at the ends. The inner max keeps the upper bound from going below 0
            // in an empty row, as std::clamp requires.
            const std::int32_t line = std::clamp(cursor.column + step, 0, std::max(grid.GetRowItemCount() - 1, 0));
            grid.SetCursorAt(cursor.row, line);
            // Clears the input, since the move has already been made here.
            input.id = None;
        } else if (input.id < Decide || input.id > MouseRight) {
            // Paging and the like neither wrap round nor bring the pointer to the cursor, which the window never shows.
            input.repeat = true;
            input.by_mouse = true;
        }
        return false;
    };
    // Captures a bare this, so the handler must not run after the log is destroyed.
    menu_->on_cancel = [this](auto&&...) {
        sound::play(u"se002", 1);
        suicide();
        return true;
    };
    core.drawers().insert(menu_);
    core.inputters().insert(menu_);
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

stable_log_t::~stable_log_t() = default;

void stable_log_t::on_suicide(bool with_core) {
    if (!with_core && on_close_) {
        // Empties on_close_ before the call, so the callback runs at most once even if it leads
        // back here.
        std::exchange(on_close_, nullptr)();
    }
}

} // namespace velmora::Interface
