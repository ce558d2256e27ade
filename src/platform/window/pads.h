#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
inline constexpr std::uint16_t XINPUT_GAMEPAD_START = 0x0010;
inline constexpr std::uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
inline constexpr std::uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
inline constexpr std::uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
inline constexpr std::uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
inline constexpr std::uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
inline constexpr std::uint16_t XINPUT_GAMEPAD_A = 0x1000;
inline constexpr std::uint16_t XINPUT_GAMEPAD_B = 0x2000;
inline constexpr std::uint16_t XINPUT_GAMEPAD_X = 0x4000;
inline constexpr std::uint16_t XINPUT_GAMEPAD_Y = 0x8000;

/// Game controllers, seen in two ways: pads with the standard layout in four slots (XInput), and every controller as a
/// joystick with numbered axes and buttons (DirectInput). They may come and go at any time. Main thread only.
namespace window {

inline constexpr int gamepad_slots = 4;

struct gamepad_t {
    std::uint16_t buttons = 0;
    std::uint8_t left_trigger = 0;
    std::uint8_t right_trigger = 0;
    // Right and up are positive.
    std::int16_t left_x = 0;
    std::int16_t left_y = 0;
    std::int16_t right_x = 0;
    std::int16_t right_y = 0;

    friend bool operator==(const gamepad_t&, const gamepad_t&) = default;
};

/// Nothing when the slot is empty. A pad takes the first free slot, and keeps it while it is plugged in.
[[nodiscard]] std::optional<gamepad_t> read_gamepad(int slot);
/// Makes a slot read as this state until it is given nothing.
void inject_gamepad(int slot, std::optional<gamepad_t> state);

/// Names a joystick from one run to the next.
using joystick_identity_t = std::array<std::uint8_t, 16>;

struct joystick_info_t {
    joystick_identity_t identity{};
    std::u16string name;
    /// A DirectInput device type: the kind in the low byte, its subtype in the next.
    std::uint32_t type = 0;
    int hardware_revision = 0;
    int firmware_revision = 0;
    int axes = 0;
    int buttons = 0;
    int hats = 0;
};

/// The value of a hat that is not pushed.
inline constexpr std::int32_t hat_centred = -1;

struct joystick_t {
    /// X, Y, Z, the three rotations and two sliders. Right and down are positive.
    std::array<std::int16_t, 8> axes{};
    /// Hundredths of a degree, clockwise from up.
    std::array<std::int32_t, 4> hats{hat_centred, hat_centred, hat_centred, hat_centred};
    std::array<bool, 128> buttons{};
};

/// The hat value for a push of -1, 0 or 1 to the right and downward.
[[nodiscard]] std::int32_t hat_angle(int right, int down);

/// The attached controllers, in the order in which they came.
[[nodiscard]] std::vector<joystick_info_t> list_joysticks();
/// Nothing while it is unplugged.
[[nodiscard]] std::optional<joystick_t> read_joystick(const joystick_identity_t& identity);

} // namespace window
