#pragma once

#include "data/locale/messages.h"

#include <cstdint>
#include <optional>
#include <string_view>

/// The English text that stands in for a message which the language does not give.
[[nodiscard]] std::optional<std::u16string_view> builtin_message_text(message_group_t group, std::int32_t number);
