// Which keys and buttons mean what to a menu.

#include "device/input/di_application.h"
#include "foundation/system/elapsed.h"
#include "foundation/util/points.h"
#include "platform/window/input.h"
#include "platform/window/main_window.h"
#include "settings/settings.h"
#include "ui/menu2/root/input_events.h"

#include <cmath>
#include <utility>

namespace menu2 {
namespace {

using enum Input_ID;

struct key_binding_t {
    std::uint8_t key;
    Input_ID plain;
    // A key that names no second input means the same with shift.
    Input_ID shifted = plain;
};

constexpr key_binding_t key_bindings[] = {
    {VK_UP, Up},
    {VK_NUMPAD8, Up},
    {VK_DOWN, Down},
    {VK_NUMPAD2, Down},
    {VK_LEFT, Left},
    {VK_NUMPAD4, Left},
    {VK_RIGHT, Right},
    {VK_NUMPAD6, Right},
    {VK_PRIOR, PageUp, PageLeft},
    {VK_NEXT, PageDown, PageRight},
    {VK_HOME, Top, LeftEnd},
    {VK_END, Bottom, RightEnd},
    {VK_TAB, NextMenu, PrevMenu},
    {VK_RETURN, Decide},
    {VK_NUMPADENTER, Decide},
    {VK_ESCAPE, Cancel},
    {VK_BACK, Cancel},
    {VK_SPACE, Cancel},
};

// By the button's number.
constexpr Input_ID pad_bindings[] = {Decide, Cancel, Cancel, Decide, PageUp, PageDown, PrevMenu, NextMenu};
// By the button's number; None keeps the place of a button that means nothing here.
constexpr Input_ID mouse_bindings[] = {MouseLeft, MouseRight, None, PageDown, PageUp};

// No input stands in two pairs, so the order in which they are cleared does not matter.
constexpr std::pair<Input_ID, Input_ID> opposites[] = {
    {Left, Right}, {Up, Down},          {Decide, Cancel},     {PageUp, PageDown},      {PageLeft, PageRight},
    {Top, Bottom}, {LeftEnd, RightEnd}, {PrevMenu, NextMenu}, {MouseLeft, MouseRight},
};

constexpr double stick_threshold = 0.5;

// Reads the buttons as they are: with left and right both down both flags are set, although the
// held inputs then contain neither.
std::uint32_t modifiers_of(const DIApplication& input) {
    const auto& keys = input.keys();
    const auto& mouse = input.mouse_buttons();
    const auto flag = [](bool down, std::uint32_t bit) { return down ? bit : 0; };
    return flag(keys.down(VK_LSHIFT) || keys.down(VK_RSHIFT), event_t::shift) |
           flag(keys.down(VK_LCONTROL) || keys.down(VK_RCONTROL), event_t::control) |
           flag(keys.down(VK_LMENU) || keys.down(VK_RMENU), event_t::alt) |
           flag(mouse.down(DIApplication::left_button), event_t::left_button) |
           flag(mouse.down(DIApplication::right_button), event_t::right_button) |
           flag(mouse.down(DIApplication::middle_button), event_t::middle_button);
}

// All devices set the same bits, so a Decide held by Enter and by a pad button ends only when both
// are let go. Pressing shift while VK_PRIOR is down moves the hold from PageUp to PageLeft, which
// becomes a release and a press.
std::bitset<input_count> held_inputs(const DIApplication& input, bool shift) {
    std::bitset<input_count> held;
    const auto bit = [&](Input_ID id) { return held[static_cast<std::size_t>(id)]; };
    const auto hold = [&](Input_ID id, bool down) {
        // None is -1 and would index far outside the bitset.
        if (down && id != None) {
            bit(id) = true;
        }
    };
    for (const key_binding_t& binding : key_bindings) {
        hold(shift ? binding.shifted : binding.plain, input.keys().down(binding.key));
    }
    for (std::size_t button = 0; button < std::size(pad_bindings); ++button) {
        hold(pad_bindings[button], input.pad().buttons().down(button));
    }
    for (std::size_t button = 0; button < std::size(mouse_bindings); ++button) {
        hold(mouse_bindings[button], input.mouse_buttons().down(button));
    }
    hold(stick_input(input.pad().now().direction), true);
    // Done once all devices are in, so that a key and the pad cancel each other too. Adding Right
    // to a held Left thus reads as a release of Left, and letting go of Right as a new press of
    // Left.
    for (const auto& [one, other] : opposites) {
        if (bit(one) && bit(other)) {
            bit(one) = bit(other) = false;
        }
    }
    return held;
}

} // namespace

Input_ID stick_input(math::point_t stick) {
    // Each half of an axis is divided by its own end, so that full travel is 1 on both sides even
    // if the ends differ in size.
    const auto scaled = [](double value) { return value / (value >= 0 ? pad_axis_maximum : -pad_axis_minimum); };
    const double x = scaled(stick.x);
    const double y = scaled(stick.y);
    // The length decides, not a single axis: (0.4, 0.4) has about 0.57 and counts, (0.3, 0.3) has
    // about 0.42 and does not.
    if (std::hypot(x, y) < stick_threshold) {
        return None;
    }
    // An exact diagonal counts as the direction that follows it clockwise.
    if (x > 0 && y < x && y >= -x) {
        return Right;
    }
    // Positive y is down. (0.6, 0.6) fails y < x above and is Down; (-0.6, 0.6) fails x > -y here
    // and ends as Left.
    if (y > 0 && x > -y) {
        return Down;
    }
    return y > x ? Left : Up;
}

input_sample_t sample_input(const DIApplication& input) {
    const std::uint32_t modifiers = modifiers_of(input);
    // While the window is inactive the pointer is one fixed value, so the mouse's travel elsewhere
    // makes no stream of moves.
    return {
        .held = held_inputs(input, (modifiers & event_t::shift) != 0),
        .modifiers = modifiers,
        .pointer = window::is_active() ? window::pointer_position() : undefined_point,
        .wheel = {.motion = input.mouse_motion().wheel,
                  .threshold = settings::input().wheel_enable ? input.wheel_half_notch() : 0,
                  .rest = input.wheel_rest()},
        .repeat = input.repeat(),
        .now = ElapsedSeconds(),
    };
}

} // namespace menu2
