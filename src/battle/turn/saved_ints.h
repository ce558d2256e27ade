#pragma once

#include "klib/kdl_value.h"

#include <cstdint>
#include <span>

namespace velmora::battle::logic {

/// Reads a saved controller's integers one element at a time.
struct kdl_int_cursor_t {
    std::span<const kdl_value_t> rest;
};

/// The next element as an integer, or the fallback for one that is no number; either way it is used up. At the end
/// the fallback, and the cursor stays there.
[[nodiscard]] inline std::int32_t next_saved_int(kdl_int_cursor_t& cursor, std::int32_t fallback) {
    if (cursor.rest.empty()) {
        return fallback;
    }
    const kdl_value_t& value = cursor.rest.front();
    cursor.rest = cursor.rest.subspan(1);
    return value.read<std::int32_t>().value_or(fallback);
}

} // namespace velmora::battle::logic
