#pragma once

#include "platform/math/geometry.h"
#include "platform/window/pads.h"

#include <array>
#include <bitset>
#include <cstdint>

/// The range of every axis of a pad_state_t.
inline constexpr std::int32_t pad_axis_minimum = -1000;
inline constexpr std::int32_t pad_axis_maximum = 1000;
/// From here on a pad's direction counts as pressed.
inline constexpr std::int32_t pad_direction_threshold = 500;

/// Either kind of pad in one layout. Right and down are positive.
struct pad_state_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t rx = 0;
    std::int32_t ry = 0;
    std::int32_t rz = 0;
    std::array<std::int32_t, 2> sliders{};
    std::array<std::int32_t, 4> povs{window::hat_centred, window::hat_centred, window::hat_centred,
                                     window::hat_centred};
    std::bitset<128> buttons;
    /// Where the first hat points.
    math::point_t pov_direction;
    /// The stick and the first hat together.
    math::point_t direction;
};

/// An XInput pad in its own layout. Right and up are positive, and axes have 16 bits.
struct xinput_state_t {
    static constexpr std::uint8_t trigger_threshold = 30;
    static constexpr std::uint32_t left_trigger_bit = 0x10000;
    static constexpr std::uint32_t right_trigger_bit = 0x20000;

    window::gamepad_t gamepad;
    /// The XINPUT_GAMEPAD_ bits, and one for each trigger that is beyond the threshold.
    std::uint32_t button_word = 0;
    /// The left stick and the d-pad together.
    math::point_t direction;
};

/// For each axis: the mean when both are deflected by more than a third, the stick when only it is, else the d-pad.
[[nodiscard]] math::point_t combine_direction(math::point_t stick, math::point_t pad, std::int32_t minimum,
                                              std::int32_t maximum);

[[nodiscard]] xinput_state_t xinput_state_of(const window::gamepad_t& gamepad);
/// Buttons 0 to 9 are A, B, X, Y, the shoulders, Back, Start and the sticks; the triggers share `z`.
[[nodiscard]] pad_state_t pad_state_of(const window::gamepad_t& gamepad);
[[nodiscard]] pad_state_t pad_state_of(const window::joystick_t& joystick);
