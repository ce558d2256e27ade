/*
 * Turns keys, text and mouse actions into messages for one target window, and keeps the set of
 * held keys that those messages report. A press or a pointer move is first offered to the filter;
 * what passes is posted as a raw message if that was asked for, then as an ordinary one. The held
 * state is updated before posting, so each message's flags already include its own key or button.
 * Releasing everything takes the same path as the user's own releases.
 */
#include "platform/window/input_feed.h"

#include "platform/window/keyboard.h"
#include "platform/window/queue.h"
#include "platform/window/raw_input.h"

#include <algorithm>
#include <utility>

namespace window {
namespace {

struct mouse_button_t {
    std::uint8_t key;
    std::uint32_t flag;
    std::uint32_t down;
    std::uint32_t up;
    std::uint32_t second_click;
    int x_number = 0;
};

// The two X buttons share their message numbers, so only `x_number`, sent in the high word, tells
// them apart. It stays 0 for the others.
constexpr mouse_button_t mouse_buttons[] = {
    {VK_LBUTTON, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {VK_RBUTTON, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {VK_MBUTTON, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
    {VK_XBUTTON1, MK_XBUTTON1, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, 1},
    {VK_XBUTTON2, MK_XBUTTON2, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, 2},
};

const mouse_button_t* find_button(std::uint8_t key) {
    const auto button = std::ranges::find(mouse_buttons, key, &mouse_button_t::key);
    return button == std::end(mouse_buttons) ? nullptr : button;
}

} // namespace

// Without a filter nothing is taken. `admit` notes the key first, so a press of Alt is itself
// offered with `alt_held` true.
bool input_feed_t::offer(gesture_t::kind_t kind, std::uint8_t key) {
    return filter && filter({kind, key, is_down(VK_MENU), in_window_});
}

bool input_feed_t::admit(std::uint8_t key, bool down, gesture_t::kind_t press) {
    const bool was_down = down_[key];
    down_[key] = down;
    if (down) {
        // Once a press was taken, its repeats are withheld too, even if the filter would let them
        // pass. `was_down` keeps a mark left from an earlier hold out of a new press.
        filtered_[key] = offer(press, key) || (was_down && filtered_[key]);
        return !filtered_[key];
    }
    // The game hears a release only if it heard the press; a release without a press is dropped.
    return was_down && !filtered_[key];
}

void input_feed_t::post_input(std::uint32_t id, wparam_t wparam, lparam_t lparam) {
    post({target_, id, wparam, lparam, held_flags()});
}

void input_feed_t::post_mouse(std::uint32_t id, int high_word) {
    post_input(id, pack_words(static_cast<int>(held_flags()), high_word), pack_words(in_picture_.x, in_picture_.y));
}

void input_feed_t::key(std::uint8_t key, bool down) {
    key = left_sided(key);
    // Read before `admit` overwrites it, since this is what marks a repeat.
    const bool was_down = down_[key];
    if (key == 0 || !admit(key, down, gesture_t::kind_t::key_down)) {
        return;
    }
    const key_info_t info{scan_code_of(key).value_or(scan_code_t{}), is_down(VK_MENU), was_down, !down};
    if (raw_keyboard) {
        post(raw_message(target_, raw_key_t{unsided(key), info.scan, !down}));
    }
    // Alt is no longer held when its own release gets here, so it is tested by name. With Ctrl
    // held as well, other keys except F10 give ordinary messages. System keys return early and
    // type no character.
    if (key == VK_F10 || unsided(key) == VK_MENU || (info.alt_held && !is_down(VK_CONTROL))) {
        post_input(down ? WM_SYSKEYDOWN : WM_SYSKEYUP, unsided(key), info.packed());
        return;
    }
    post_input(down ? WM_KEYDOWN : WM_KEYUP, unsided(key), info.packed());
    if (down) {
        type_character(key, info.packed());
    }
}

void input_feed_t::type_character(std::uint8_t key, lparam_t key_info) {
    const char16_t character = character_of(key, is_down(VK_SHIFT));
    // With the input method open, Enter (0x0D) still types, but a letter or a space does not: it
    // is expected through `text`.
    if (character != 0 && !is_down(VK_CONTROL) && (!ime_open || character < u' ')) {
        post_input(WM_CHAR, character, key_info);
    }
}

void input_feed_t::text(std::u16string_view text) {
    // One message goes out for each UTF-16 unit, so a character outside the basic plane takes two.
    for (const char16_t unit : text) {
        post_input(WM_CHAR, unit, key_info_t{}.packed());
    }
}

void input_feed_t::pointer_moved(math::point_t in_picture, math::point_t in_window, math::point_t motion) {
    // Both positions are stored first, because the filter is shown one and the message carries the
    // other.
    in_picture_ = in_picture;
    in_window_ = in_window;
    pointer_filtered_ = offer(gesture_t::kind_t::pointer_moved);
    if (pointer_filtered_) {
        // The game is told of a move outside its client area instead, and gets no raw motion. The
        // wheel stays silent until a later move passes the filter.
        post_mouse(WM_NCMOUSEMOVE);
        return;
    }
    if (raw_mouse && motion != math::point_t{}) {
        post(raw_message(target_,
                         raw_mouse_t{static_cast<std::int16_t>(motion.x), static_cast<std::int16_t>(motion.y)}));
    }
    post_mouse(WM_MOUSEMOVE);
}

void input_feed_t::button(std::uint8_t key, bool down, bool second_click) {
    const mouse_button_t* const button = find_button(key);
    if (!button) {
        return;
    }
    if (!down) {
        // `admit` offers presses only, so the release is offered here. The answer is ignored: what
        // happened to the press decides whether the game hears it.
        offer(gesture_t::kind_t::button_up, key);
    }
    if (!admit(key, down, gesture_t::kind_t::button_down)) {
        return;
    }
    if (raw_mouse) {
        post(raw_message(target_, raw_mouse_t{.button = key, .released = !down}));
    }
    post_mouse(!down ? button->up : second_click ? button->second_click : button->down, button->x_number);
}

void input_feed_t::wheel(int motion) {
    if (motion != 0 && !pointer_filtered_) {
        post_mouse(WM_MOUSEWHEEL, motion);
    }
}

void input_feed_t::release_all() {
    // Releases go in order of code, so a letter held with Alt (0xA4) is released while Alt still
    // counts as held and gives WM_SYSKEYUP.
    for (std::size_t code = 0; code < down_.size(); ++code) {
        const auto held = static_cast<std::uint8_t>(code);
        if (down_[held] && find_button(held)) {
            button(held, false);
        } else if (down_[held]) {
            key(held, false);
        }
    }
}

void input_feed_t::deactivated() {
    // Offered before the releases, so the filter still sees whether Alt was held.
    offer(gesture_t::kind_t::deactivated);
    release_all();
}

bool input_feed_t::is_down(std::uint8_t key) const {
    // The right key of each pair has the code after the left one's.
    const std::uint8_t left = left_sided(key);
    // VK_SHIFT becomes VK_LSHIFT (0xA0), so 0xA1 is looked up too. A sided code is not changed by
    // `left_sided` and is looked up alone.
    return down_[left] || (left != key && down_[left + 1]);
}

// Counts presses that the filter took as well, since `down_` records them all. Alt has no flag
// here.
std::uint32_t input_feed_t::held_flags() const {
    std::uint32_t flags = (is_down(VK_SHIFT) ? MK_SHIFT : 0) | (is_down(VK_CONTROL) ? MK_CONTROL : 0);
    for (const mouse_button_t& button : mouse_buttons) {
        flags |= down_[button.key] ? button.flag : 0;
    }
    return flags;
}

} // namespace window
