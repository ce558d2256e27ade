/*
 * Works out polar vectors, faded colours, table ids, flag bits and neighbouring doubles from the
 * arguments alone. No state is kept, so calls need no order.
 */
#include "interface/presentation_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace velmora::Interface {
namespace {

constexpr std::int32_t folded_selector = 0x220000F0;
constexpr std::int32_t folding_selectors[] = {0x220000F6, 0x220000F7, 0x220000FD};
constexpr std::uint32_t second_table_offset = 20;
constexpr std::uint32_t last_plain_slot = 9;
constexpr std::uint32_t special_slot = 19;

} // namespace

math::vec2_t polar_to_vector(float angle, float length) {
    return {std::cos(angle) * length, std::sin(angle) * length};
}

// The angle lands in x, wrapped to -pi to pi, and the length in y, never negative.
math::vec2_t vector_to_polar(math::vec2_t v) {
    return {std::atan2(v.y, v.x), std::sqrt(v.x * v.x + v.y * v.y)};
}

float vector_length2(float x, float y) {
    return std::sqrt(x * x + y * y);
}

std::uint32_t fade_colour(double opacity, std::uint32_t colour, double factor) {
    const double f = factor * opacity;
    if (f == 1) {
        return colour;
    }
    // The product is truncated, not rounded: 0xFF204060 at opacity 0.5 and factor 1 gives 127.5,
    // so 0x7F204060. Clamping before the cast keeps huge products within the int32 range.
    const double alpha = (static_cast<double>(colour >> 24) + 0.0) * f;
    // A NaN product counts as transparent rather than reaching the conversion.
    const std::int32_t scaled = std::isnan(alpha) ? 0 : static_cast<std::int32_t>(std::clamp(alpha, -1.0, 256.0));
    const auto clamped = static_cast<std::uint32_t>(std::clamp(scaled, 0, 255));
    return clamped << 24 | (colour & 0x00ffffffu);
}

std::int32_t slot_table_id(std::uint32_t n, bool first) {
    if ((n >= 1 && n <= last_plain_slot) || n == special_slot) {
        return static_cast<std::int32_t>(first ? n : n + second_table_offset);
    }
    return 0;
}

std::int32_t byte_limit(std::int8_t limit, std::int32_t value) {
    if (limit >= 0) {
        return limit;
    }
    // Widening before the negation lets -128 become 128. A limit of -5 turns 3 into 5 and leaves 9
    // alone.
    return std::max(value, -static_cast<std::int32_t>(limit));
}

bool flag_pair(std::uint8_t first, std::uint8_t second) {
    return (second & 0x80) != 0 || (first & 0x40) != 0;
}

std::int32_t flag_code(std::uint8_t flags) {
    return ((flags & 0x10) != 0 ? 1 : 0) + ((flags & 0x20) != 0 ? 2 : 0);
}

std::int32_t fold_id(std::int32_t id) {
    return std::ranges::find(folding_selectors, id) != std::end(folding_selectors) ? folded_selector : id;
}

double next_below(double x) {
    if (std::isnan(x) || x == -std::numeric_limits<double>::infinity()) {
        return x;
    }
    // Zero needs its own case: adding one to the bits of +0 would step up to the least positive
    // double.
    if (x == 0) {
        return -std::numeric_limits<double>::denorm_min();
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    // Bit patterns grow with magnitude, so positives lose one and negatives gain one; +infinity
    // gives the largest finite double.
    return std::bit_cast<double>(x > 0 ? bits - 1 : bits + 1);
}

} // namespace velmora::Interface
