#pragma once

#include <cstdint>
#include <string_view>

struct format_name_t {
    std::string_view name;
    /// Of a pixel; 0 for a format that has no such number.
    int bits = 0;
};

/// "Unknown" for a number that is no pixel format.
[[nodiscard]] format_name_t D3DFormatName(std::uint32_t format);
