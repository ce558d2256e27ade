#pragma once

#include "platform/window/messages.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <string_view>

namespace window {

/// Something the user did, as the menu bar is offered it.
struct gesture_t {
    enum class kind_t { key_down, pointer_moved, button_down, button_up, deactivated };

    kind_t kind;
    /// The key or the mouse button.
    std::uint8_t key = 0;
    bool alt_held = false;
    /// From the window's top-left corner.
    math::point_t position;
};

/// True keeps the gesture from the game.
using gesture_filter_t = std::function<bool(const gesture_t&)>;

/// Keeps track of what is held, and turns what the user does into a window's messages.
class input_feed_t {
public:
    explicit input_feed_t(handle_t target = handle_t::none) : target_(target) {}

    void key(std::uint8_t key, bool down);
    void text(std::u16string_view text);
    /// `motion` is what the hand did: none when the program moved the pointer.
    void pointer_moved(math::point_t in_picture, math::point_t in_window, math::point_t motion);
    void button(std::uint8_t button, bool down, bool second_click = false);
    void wheel(int motion);
    /// Lets go of everything, for when the releases will go to another window.
    void release_all();
    void deactivated();

    [[nodiscard]] bool is_down(std::uint8_t key) const;
    [[nodiscard]] std::uint32_t held_flags() const;
    [[nodiscard]] math::point_t pointer() const { return in_picture_; }
    [[nodiscard]] math::point_t pointer_in_window() const { return in_window_; }
    /// Whether the filter took the pointer's last move.
    [[nodiscard]] bool pointer_filtered() const { return pointer_filtered_; }

    gesture_filter_t filter;
    bool raw_keyboard = false;
    bool raw_mouse = false;
    /// Text then comes from `text`, and keys type control characters only.
    bool ime_open = false;

private:
    bool offer(gesture_t::kind_t kind, std::uint8_t key = 0);
    /// Notes the new state. False when the game is not to hear of it.
    bool admit(std::uint8_t key, bool down, gesture_t::kind_t press);
    void post_input(std::uint32_t id, wparam_t wparam, lparam_t lparam);
    void post_mouse(std::uint32_t id, int high_word = 0);
    void type_character(std::uint8_t key, lparam_t key_info);

    handle_t target_;
    std::bitset<256> down_;
    /// Held keys whose press the filter took.
    std::bitset<256> filtered_;
    math::point_t in_picture_;
    math::point_t in_window_;
    bool pointer_filtered_ = false;
};

} // namespace window
