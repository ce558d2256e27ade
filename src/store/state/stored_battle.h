#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

/// Single members of the stored battle document. Each call parses it anew.
namespace velmora::data {

using battle_block_t = std::array<std::uint8_t, 16>;

/// Nothing unless the member is a block of just this size.
[[nodiscard]] std::optional<battle_block_t> stored_battle_block(std::string_view key);
/// 0 for a member that is absent or no number.
[[nodiscard]] std::int64_t stored_battle_int(std::string_view key);

} // namespace velmora::data
