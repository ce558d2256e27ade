#pragma once

#include "device/input/button_bank.h"
#include "device/input/pad_state.h"
#include "platform/os/result.h"

#include <cstddef>
#include <optional>

inline constexpr HRESULT DIERR_DEVICENOTREG = os::make_result(0x80040154);
inline constexpr HRESULT DIERR_UNPLUGGED = os::make_result(0x80040209);

/// The one game pad in use, at this poll and the one before. Without a pad everything reads as centred and up.
class pad_t {
public:
    /// Indices of `directions`.
    enum side_t : std::size_t { left, right, up, down };

    /// Takes the joystick with that identity, else the XInput slot 0 to 3 (plugged in or not), else the first pad
    /// found. S_FALSE when that search finds none.
    HRESULT choose(const std::optional<window::joystick_identity_t>& identity, int xinput_index);

    /// S_FALSE for an empty XInput slot, DIERR_UNPLUGGED for a joystick that is gone.
    HRESULT poll(double clock, key_repeat_t repeat);
    /// A poll that reads as untouched.
    void rest(double clock, key_repeat_t repeat);

    [[nodiscard]] bool present() const { return xinput_index_ || joystick_; }
    [[nodiscard]] std::optional<int> xinput_index() const { return xinput_index_; }
    [[nodiscard]] const std::optional<window::joystick_info_t>& joystick() const { return joystick_; }
    [[nodiscard]] int button_count() const;

    [[nodiscard]] const pad_state_t& now() const { return now_; }
    [[nodiscard]] const pad_state_t& before() const { return before_; }
    [[nodiscard]] const button_bank_t<128>& buttons() const { return buttons_; }
    [[nodiscard]] const button_bank_t<4>& directions() const { return directions_; }

    // All zero unless the pad is an XInput one.
    [[nodiscard]] const xinput_state_t& xinput_now() const { return xinput_now_; }
    [[nodiscard]] const xinput_state_t& xinput_before() const { return xinput_before_; }
    /// Indexed by the bit numbers of the button word.
    [[nodiscard]] const button_bank_t<32>& xinput_buttons() const { return xinput_buttons_; }

    void log() const;

private:
    void advance(const pad_state_t& state, const xinput_state_t& xinput, double clock, key_repeat_t repeat);

    std::optional<int> xinput_index_;
    std::optional<window::joystick_info_t> joystick_;
    pad_state_t now_;
    pad_state_t before_;
    xinput_state_t xinput_now_;
    xinput_state_t xinput_before_;
    button_bank_t<128> buttons_;
    button_bank_t<4> directions_;
    button_bank_t<32> xinput_buttons_;
};
