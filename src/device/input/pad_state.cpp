/*
 * Converts raw readings of both kinds of pad into pad_state_t, and XInput readings also into
 * xinput_state_t. Both pad_state_of overloads fill axes, hats and buttons first and then pass
 * through with_direction, which merges the first hat into the stick. The vertical signs differ:
 * xinput_state_of keeps up positive, while pad_state_of negates it for XInput pads.
 */
#include "device/input/pad_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::int32_t thumb_minimum = -32768;
constexpr std::int32_t thumb_maximum = 32767;
constexpr std::int32_t trigger_maximum = 255;

// The position in this table is the button's number in pad_state_t, so reordering it renumbers the
// buttons.
constexpr std::uint16_t numbered_buttons[] = {XINPUT_GAMEPAD_A,
                                              XINPUT_GAMEPAD_B,
                                              XINPUT_GAMEPAD_X,
                                              XINPUT_GAMEPAD_Y,
                                              XINPUT_GAMEPAD_LEFT_SHOULDER,
                                              XINPUT_GAMEPAD_RIGHT_SHOULDER,
                                              XINPUT_GAMEPAD_BACK,
                                              XINPUT_GAMEPAD_START,
                                              XINPUT_GAMEPAD_LEFT_THUMB,
                                              XINPUT_GAMEPAD_RIGHT_THUMB};

// The two halves are scaled separately because the raw range is lopsided: -32768 gives -1000 and
// 32767 gives 1000. Division cuts towards zero, so 16383 gives 499 and 16384 gives 500.
std::int32_t to_axis_range(std::int32_t thumb) {
    return thumb < 0 ? thumb * pad_axis_minimum / thumb_minimum : thumb * pad_axis_maximum / thumb_maximum;
}

math::point_t direction_of_pov(std::int32_t pov) {
    if (pov == window::hat_centred) {
        return {};
    }
    // The hat counts hundredths of a degree clockwise from up; adding 270 degrees turns that into
    // an angle from the right with y downward. So 0 gives (0, -1000), 9000 gives (1000, 0) and
    // 4500 gives (707, -707).
    const double angle = (pov / 100.0 + 270) / 360 * 2 * std::numbers::pi;
    return {math::to_int(std::cos(angle) * pad_axis_maximum), math::to_int(std::sin(angle) * pad_axis_maximum)};
}

// Needs x, y and the hats already filled in. With the first hat centred the stick passes
// unchanged; combining it with a zero hat would wipe out deflections up to a third.
pad_state_t with_direction(pad_state_t state) {
    state.direction = {state.x, state.y};
    if (state.povs[0] != window::hat_centred) {
        state.pov_direction = direction_of_pov(state.povs[0]);
        state.direction = combine_direction(state.direction, state.pov_direction, pad_axis_minimum, pad_axis_maximum);
    }
    return state;
}

// True if any of the given bits is set, as a number so that callers can subtract opposite sides or
// scale by it.
int held(const window::gamepad_t& gamepad, std::uint16_t buttons) {
    return (gamepad.buttons & buttons) != 0 ? 1 : 0;
}

} // namespace

math::point_t combine_direction(math::point_t stick, math::point_t pad, std::int32_t minimum, std::int32_t maximum) {
    // For a range of -1000 to 1000 the limit is 333, and 333 itself is not deflected. A stick at
    // 900 with a pad at 1000 gives 950; a stick at 200 with a pad at 0 gives 0, so slight drift
    // does not bend a d-pad direction.
    const auto deflected = [=](std::int32_t value) { return value < minimum / 3 || value > maximum / 3; };
    const auto combine = [&](std::int32_t of_stick, std::int32_t of_pad) {
        const std::int32_t value = !deflected(of_stick) ? of_pad
                                   : deflected(of_pad)  ? (of_stick + of_pad) / 2
                                                        : of_stick;
        return std::clamp(value, minimum, maximum);
    };
    return {combine(stick.x, pad.x), combine(stick.y, pad.y)};
}

xinput_state_t xinput_state_of(const window::gamepad_t& gamepad) {
    xinput_state_t state{gamepad, gamepad.buttons, {gamepad.left_x, gamepad.left_y}};
    // The comparison is strict, so 30 leaves the bit clear and 31 sets it. The trigger bits lie
    // above the 16 bits of the button masks and cannot collide with them.
    if (gamepad.left_trigger > xinput_state_t::trigger_threshold) {
        state.button_word |= xinput_state_t::left_trigger_bit;
    }
    if (gamepad.right_trigger > xinput_state_t::trigger_threshold) {
        state.button_word |= xinput_state_t::right_trigger_bit;
    }
    if (held(gamepad, XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_LEFT |
                          XINPUT_GAMEPAD_DPAD_RIGHT)) {
        const auto axis = [&](std::uint16_t negative, std::uint16_t positive) {
            // One side alone gives its full raw value; both together leave -32768 + 32767 = -1,
            // which is practically centred.
            return held(gamepad, negative) * thumb_minimum + held(gamepad, positive) * thumb_maximum;
        };
        const math::point_t dpad{axis(XINPUT_GAMEPAD_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_RIGHT),
                                 axis(XINPUT_GAMEPAD_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_UP)};
        state.direction = combine_direction(state.direction, dpad, thumb_minimum, thumb_maximum);
    }
    return state;
}

pad_state_t pad_state_of(const window::gamepad_t& gamepad) {
    // The left trigger alone at 255 makes z 1000, the right one alone -1000, and equal pulls
    // cancel.
    pad_state_t state{.x = to_axis_range(gamepad.left_x),
                      .y = -to_axis_range(gamepad.left_y),
                      .z = (gamepad.left_trigger - gamepad.right_trigger) * pad_axis_maximum / trigger_maximum,
                      .rx = to_axis_range(gamepad.right_x),
                      .ry = -to_axis_range(gamepad.right_y)};
    // Opposite d-pad sides cancel before the angle is formed, and down is positive as in the rest
    // of this layout.
    state.povs[0] =
        window::hat_angle(held(gamepad, XINPUT_GAMEPAD_DPAD_RIGHT) - held(gamepad, XINPUT_GAMEPAD_DPAD_LEFT),
                          held(gamepad, XINPUT_GAMEPAD_DPAD_DOWN) - held(gamepad, XINPUT_GAMEPAD_DPAD_UP));
    for (std::size_t number = 0; number < std::size(numbered_buttons); ++number) {
        state.buttons[number] = held(gamepad, numbered_buttons[number]);
    }
    return with_direction(state);
}

pad_state_t pad_state_of(const window::joystick_t& joystick) {
    // Axes are taken in fixed order, the last two as sliders, and no sign is changed here.
    const auto axis = [&](std::size_t index) { return to_axis_range(joystick.axes[index]); };
    pad_state_t state{axis(0), axis(1), axis(2), axis(3), axis(4), axis(5), {axis(6), axis(7)}, joystick.hats};
    for (std::size_t number = 0; number < joystick.buttons.size(); ++number) {
        state.buttons[number] = joystick.buttons[number];
    }
    return with_direction(state);
}
