#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The fixed texts of the interface. They come from "local.json" in the current language's data folder, else from
// the built-in tables, which also answer while the archives are still being indexed (never under a manual clock, which
// waits for the index). The file is read once, on the first request outside that time: so ask for nothing before the
// archives are mounted.
//
// Any thread may ask. The views stay valid for the whole run. A text that serves as a format is content: pass it only
// to the type-checked formatter.

/// "app" holds the texts of the battle options.
enum class message_group_t { system, saveload, pad_dinput, pad_xinput, app };

/// Nothing when neither the file nor the built-in table has the number.
[[nodiscard]] std::optional<std::u16string_view> message_text_or_builtin(message_group_t group, std::int32_t number);
[[nodiscard]] std::u16string_view message_text_or_empty(message_group_t group, std::int32_t number);

[[nodiscard]] inline std::u16string_view system_message(std::int32_t number) {
    return message_text_or_empty(message_group_t::system, number);
}

[[nodiscard]] inline std::u16string_view saveload_message(std::int32_t number) {
    return message_text_or_empty(message_group_t::saveload, number);
}

/// The language's name for a virtual key.
[[nodiscard]] std::optional<std::u16string_view> keyed_message_text(std::int32_t key);

/// The built-in name of a key that the system names badly: Pause and the numeric keypad.
[[nodiscard]] std::optional<std::u16string_view> fixed_name_text(std::int32_t key);

/// One step of reset_localization().
void reset_messages();
