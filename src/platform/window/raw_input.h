#pragma once

#include "platform/os/result.h"
#include "platform/window/messages.h"

#include <bit>
#include <cstdint>
#include <optional>

/// Raw input tells the main window of every key, button and motion in a WM_INPUT message, ahead of the ordinary
/// message. Unlike that one, it is never taken by an accelerator. The wheel comes by WM_MOUSEWHEEL alone.
namespace window {

enum class raw_device_t : wparam_t { mouse = 2, keyboard = 6 };

/// Fails when there is no main window. The registration ends with that window.
HRESULT register_raw_input(raw_device_t device, bool wanted = true);

struct raw_key_t {
    /// Shift, Control, Alt and Enter are unsided: the scan code tells which one it was.
    std::uint8_t key = 0;
    scan_code_t scan;
    bool released = false;
};

struct raw_mouse_t {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    /// The virtual key of the button that changed, or 0.
    std::uint8_t button = 0;
    bool released = false;
    std::uint16_t padding = 0;
};

[[nodiscard]] inline message_t raw_message(handle_t window, raw_key_t key) {
    return {window, WM_INPUT, static_cast<wparam_t>(raw_device_t::keyboard), std::bit_cast<std::int32_t>(key)};
}

[[nodiscard]] inline message_t raw_message(handle_t window, raw_mouse_t mouse) {
    return {window, WM_INPUT, static_cast<wparam_t>(raw_device_t::mouse), std::bit_cast<lparam_t>(mouse)};
}

[[nodiscard]] inline std::optional<raw_key_t> raw_key_of(const message_t& message) {
    if (message.id != WM_INPUT || raw_device_t{message.wparam} != raw_device_t::keyboard) {
        return std::nullopt;
    }
    return std::bit_cast<raw_key_t>(static_cast<std::int32_t>(message.lparam));
}

[[nodiscard]] inline std::optional<raw_mouse_t> raw_mouse_of(const message_t& message) {
    if (message.id != WM_INPUT || raw_device_t{message.wparam} != raw_device_t::mouse) {
        return std::nullopt;
    }
    return std::bit_cast<raw_mouse_t>(message.lparam);
}

} // namespace window
