#pragma once

#include <cstdint>
#include <limits>

namespace math {

/// Truncates toward zero. NaN and values out of range give INT_MIN, where a plain cast is undefined.
[[nodiscard]] constexpr std::int32_t to_int(double value) {
    const bool fits = value > -2147483649.0 && value < 2147483648.0;
    return fits ? static_cast<std::int32_t>(value) : std::numeric_limits<std::int32_t>::min();
}

/// The same for 64 bits.
[[nodiscard]] constexpr std::int64_t to_int64(double value) {
    const bool fits = value >= -0x1p63 && value < 0x1p63;
    return fits ? static_cast<std::int64_t>(value) : std::numeric_limits<std::int64_t>::min();
}

// Arithmetic that wraps at 32 bits, for operands that come from scripts or files and may be anything.

[[nodiscard]] constexpr std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::int64_t{a} + b);
}

[[nodiscard]] constexpr std::int32_t wrapping_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::int64_t{a} - b);
}

[[nodiscard]] constexpr std::int32_t wrapping_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::int64_t{a} * b);
}

} // namespace math
