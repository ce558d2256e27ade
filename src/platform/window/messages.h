#pragma once

#include "platform/math/geometry.h"

#include <cstdint>

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr std::uint32_t WM_INPUTLANGCHANGE = 0x0051;
/// The pointer is over the menu bar.
inline constexpr std::uint32_t WM_NCMOUSEMOVE = 0x00A0;
/// See raw_input.h.
inline constexpr std::uint32_t WM_INPUT = 0x00FF;

// wparam is the virtual key, with Shift, Control and Alt unsided; lparam is a window::key_info_t. The SYS forms
// come while Alt is held, and for F10.
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
/// wparam is one UTF-16 unit, typed or committed by the input method.
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_KEYFIRST = 0x0100;
inline constexpr std::uint32_t WM_KEYLAST = 0x0109;

/// The low word of wparam is the command; the high word is 0 from a menu and 1 from an accelerator.
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
/// lparam points to the dialog::menu_t that is about to open.
inline constexpr std::uint32_t WM_INITMENUPOPUP = 0x0117;

// The low word of wparam holds MK_ flags; its high word is the wheel's motion or the X button's number. lparam is
// the position in the picture.
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_XBUTTONDOWN = 0x020B;
inline constexpr std::uint32_t WM_XBUTTONUP = 0x020C;
inline constexpr std::uint32_t WM_XBUTTONDBLCLK = 0x020D;

inline constexpr std::uint32_t WM_ENTERMENULOOP = 0x0211;
inline constexpr std::uint32_t WM_EXITMENULOOP = 0x0212;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_APP = 0x8000;

// wparam of WM_SIZE, WM_ACTIVATE and WM_SYSCOMMAND.
inline constexpr std::uint32_t SIZE_RESTORED = 0;
inline constexpr std::uint32_t SIZE_MINIMIZED = 1;
inline constexpr std::uint32_t WA_INACTIVE = 0;
inline constexpr std::uint32_t WA_ACTIVE = 1;
inline constexpr std::uint32_t WA_CLICKACTIVE = 2;
inline constexpr std::uint32_t SC_CLOSE = 0xF060;

inline constexpr std::uint32_t MK_LBUTTON = 0x01;
inline constexpr std::uint32_t MK_RBUTTON = 0x02;
inline constexpr std::uint32_t MK_SHIFT = 0x04;
inline constexpr std::uint32_t MK_CONTROL = 0x08;
inline constexpr std::uint32_t MK_MBUTTON = 0x10;
inline constexpr std::uint32_t MK_XBUTTON1 = 0x20;
inline constexpr std::uint32_t MK_XBUTTON2 = 0x40;

/// One notch of the mouse wheel, away from the user.
inline constexpr int WHEEL_DELTA = 120;

namespace window {

/// Names a receiver of messages. A handle is never used again after its window is destroyed.
enum class handle_t : std::uint32_t { none = 0 };

using wparam_t = std::uintptr_t;
using lparam_t = std::intptr_t;
using lresult_t = std::intptr_t;

struct message_t {
    handle_t window = handle_t::none;
    std::uint32_t id = WM_NULL;
    wparam_t wparam = 0;
    lparam_t lparam = 0;
    /// For input: the MK_ flags of what was held when it happened.
    std::uint32_t held = 0;

    friend constexpr bool operator==(const message_t&, const message_t&) = default;
};

[[nodiscard]] constexpr std::uint16_t low_word(std::uint64_t value) {
    return static_cast<std::uint16_t>(value);
}

[[nodiscard]] constexpr std::uint16_t high_word(std::uint64_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}

[[nodiscard]] constexpr std::uint32_t pack_words(int low, int high) {
    return static_cast<std::uint16_t>(low) | std::uint32_t{static_cast<std::uint16_t>(high)} << 16;
}

/// The position in a mouse message.
[[nodiscard]] constexpr math::point_t point_of(lparam_t lparam) {
    return {static_cast<std::int16_t>(low_word(lparam)), static_cast<std::int16_t>(high_word(lparam))};
}

/// The motion in a WM_MOUSEWHEEL.
[[nodiscard]] constexpr int wheel_of(wparam_t wparam) {
    return static_cast<std::int16_t>(high_word(wparam));
}

/// A key's place on the keyboard.
struct scan_code_t {
    std::uint8_t code = 0;
    /// The key is sent with the E0 prefix.
    bool extended = false;

    friend constexpr bool operator==(scan_code_t, scan_code_t) = default;
};

/// The lparam of a key message.
struct key_info_t {
    scan_code_t scan;
    bool alt_held = false;
    /// Set for an automatic repeat, and for a release.
    bool was_down = false;
    bool released = false;

    [[nodiscard]] static constexpr key_info_t of(lparam_t lparam) {
        const auto bit = [lparam](int index) { return (lparam >> index & 1) != 0; };
        return {{static_cast<std::uint8_t>(lparam >> 16), bit(24)}, bit(29), bit(30), bit(31)};
    }

    [[nodiscard]] constexpr lparam_t packed() const {
        return 1 | lparam_t{scan.code} << 16 | lparam_t{scan.extended} << 24 | lparam_t{alt_held} << 29 |
               lparam_t{was_down} << 30 | lparam_t{released} << 31;
    }
};

} // namespace window
