#pragma once

#include "platform/math/geometry.h"

#include <cstdint>

namespace menu2 {

/// What keyboard, pad and mouse all come down to.
enum class Input_ID : std::int32_t {
    None = -1,
    /// As the answer of a filter: leave the input as it is.
    Keep = 0,
    Up,
    Down,
    Left,
    Right,
    // No device gives these four. They come from filters.
    ScrollUp,
    ScrollDown,
    ScrollLeft,
    ScrollRight,
    PageUp,
    PageDown,
    PageLeft,
    PageRight,
    Top,
    Bottom,
    LeftEnd,
    RightEnd,
    PrevMenu,
    NextMenu,
    Decide,
    Cancel,
    MouseLeft,
    MouseRight,
    WheelUp,
    WheelDown,
    MouseMove,
};

struct event_t {
    enum flag_t : std::uint32_t {
        shift = 0x1,
        control = 0x2,
        alt = 0x4,
        left_button = 0x8,
        right_button = 0x10,
        middle_button = 0x20,
        /// On presses and repeats. A release lacks it.
        press = 0x10000,
        repeat = 0x20000,
        /// A MouseMove although the pointer has stayed where it was.
        resent = 0x40000,
    };

    Input_ID id = Input_ID::None;
    std::uint32_t flags = 0;
    /// Undefined while the window is not the active one.
    math::point_t pointer{};

    [[nodiscard]] bool has(flag_t flag) const { return (flags & flag) != 0; }

    friend bool operator==(const event_t&, const event_t&) = default;
};

/// The bits of the word that travels with an event from widget to widget.
namespace dispatch {
/// No further widget gets the event.
inline constexpr std::uint32_t stop = 0x1;
inline constexpr std::uint32_t consumed = 0x2;
/// A widget in front has had the event. The root adds this.
inline constexpr std::uint32_t received = 0x4;
/// The pointer rests on something that answers it.
inline constexpr std::uint32_t wants_pointer = 0x8;
} // namespace dispatch

} // namespace menu2
