#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The key that a member of the "keyboard" group names: "VK_RETURN" and its like, or a decimal number.
[[nodiscard]] std::optional<std::int32_t> parse_key_id(std::string_view name);
