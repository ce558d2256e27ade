#pragma once

#include <cstdint>

namespace scenario {

struct key_repeater_t {
    bool first_press = true;
    double timer = 0;
    std::uint32_t key = 0;
};

/// Takes the key that is held, or 0. Gives it at once, after the repeat delay, and then once for each interval; else 0.
[[nodiscard]] std::uint32_t KeyRepeat(key_repeater_t& record, double seconds, std::uint32_t key);

// The arrow key or its twin on the keypad.
[[nodiscard]] bool LeftHeld();
[[nodiscard]] bool RightHeld();

} // namespace scenario
