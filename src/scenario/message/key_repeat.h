#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace scenario {

struct key_repeater_t {
    bool first_press = true;
    double timer = 0;
    std::uint32_t key = 0;
};

/// Takes the key that is held, or 0. Gives it at once, after the repeat delay, and then once for each interval; else 0.
[[nodiscard]] std::uint32_t KeyRepeat(key_repeater_t& record, double seconds, std::uint32_t key);

/// Of several ways to give a key, the key of the last that is in use; else 0.
[[nodiscard]] std::uint32_t last_chosen(std::span<const std::pair<bool, std::uint32_t>> sources);

// The arrow key or its twin on the keypad.
[[nodiscard]] bool LeftHeld();
[[nodiscard]] bool RightHeld();

} // namespace scenario
