/*
 * Reads typed arguments from a cursor, falling back to the caller's default when a value does not
 * fit. Each reader takes exactly one entry, even when it falls back, so callers must read in the
 * order the entries are written.
 */
#include "battle/act/part_arguments.h"

#include "battle/act/motion.h"

#include <cmath>
#include <limits>

namespace velmora::battle::act {

std::int32_t int_argument(kdl_cursor_t& arguments, std::int32_t fallback) {
    const kdl_value_t& value = arguments.next();
    if (!value.is_number()) {
        return fallback;
    }
    return value.read<std::int32_t>().value_or(fallback);
}

bool bool_argument(kdl_cursor_t& arguments, bool fallback) {
    const kdl_value_t& value = arguments.next();
    if (value.is_bool()) {
        return value.to_bool(fallback);
    }
    // 0.5 counts as true and 0 as false; a string or null reaches the fallback.
    if (value.is_number()) {
        return value.to_double(0) != 0;
    }
    return fallback;
}

float float_argument(kdl_cursor_t& arguments, float fallback) {
    const double read = finite_argument(arguments.next(), fallback);
    // Checked as a double before narrowing: 1e39 is finite but beyond the float range, so it gives
    // the fallback.
    constexpr double largest = std::numeric_limits<float>::max();
    return std::abs(read) <= largest ? static_cast<float>(read) : fallback;
}

double double_argument(kdl_cursor_t& arguments, double fallback) {
    return finite_argument(arguments.next(), fallback);
}

std::u16string text_argument(kdl_cursor_t& arguments, std::u16string fallback) {
    const kdl_value_t& value = arguments.next();
    if (value.is_string() || value.is_number()) {
        return value.to_wstring();
    }
    return fallback;
}

} // namespace velmora::battle::act
