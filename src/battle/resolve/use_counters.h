#pragma once

#include <cstdint>

/// Small counters and flag bytes that the battle rules share.
namespace velmora::battle::logic {

/// Adds to a trend counter; an amount against the counter's sign first sets it to 0. Saturates.
void add_to_trend(std::int32_t& counter, std::int32_t amount);

/// The use-control byte: bit 0 set, bit 1 from a, bit 2 from b, the other bits kept.
[[nodiscard]] constexpr std::uint8_t pack_use_flags(std::uint8_t flags, bool a, bool b) {
    return static_cast<std::uint8_t>((flags & ~0x06u) | 0x01u | (a ? 0x02u : 0u) | (b ? 0x04u : 0u));
}

} // namespace velmora::battle::logic
