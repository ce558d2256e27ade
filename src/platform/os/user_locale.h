#pragma once

#include "platform/os/clock.h"

#include <cstdint>
#include <string>

/// The user's language and ways of writing, from the environment (LC_ALL, LC_MESSAGES, LC_TIME, LANG).
/// Without a setting they are US English.
namespace os {

/// The Windows number of the user's language (0x0409, 0x0411 and so on), as localisation files give it.
[[nodiscard]] std::uint16_t user_language_id();
/// Its name in English, such as "Japanese (Japan)".
[[nodiscard]] std::u16string user_language_name();

/// The short date, with the whole year.
[[nodiscard]] std::u16string date_text(const local_time_t& time);
/// The time of day, with seconds.
[[nodiscard]] std::u16string time_text(const local_time_t& time);

} // namespace os
