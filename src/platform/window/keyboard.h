#pragma once

#include "platform/window/key_codes.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The keys of the current keyboard layout. Letters follow the layout; every other key goes by its place. The keypad
/// gives its own codes whatever Num Lock says.
namespace window {

/// The key in a place, with Shift, Control and Alt sided; 0 when there is none.
[[nodiscard]] std::uint8_t key_at(scan_code_t scan);
/// Where a key lies. Unsided Shift, Control and Alt stand for the left ones.
[[nodiscard]] std::optional<scan_code_t> scan_code_of(std::uint8_t key);

/// What is written on the key, such as "Left Shift"; empty when there is no key.
[[nodiscard]] std::u16string key_name(scan_code_t scan);
/// The key with an SDL key name such as "Return" or "F5", in any case; 0 when there is none.
[[nodiscard]] std::uint8_t key_named(std::string_view name);

/// VK_SHIFT for either Shift key, and so for Control, Alt and Enter; any other key is itself.
[[nodiscard]] std::uint8_t unsided(std::uint8_t key);
/// The left key for VK_SHIFT, VK_CONTROL and VK_MENU; any other key is itself.
[[nodiscard]] std::uint8_t left_sided(std::uint8_t key);

/// What a key types while the input method is closed; 0 for nothing.
[[nodiscard]] char16_t character_of(std::uint8_t key, bool shift);

/// The key for one of SDL's scan codes; 0 when there is none. For use inside the platform layer.
[[nodiscard]] std::uint8_t key_of_sdl_scancode(int scancode);

} // namespace window
