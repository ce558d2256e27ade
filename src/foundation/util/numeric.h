#pragma once

#include <cstddef>
#include <cstdint>

/// The nearest integer; a tie goes to the even one.
[[nodiscard]] double round_half_even(double value);
[[nodiscard]] float round_half_even(float value);

// The adjacent representable value. NaN stays, and so does the infinity that lies in that direction.
[[nodiscard]] double next_double_up(double value);
[[nodiscard]] double next_double_down(double value);
[[nodiscard]] float next_float_up(float value);

/// The value brought into [0, period). Plus infinity gives the period, minus infinity 0; a period that is not positive
/// gives 0.
[[nodiscard]] float wrap_period(float period, float value);

/// The line through (x0, y0) and (x1, y1) at x, not clamped. When x0 equals x1 the result is y1.
[[nodiscard]] float interpolate_linear(float x, float x0, float x1, float y0, float y1);

/// The same line, kept between y0 and y1.
[[nodiscard]] double lerp_clamped(double x, double x0, double x1, double y0, double y1);

/// The sum, or the nearest value that fits.
[[nodiscard]] std::int32_t saturating_add(std::int32_t a, std::int32_t b);

/// Copies count elements between arrays of different strides. Where the source's elements are shorter, the rest of each
/// element is zeroed.
void strided_copy(void* destination, const void* source, std::size_t count, std::size_t destination_stride,
                  std::size_t source_stride, std::size_t element_size);

/// The bounds of a uniform draw, both included.
template <class T>
struct uniform_range_t {
    T minimum;
    T maximum;
};

inline constexpr uniform_range_t<float> unit_float_range{0, 0x1.fffffep-1f};
inline constexpr uniform_range_t<double> unit_double_range{0, 1};
