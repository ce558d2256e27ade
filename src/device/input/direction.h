#pragma once

#include "device/input/button_bank.h"
#include "platform/math/vector.h"

#include <bitset>
#include <cstdint>
#include <limits>

namespace velmora::input_info {

/// A direction from keys or a stick, in one vocabulary. Once it is let go, `octant`, `four_way` and `angle` still tell
/// the last one.
struct direction_t {
    enum class source_t : std::int32_t { none = -1, keys = 1, stick = 2 };
    enum class trigger_t : std::int32_t { held = -1, none = 0, repeat = 1, pressed = 2 };

    source_t source = source_t::none;
    /// 0 to 7, clockwise from up; -1 before the first direction.
    std::int32_t octant = -1;
    /// 0 up, 2 right, 4 down, 6 left; -1 before the first direction.
    std::int32_t four_way = -1;
    trigger_t trigger = trigger_t::none;
    /// Radians clockwise from up, from 0 to below two pi.
    float angle = std::numeric_limits<float>::quiet_NaN();
    float magnitude = 0;
    double next_repeat = std::numeric_limits<double>::infinity();

    [[nodiscard]] bool held() const { return source != source_t::none; }
    /// At the press, and at each repeat.
    [[nodiscard]] bool fires() const { return trigger == trigger_t::pressed || trigger == trigger_t::repeat; }

    // These answer whether a direction is held. A stick has up positive and length 1 at full tilt.
    bool follow_stick(math::vec2_t stick, math::vec2_t before, double now, key_repeat_t repeat);
    bool follow_keys(const std::bitset<256>& keys, const std::bitset<256>& before, double now, key_repeat_t repeat);
};

} // namespace velmora::input_info
