#pragma once

#include "device/input/button_bank.h"
#include "device/input/pad.h"
#include "platform/window/key_codes.h"
#include "platform/window/messages.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// What the mouse did between two polls.
struct mouse_motion_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
};

/// The holder of the keyboard, the mouse and one game pad. Messages collect what happens; `Poll` makes that the
/// frame's state. The static operations are safe to call while there is no holder. Main thread only.
class DIApplication {
public:
    /// Indices of `mouse_buttons`.
    enum mouse_button_t : std::size_t { left_button, right_button, middle_button, x_button_1, x_button_2 };
    /// The tables of `GetButtonName`.
    enum class button_names_t { active_pad = 0, direct_input = 1, xinput = 2 };

    /// Bits of the mask of `SetAcquire`.
    static constexpr std::uint32_t pad_device = 4;
    static constexpr std::uint32_t all_devices = 7;

    /// Null before `Initialize` and after `Release`.
    [[nodiscard]] static DIApplication* get();

    /// Makes a new holder for the main window, without devices.
    static HRESULT Initialize();
    static void Release();

    static void SetMouseDevice();
    static void SetKeyboardDevice();
    /// See pad_t::choose.
    static HRESULT SetPadDevice(const std::optional<window::joystick_identity_t>& identity, int xinput_index);
    /// Pads are shared with other programs, so this only finds out whether a joystick is still there.
    static HRESULT SetAcquire(std::uint32_t devices, bool acquire);

    static void LogMouseAndKeyboard();
    static void LogControllers();

    /// Takes note of a message of the main window. True, for WM_INPUT alone, means that it needs no more handling.
    static bool OnRawInput(const window::message_t& message);
    static HRESULT Poll();
    /// Lets go of every key and button, or (`clear` false) takes those that are really held; then polls.
    static void ClearState(bool clear);

    /// `key_info` is the lparam of a key message; `key` 0 is looked up from it.
    [[nodiscard]] static std::u16string GetKeyName(window::lparam_t key_info, std::uint8_t key);
    [[nodiscard]] static std::u16string GetKeyNameByVk(std::uint8_t key);
    /// May hold colour tags. Empty for -1.
    [[nodiscard]] static std::u16string GetButtonName(int button, button_names_t names = button_names_t::active_pad);

    /// Whether the main window's shortcuts take this key as it goes down, with the keys held now. Such a key never
    /// reaches the game, so that Alt+Enter switches the screen and does not also turn the page.
    static inline std::function<bool(std::uint32_t key)> taken_by_window;

    /// The codes that are never keys of the keyboard.
    [[nodiscard]] static bool IsMouseOrPadKey(std::uint32_t key);
    void SetKey(std::uint32_t key, bool up, window::scan_code_t scan);

    /// By virtual key. Shift, Control and Alt are sided, and the keypad's Enter is VK_NUMPADENTER.
    [[nodiscard]] const button_bank_t<256>& keys() const { return keys_; }
    [[nodiscard]] const button_bank_t<8>& mouse_buttons() const { return mouse_buttons_; }
    [[nodiscard]] mouse_motion_t mouse_motion() const { return motion_; }
    [[nodiscard]] mouse_motion_t previous_mouse_motion() const { return previous_motion_; }
    [[nodiscard]] const pad_t& pad() const { return pad_; }

    [[nodiscard]] bool has_keyboard() const { return keyboard_.has_value(); }
    [[nodiscard]] bool has_mouse() const { return mouse_.has_value(); }
    [[nodiscard]] key_repeat_t repeat() const { return repeat_; }

    // All 0 without a mouse. A wheel step is counted beyond half a notch, and the count restarts from the rest value.
    [[nodiscard]] std::int32_t wheel_notch() const { return mouse_ ? WHEEL_DELTA : 0; }
    [[nodiscard]] std::int32_t wheel_half_notch() const { return wheel_notch() / 2; }
    [[nodiscard]] std::int32_t wheel_rest() const { return mouse_ ? wheel_half_notch() - 1 : 0; }

    /// Grows with every poll, and is never 0.
    [[nodiscard]] std::uint32_t poll_count() const { return poll_count_; }
    /// The seconds that the repeat timers go by.
    [[nodiscard]] double clock() const { return clock_; }
    void advance_clock(double seconds) { clock_ += seconds; }
    /// Whether a key or mouse button changed since the last call.
    bool take_input_arrived();

private:
    struct keyboard_record_t {
        bool raw = false;
        std::bitset<256> held;
    };

    struct mouse_record_t {
        bool raw = false;
        std::bitset<8> held;
        mouse_motion_t motion;
        math::point_t last_position;
    };

    void on_keyboard_message(const window::message_t& message);
    void on_mouse_message(const window::message_t& message);
    void on_plain_mouse_message(const window::message_t& message);
    void set_mouse_button(std::size_t button, bool down);
    void take_held(bool clear);
    HRESULT poll();

    window::handle_t window_ = window::handle_t::none;
    std::optional<keyboard_record_t> keyboard_;
    std::optional<mouse_record_t> mouse_;
    button_bank_t<256> keys_;
    button_bank_t<8> mouse_buttons_;
    mouse_motion_t motion_;
    mouse_motion_t previous_motion_;
    pad_t pad_;
    key_repeat_t repeat_;
    double clock_ = 0;
    std::uint32_t poll_count_ = 1;
    bool input_arrived_ = false;
};

/// Whether the key went down at this poll.
[[nodiscard]] bool key_triggered(std::uint32_t key);
/// The MK_ flags of the buttons and modifiers that are held.
[[nodiscard]] std::uint32_t GetMouseKeyFlags();

namespace velmora::input_info {

/// Bit 0 for the left trigger of an XInput pad, bit 1 for the right one.
[[nodiscard]] std::uint32_t trigger_state();
/// The key on the other side for the Windows, Shift, Control and Alt keys; else 0.
[[nodiscard]] std::uint32_t paired_key(std::uint32_t key);

/// One more, but never 0, which readers keep for "not seen yet".
[[nodiscard]] constexpr std::uint32_t next_count(std::uint32_t count) {
    return count + 1 == 0 ? 1 : count + 1;
}

} // namespace velmora::input_info
