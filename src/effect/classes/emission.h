#pragma once

#include <cmath>
#include <cstdint>

namespace efEffect {

/// The most items one stream makes in one update. A frame is at most 1/15 s, so only a damaged period comes near.
inline constexpr std::int32_t max_items_per_update = 4096;

/// How many items a stream that emits every `period` seconds makes in an update that brought `elapsed` forward by
/// `delta`: the marks of the period passed, counting a start delay that ends as one mark. NaN or a period that is not
/// above 0 makes nothing.
[[nodiscard]] inline std::int32_t emission_count(double elapsed, double delta, double period) {
    if (!(period > 0) || !(delta > 0) || std::isnan(elapsed)) {
        return 0;
    }
    const auto mark = [period](double x) {
        if (x >= 0) {
            return std::floor(x / period);
        }
        return x > -period ? 0.0 : -1.0;
    };
    const double n = mark(elapsed) - mark(elapsed - delta);
    if (!(n > 0)) {
        return 0;
    }
    return n >= max_items_per_update ? max_items_per_update : static_cast<std::int32_t>(n);
}

} // namespace efEffect
