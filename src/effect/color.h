#pragma once

#include "platform/graphics/color.h"

#include <cstdint>

/// Each channel trunc(value x 255), of which the low byte counts (so 1.5 wraps round); ARGB.
[[nodiscard]] std::uint32_t ColorFromFloats(float r, float g, float b, float a);
/// Red, green and blue times alpha / 255.
[[nodiscard]] std::uint32_t PremultiplyColor(std::uint32_t color);

/// Four channels in 0..1, in the order r, g, b, a.
struct color4_t {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

[[nodiscard]] color4_t FloatsFromColor(std::uint32_t color);
[[nodiscard]] inline std::uint32_t ColorFromFloats(const color4_t& c) {
    return ColorFromFloats(c.r, c.g, c.b, c.a);
}
