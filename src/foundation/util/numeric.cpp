/*
 * Rounds, wraps, interpolates, adds and copies values, settling ties, equal interpolation ends and
 * overflow explicitly; the functions keep no state.
 */
#include "foundation/util/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <class T>
T round_to_even(T value) {
    // std::round sends ties away from zero, so a tie that lands on an odd number steps back by
    // one: 2.5 goes to 3 and then 2, -2.5 to -3 and then -2, while 3.5 stays at 4.
    const T away_from_zero = std::round(value);
    const bool tie = value - std::floor(value) == T{0.5};
    return tie && std::fmod(away_from_zero, T{2}) != 0 ? away_from_zero - std::copysign(T{1}, value) : away_from_zero;
}

} // namespace

double round_half_even(double value) {
    return round_to_even(value);
}

float round_half_even(float value) {
    return round_to_even(value);
}

double next_double_up(double value) {
    return std::nextafter(value, std::numeric_limits<double>::infinity());
}

double next_double_down(double value) {
    return std::nextafter(value, -std::numeric_limits<double>::infinity());
}

float next_float_up(float value) {
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

float wrap_period(float period, float value) {
    constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();
    if (std::isnan(value) || std::isnan(period)) {
        return not_a_number;
    }
    if (period <= 0) {
        return 0;
    }
    // Only plus infinity gets here, as a period of minus infinity has already given 0.
    if (std::isinf(period)) {
        return not_a_number;
    }
    if (std::isinf(value)) {
        return value > 0 ? period : 0;
    }
    const double p = period;
    const double x = value;
    // fmod keeps the sign of its argument, so a negative value is first lifted by whole periods:
    // with period 8, -3 becomes 5, and -8 becomes 8, which fmod takes to 0.
    const double lifted = x >= 0 ? x : x + (std::floor(-x / p) + 1) * p;
    return static_cast<float>(std::fmod(lifted, p));
}

float interpolate_linear(float x, float x0, float x1, float y0, float y1) {
    const float t = x0 == x1 ? 1 : (x - x0) / (x1 - x0);
    // Equal y ends return exactly y0, even when t is NaN or infinite.
    return y0 == y1 ? y0 : y0 + (y1 - y0) * t;
}

double lerp_clamped(double x, double x0, double x1, double y0, double y1) {
    const double t = x1 == x0 ? 1 : (x - x0) / (x1 - x0);
    const double y = y1 == y0 ? y0 : y0 + (y1 - y0) * t;
    // std::clamp needs its bounds in order, and the line may fall: from 10 at x = 0 to 0 at x =
    // 10, x = 15 gives -5, clamped to 0.
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
}

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    using limits = std::numeric_limits<std::int32_t>;
    // The sum of two 32-bit numbers always fits in 64 bits, so it is exact before it is clamped.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, limits::min(), limits::max()));
}

void strided_copy(void* destination, const void* source, std::size_t count, std::size_t destination_stride,
                  std::size_t source_stride, std::size_t element_size) {
    if (destination == source || count == 0) {
        return;
    }
    if (destination_stride == element_size && source_stride == element_size) {
        std::memcpy(destination, source, count * element_size);
        return;
    }
    // With elements of 12 bytes, a destination stride of 16 and a source stride of 8, each step
    // copies 8 bytes, zeroes 4 and leaves the last 4 of the destination's stride untouched.
    const std::size_t written = std::min(element_size, destination_stride);
    const std::size_t copied = std::min(written, source_stride);
    for (std::size_t i = 0; i < count; ++i) {
        std::byte* element = static_cast<std::byte*>(destination) + i * destination_stride;
        std::memcpy(element, static_cast<const std::byte*>(source) + i * source_stride, copied);
        std::memset(element + copied, 0, written - copied);
    }
}
