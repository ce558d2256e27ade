// How frame menus answer the keyboard, the pad and the mouse.
#include "device/input/di_application.h"
#include "platform/window/input.h"
#include "platform/window/main_window.h"
#include "platform/window/messages.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor.h"
#include "settings/settings.h"
#include "ui/frame_menu/menu.h"
#include "ui/frame_menu/shared_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using frame_menu::piece_t;
using frame_menu::shared;

namespace {

constexpr std::uint8_t no_key = 0;

// Maps what is pressed to the key that dispatch() acts on. VK_NUMPAD8 becomes VK_UP before the
// repeater sees it, so going from one to the other while holding does not start a new delay.
struct key_rule_t {
    std::uint8_t key;
    std::uint8_t means;
    /// Otherwise it counts only in the frame in which it goes down.
    bool while_held;
};

/// The first that applies wins.
constexpr key_rule_t key_rules[] = {
    {VK_UP, VK_UP, true},          {VK_NUMPAD8, VK_UP, true},     {VK_DOWN, VK_DOWN, true},
    {VK_NUMPAD2, VK_DOWN, true},   {VK_LEFT, VK_LEFT, true},      {VK_NUMPAD4, VK_LEFT, true},
    {VK_RIGHT, VK_RIGHT, true},    {VK_NUMPAD6, VK_RIGHT, true},  {VK_PRIOR, VK_PRIOR, true},
    {VK_NEXT, VK_NEXT, true},      {VK_RETURN, VK_RETURN, false}, {VK_NUMPADENTER, VK_NUMPADENTER, false},
    {VK_ESCAPE, VK_ESCAPE, false}, {VK_BACK, VK_BACK, false},     {VK_SPACE, VK_SPACE, false},
};

struct button_rule_t {
    std::size_t button;
    std::size_t other_button;
    std::uint8_t means;
};

/// The last that applies wins.
constexpr button_rule_t button_rules[] = {{0, 3, VK_RETURN}, {1, 2, VK_ESCAPE}, {4, 6, VK_PRIOR}, {5, 7, VK_NEXT}};

// Integer arithmetic, so a maximum of 1000 would give 900. The stick must go beyond this value;
// reaching it exactly is still no key.
constexpr std::int32_t stick_threshold = pad_axis_maximum * 9 / 10;

// Reduces the stick to one direction, that of its longer axis. On an exact diagonal the horizontal
// axis decides.
std::uint8_t stick_key(math::point_t direction) {
    if (std::abs(direction.x) >= std::abs(direction.y)) {
        return direction.x < -stick_threshold ? VK_LEFT : direction.x > stick_threshold ? VK_RIGHT : no_key;
    }
    return direction.y < -stick_threshold ? VK_UP : direction.y > stick_threshold ? VK_DOWN : no_key;
}

bool is_vertical(std::uint8_t key) {
    return key == VK_UP || key == VK_DOWN;
}

bool is_arrow(std::uint8_t key) {
    return is_vertical(key) || key == VK_LEFT || key == VK_RIGHT;
}

/// Nothing while another window is in front.
std::optional<math::point_t> pointer_over_game() {
    return window::is_active() ? std::optional(window::pointer_position()) : std::nullopt;
}

// The thumb is tested first, so it wins where the pieces overlap.
piece_t piece_at(const CMenu& menu, math::point_t point) {
    const CMenu::scroll_pieces_t& pieces = menu.scroll_pieces();
    return pieces.thumb.contains(point)        ? piece_t::thumb
           : pieces.down_arrow.contains(point) ? piece_t::down_arrow
           : pieces.up_arrow.contains(point)   ? piece_t::up_arrow
                                               : piece_t::none;
}

// The scroll pieces are tested as well as the frame, because they may lie outside its rectangle.
bool covers(const CMenu& menu, math::point_t point) {
    return menu.frame_rect().contains(point) || piece_at(menu, point) != piece_t::none;
}

} // namespace

/// One frame's input for the active menu. Keys, pad and mouse buttons all come down to one key.
class CMenu::input_step_t {
public:
    input_step_t(CMenu& menu, const DIApplication& input, double seconds)
        : menu_(menu), input_(input), seconds_(seconds) {}

    // The order matters. All sources must have settled on one key before the repeater sees it, and
    // the repeater must run before dispatch(). Owners are notified along the way and may destroy
    // the menu, hence the checks of alive_. UpdateAll() holds the menu, so the reference stays
    // valid even then.
    void run() {
        read_keyboard();
        read_pad();
        if (!pass_input_lock()) {
            return;
        }
        gather_wheel();
        // Stopping here also skips the repeater, the cursor shape and the frame notification.
        if (!read_mouse_buttons() || !turn_wheel()) {
            return;
        }
        menu_.scroll_to(menu_.scroll_);
        drag_thumb();
        // Scroll arrows held with the mouse have become VK_UP or VK_DOWN by now, so they repeat at
        // the same rate as the keyboard. No key is passed on too: that is how a release is noticed
        // and the next press counts at once.
        if (!shared().repeater.passes(key_, seconds_, input_.repeat())) {
            key_ = no_key;
        }
        steer_pointer();
        move_cursor(dispatch());
        if (menu_.alive_) {
            update_balloon();
            send_frame();
        }
    }

private:
    void read_keyboard() {
        const auto* rule = std::ranges::find_if(key_rules, [this](const key_rule_t& candidate) {
            return candidate.while_held ? input_.keys().down(candidate.key) : input_.keys().pressed(candidate.key);
        });
        if (rule != std::end(key_rules)) {
            take_key(rule->means, is_vertical(rule->means));
        }
    }

    void read_pad() {
        const pad_t& pad = input_.pad();
        // A sideways stick gives way to a key from the keyboard, but a vertical one replaces it.
        // The buttons below replace either.
        if (const std::uint8_t key = stick_key(pad.now().direction); key_ == no_key || is_vertical(key)) {
            take_key(key, is_vertical(key));
        }
        for (const auto& [button, other_button, key] : button_rules) {
            if (pad.buttons().pressed(button) || pad.buttons().pressed(other_button)) {
                take_key(key, key == VK_PRIOR || key == VK_NEXT);
            }
        }
    }

    void take_key(std::uint8_t key, bool brings_pointer) {
        key_ = key;
        if (brings_pointer) {
            menu_.flags |= pointer_jumps_once;
        }
    }

    // Only the keyboard and the pad have been read at this point, so a held mouse button does not
    // keep the lock closed.
    bool pass_input_lock() {
        if (key_ == no_key) {
            shared().input_locked = false;
        } else {
            shape_ = cursor_shape_none;
        }
        return !shared().input_locked;
    }

    [[nodiscard]] bool wheel_works() const { return settings::input().wheel_enable && input_.wheel_half_notch() > 0; }

    void gather_wheel() {
        if (wheel_works()) {
            // An idle menu starts again from the rest value, so turns of the wheel do not pile up
            // in it.
            menu_.wheel_ =
                menu_.has(idle) ? input_.wheel_rest() : math::wrapping_add(menu_.wheel_, input_.mouse_motion().wheel);
        }
    }

    // The check for rows comes first, because an empty menu has no current item to look up.
    [[nodiscard]] bool can_decide() const {
        return !menu_.rows_.empty() &&
               (menu_.item_at(menu_.current_).flags & (SItem::unselectable | SItem::undecidable)) == 0;
    }

    /// False ends the frame's input, as for turn_wheel().
    bool read_mouse_buttons() {
        const piece_t piece = pointer_ ? piece_at(menu_, *pointer_) : piece_t::none;
        const bool on_cursor_row = pointer_ && menu_.GetItemRect().value_or(math::rect_t{}).contains(*pointer_);
        // Runs after pass_input_lock(), so hovering brings the pointer back even in a frame where
        // a key has hidden it.
        if (piece != piece_t::none || on_cursor_row) {
            shape_ = cursor_shape_hover;
        }

        const auto& buttons = input_.mouse_buttons();
        if (buttons.pressed(DIApplication::left_button) && !menu_.rows_.empty()) {
            // Remembers where on the thumb it was gripped, so that it does not jump to the
            // pointer. With the top at 40 and the pointer at 52 the offset is 12; a pointer at 92
            // then puts the top at 80.
            shared().drag_offset = pointer_.value_or(math::point_t{}).y - menu_.pieces_.thumb.top;
            shared().pressed_piece = piece;
            if (on_cursor_row && can_decide()) {
                key_ = VK_RETURN;
            } else if (report_outside_click()) {
                press_arrow(piece);
            } else {
                return false;
            }
        } else if (!buttons.down(DIApplication::left_button)) {
            shared().pressed_piece = piece_t::none;
        } else if (piece == shared().pressed_piece) {
            // A held button goes on pressing an arrow only while the pointer is on the piece where
            // the press began. Sliding off pauses it, and coming back resumes it.
            press_arrow(piece);
        }
        // Comes last, so the right button overrides whatever key the left one gave.
        if (buttons.pressed(DIApplication::right_button)) {
            key_ = VK_ESCAPE;
        }
        return true;
    }

    // True when input may go on. False means that the owner was sent a decide without a row and
    // dealt with it, or destroyed the menu.
    bool report_outside_click() {
        return !(menu_.has(display_only | modal) && !menu_.has(hidden) && handled(code_t::decide, no_row));
    }

    // The flag lets dispatch() offer the owner the arrow notification before the plain up or down.
    void press_arrow(piece_t piece) {
        if (piece == piece_t::up_arrow || piece == piece_t::down_arrow) {
            key_ = piece == piece_t::up_arrow ? VK_UP : VK_DOWN;
            arrow_pressed_ = true;
        }
    }

    bool turn_wheel() {
        // Widened before taking the absolute value, since the lowest 32-bit number has no positive
        // counterpart.
        const std::int64_t turned = std::abs(std::int64_t{menu_.wheel_});
        if (!wheel_works() || turned <= input_.wheel_half_notch()) {
            return true;
        }
        // A positive wheel value goes up the list. With a notch of 120 and a half notch of 60, a
        // value of 180 makes (180 + 60) / 120 = 2 notches, so steps is -2.
        const std::int32_t sign = menu_.wheel_ > 0 ? -1 : 1;
        // Past the threshold there is a step, however large the notch.
        const std::int64_t notches = (turned + input_.wheel_half_notch()) / std::max(1, input_.wheel_notch());
        const auto steps = static_cast<std::int32_t>(sign * std::max<std::int64_t>(notches, 1));
        if (!handled(code_t::wheel, steps)) {
            scroll_by_rows(steps);
            menu_.flags |= pointer_jumps_once;
            // The cursor goes along with the view, but only if no key is set: dispatch() reads
            // this in its default case.
            pointer_rows_ = steps;
        }
        menu_.wheel_ = sign * input_.wheel_rest();
        return menu_.alive_;
    }

    void drag_thumb() {
        if (shared().pressed_piece != piece_t::thumb) {
            return;
        }
        // Keys are swallowed for as long as the thumb is held, even if the pointer is unavailable
        // or the track has no length.
        key_ = no_key;
        const std::int32_t track = menu_.frame_rect_.height() - menu_.pieces_.thumb.height();
        if (track <= 0 || !pointer_) {
            return;
        }
        const std::int32_t pitch = menu_.row_pitch();
        const std::int64_t position = std::clamp(pointer_->y - menu_.frame_rect_.top - shared().drag_offset, 0, track);
        // Scales the thumb's place on the track to the scroll range. With a track of 150, a
        // position of 75 and a range of 300, the scroll is 150. Without smooth scrolling and with
        // a pitch of 20, 150 / 20 + 0.5 = 8, which snaps to 160.
        auto scroll = static_cast<std::int32_t>(position * menu_.scroll_range() / track);
        if (!menu_.has(smooth_scroll)) {
            scroll = math::to_int(static_cast<double>(scroll) / pitch + 0.5) * pitch;
        }
        menu_.scroll_ = scroll;

        // The cursor stays among the rows that are wholly in view.
        const std::int32_t first = (scroll + pitch - 1) / pitch;
        const std::int32_t last = (scroll + menu_.content_rect_.height()) / pitch - 1;
        // In a view shorter than one row, last is smaller than first. std::clamp would not allow
        // that; here last simply wins.
        pointer_rows_ = std::min(std::max(menu_.current_, first), last) - menu_.current_;
    }

    void steer_pointer() {
        SetCursorShape(shape_);
        // While a scroll piece is held, an arrow key never asks for the pointer to be placed. It
        // may come from the pointer itself, which would then be pulled off the piece.
        if (!menu_.has(pointer_jumps | pointer_jumps_once) || shared().pressed_piece != piece_t::none) {
            if (key_ != no_key) {
                cancel_cursor_auto_move();
            }
        } else if (is_arrow(key_)) {
            menu_.flags |= placement_pending;
        }
    }

    /// Tells the owner of the key, and returns by how many rows the cursor is to move.
    std::int32_t dispatch() {
        const std::int32_t row = menu_.current_;
        switch (key_) {
        case VK_ESCAPE:
        case VK_BACK:
        case VK_SPACE:
            if (!menu_.has(hidden)) {
                menu_.Notify(code_t::cancel, row);
            }
            return 0;
        case VK_RETURN:
        case VK_NUMPADENTER:
            if (can_decide() && !menu_.has(hidden)) {
                menu_.Notify(code_t::decide, row);
            }
            return 0;
        case VK_PRIOR: return handled(code_t::page_up, row) ? 0 : -rows_in_view();
        case VK_NEXT: return handled(code_t::page_down, row) ? 0 : rows_in_view();
        case VK_LEFT:
        case VK_RIGHT: menu_.Notify(key_ == VK_LEFT ? code_t::left : code_t::right, row); return 0;
        case VK_UP:
            if ((arrow_pressed_ && handled(code_t::up_arrow_pressed, row)) || handled(code_t::up, row)) {
                return 0;
            }
            // Goes to the row just above the view: with top row 5 and the cursor on 7 the result
            // is -3, which leads to row 4. Down goes to the first row below the view in the same
            // way.
            return menu_.has(page_wise) ? top_row() - 1 - row : -1;
        case VK_DOWN:
            if ((arrow_pressed_ && handled(code_t::down_arrow_pressed, row)) || handled(code_t::down, row)) {
                return 0;
            }
            return menu_.has(page_wise) ? top_row() + rows_in_view() - row : 1;
        // No key is set, so the wheel or the thumb decides; it is 0 if neither moved.
        default: return pointer_rows_;
        }
    }

    /// Whether the owner has dealt with it, or destroyed the menu.
    bool handled(code_t code, std::int32_t value) { return menu_.Notify(code, value) || !menu_.alive_; }

    [[nodiscard]] std::int32_t top_row() const { return menu_.scroll_ / menu_.row_pitch(); }
    [[nodiscard]] std::int32_t rows_in_view() const { return menu_.content_rect_.height() / menu_.row_pitch(); }

    // Multiplied in 64 bits, so that many steps cannot overflow before scroll_to() gets the
    // result.
    void scroll_by_rows(std::int32_t rows) { menu_.scroll_to(menu_.scroll_ + std::int64_t{menu_.row_height_} * rows); }

    void move_cursor(std::int32_t rows) {
        if (rows == 0 || !menu_.alive_) {
            return;
        }
        const std::int32_t old = menu_.current_;
        menu_.MoveCursor(rows);
        // When the cursor could not move, the view scrolls by the same number of rows instead.
        if (menu_.alive_ && menu_.current_ == old) {
            scroll_by_rows(rows);
        }
    }

    void update_balloon() {
        frame_menu::cursor_rest_t& rest = shared().rest;
        const auto allowed = [](const CMenu* menu) {
            return settings::shell().balloon_enable && menu && !menu->has(hidden | passive);
        };
        if (rest.balloon) {
            // The balloon is shared by all menus, so it is judged by the menu that is active now;
            // a notification may have changed that since the step began.
            if (!allowed(shared().active.get())) {
                rest.balloon.reset();
            }
            return;
        }
        const math::rect_t& content = menu_.content_rect_;
        if (!allowed(&menu_) || !rest.balloon_is_due() || menu_.rows_.empty() || content.empty()) {
            return;
        }
        if (const std::u16string& text = menu_.item_at(menu_.current_).balloon; !text.empty()) {
            // Centred across the content, at the top of the cursor's row. With content at 100,
            // rows of 20, row 6 and a scroll of 40, that is 180.
            rest.balloon = text_layout_create((content.left + content.right) / 2,
                                              content.top + menu_.row_height_ * menu_.current_ - menu_.scroll_, text);
        }
    }

    void send_frame() {
        // Set before the notification so that the owner can read it, and cleared if the
        // notification is not dealt with.
        menu_.frame_time_ = seconds_;
        if (!menu_.Notify(code_t::frame, menu_.current_)) {
            menu_.frame_time_ = 0;
        }
    }

    CMenu& menu_;
    const DIApplication& input_;
    const double seconds_;
    // Read once per step, so that the hit tests and the thumb agree on one position.
    const std::optional<math::point_t> pointer_ = pointer_over_game();

    std::uint8_t key_ = no_key;
    /// The key stands for a scroll arrow.
    bool arrow_pressed_ = false;
    /// How far the wheel or the thumb takes the cursor.
    std::int32_t pointer_rows_ = 0;
    std::int32_t shape_ = cursor_shape_pointer;
};

void CMenu::UpdateAll(double seconds) {
    if (shared().menus.empty()) {
        return;
    }
    // Must come before the step, which asks whether the balloon is due.
    shared().rest.advance(seconds);
    for (const auto& menu : shared().menus) {
        menu->flags &= ~drawn;
    }
    const DIApplication* input = DIApplication::get();
    if (const auto menu = Active(); menu && input) {
        input_step_t(*menu, *input, seconds).run();
    }
}

void CMenu::OnWindowMessage(std::uint32_t message) {
    if (message == WM_DESTROY) {
        // The shared state is static and would otherwise hold these images until the program ends.
        shared().default_frame = {};
    } else if (message == WM_MOUSEMOVE && !shared().menus.empty()) {
        SetCursorShape(cursor_shape_pointer);
        OnMouseMove();
    }
}

void CMenu::OnMouseMove() {
    const std::optional<math::point_t> pointer = pointer_over_game();
    if (!pointer) {
        return;
    }
    std::shared_ptr<CMenu> target = Active();
    // The active menu has first claim on the pointer. Otherwise the oldest menu under it is taken,
    // provided its priority is not below the active one's. The shared pointer keeps the target
    // alive while its owner is notified.
    if (!target || !covers(*target, *pointer)) {
        const std::int32_t least_priority = target ? target->priority : 0;
        const auto found = std::ranges::find_if(shared().menus, [&](const auto& menu) {
            return menu->priority >= least_priority && !menu->has(cursorless) && covers(*menu, *pointer);
        });
        target = found != shared().menus.end() ? *found : nullptr;
    }
    if (target) {
        target->follow_pointer(*pointer);
    }
}

void CMenu::follow_pointer(math::point_t pointer) {
    // Sent before any of the checks, so menus without a cursor or without rows report the pointer
    // too. The owner may destroy the menu here, which is why alive_ is tested next.
    Notify({.code = frame_rect_.contains(pointer) ? code_t::pointer_over_frame : code_t::pointer_over_piece,
            .pointer = pointer});
    const auto active = Active();
    if (!alive_ || !active || has(cursorless) || (!is_active() && active->has(modal)) || rows_.empty() ||
        !content_rect_.contains(pointer)) {
        return;
    }
    const std::int32_t old = current_;
    // With a scroll of 40, content at 100, a pitch of 20 and the pointer at 130, this is 70 / 20 =
    // row 3. Below the last item the cursor stays where it was, yet the menu can still become
    // active.
    const std::int32_t row = (scroll_ + pointer.y - content_rect_.top) / row_pitch();
    if (row >= 0 && row < item_count()) {
        if ((item_at(row).flags & SItem::unselectable) != 0) {
            return;
        }
        current_ = row;
    }
    if (!is_active()) {
        // The menu losing the cursor is told before Activate() changes which one is active.
        active->Notify(code_t::cursor_changed, no_row);
    } else if (current_ == old) {
        // Moving within the same row must not restart the wait for the balloon.
        return;
    }
    Activate();
    Notify(code_t::cursor_changed, current_);
    shared().rest.restart();
}
