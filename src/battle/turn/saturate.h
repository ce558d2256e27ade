#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora::battle::turn {

/// A table's or a computation's double as an int: truncated, held to the int range, and 0 for NaN.
[[nodiscard]] inline std::int32_t saturated_int(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace velmora::battle::turn
