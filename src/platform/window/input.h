#pragma once

#include "platform/math/geometry.h"
#include "platform/window/key_codes.h"

#include <cstdint>
#include <string_view>

/// The keyboard and the mouse as the main window sees them. Positions are pixels of the game's picture, whatever
/// size that is shown at. The desktop has already swapped the buttons for a left-handed user.
namespace window {

/// Whether a key or mouse button is held right now. VK_SHIFT, VK_CONTROL and VK_MENU stand for either side.
[[nodiscard]] bool key_is_down(std::uint8_t key);
/// Whether the keyboard's Scroll Lock light is on.
[[nodiscard]] bool scroll_lock_is_on();
/// The MK_ flags of what is held right now.
[[nodiscard]] std::uint32_t held_flags();

/// How far the pointer may move on either axis before a press becomes a drag.
inline constexpr std::int32_t drag_distance = 4;

/// It lies outside the picture over the menu bar, over the black borders and beyond the window.
[[nodiscard]] math::point_t pointer_position();
[[nodiscard]] bool pointer_in_window();
/// Whether it touches the top edge of the window, wherever the picture lies.
[[nodiscard]] bool pointer_at_top_edge();
/// The position always takes effect, and holds until the mouse moves. The desktop's pointer follows if it is allowed
/// to.
void move_pointer(math::point_t position);

/// An open input method composes text and takes the keys that it needs. It starts closed, and WM_CHAR then brings
/// plain ASCII.
void set_ime_open(bool open);
[[nodiscard]] bool ime_is_open();

// These act as the user would, with the same messages. Keys are sided; mouse buttons are VK_LBUTTON and its like.
void inject_key(std::uint8_t key, bool down);
void inject_text(std::u16string_view text);
void inject_pointer(math::point_t position);
void inject_button(std::uint8_t button, bool down);
/// WHEEL_DELTA is one notch.
void inject_wheel(int motion);
/// Switches to the game, or to another program.
void inject_activation(bool active);

} // namespace window
