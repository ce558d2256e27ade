#pragma once

#include <cstdint>

/// Which shortcut slot the player asked for this frame.
namespace velmora::camp {

inline constexpr std::int32_t shortcut_slot_count = 10;

/// The slot (0 to 9) whose shortcut fired this frame, or -1. A slot's own key binding comes first; then, with one pad
/// trigger held, a newly pressed button: the left trigger gives the first five slots, the right one the last five.
[[nodiscard]] std::int32_t shortcut_slot_pressed();

/// The number a slot is shown with: 1 to 9, then 0, like the number row of a keyboard.
[[nodiscard]] constexpr std::int32_t shortcut_slot_number(std::int32_t slot) {
    return (slot + 1) % shortcut_slot_count;
}

} // namespace velmora::camp
