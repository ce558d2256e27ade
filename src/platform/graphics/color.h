/*
 * Packs colours into 32 bits, takes them apart, and does arithmetic on them as floats. Sums and
 * products are made in color_value_t, where channels may leave 0..1, and only packed() clamps them
 * back into bytes.
 */
#pragma once

#include <cstdint>

namespace gfx {

/// 0xAARRGGBB, not premultiplied.
using color_t = std::uint32_t;

/// Each channel gives its low eight bits.
[[nodiscard]] constexpr color_t argb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // The masks keep a channel above 255 from spilling into its neighbour: a green of 0x100 gives
    // 0, not one more red.
    return (alpha & 0xff) << 24 | (red & 0xff) << 16 | (green & 0xff) << 8 | (blue & 0xff);
}

[[nodiscard]] constexpr std::uint8_t alpha_of(color_t color) {
    return static_cast<std::uint8_t>(color >> 24);
}

[[nodiscard]] constexpr std::uint8_t red_of(color_t color) {
    return static_cast<std::uint8_t>(color >> 16);
}

[[nodiscard]] constexpr std::uint8_t green_of(color_t color) {
    return static_cast<std::uint8_t>(color >> 8);
}

[[nodiscard]] constexpr std::uint8_t blue_of(color_t color) {
    return static_cast<std::uint8_t>(color);
}

[[nodiscard]] constexpr color_t with_alpha(color_t color, std::uint32_t alpha) {
    return (color & 0x00ffffff) | (alpha & 0xff) << 24;
}

/// A channel clamped to 0..1 and rounded to a byte. NaN gives 0.
[[nodiscard]] constexpr std::uint8_t channel_to_byte(float value) {
    // NaN fails both comparisons and so ends at 0. Adding a half rounds to the nearest byte: 0.5
    // gives 127.5 + 0.5 = 128.
    return value >= 1 ? 255 : value > 0 ? static_cast<std::uint8_t>(value * 255 + 0.5f) : 0;
}

/// A colour whose channels run from 0 to 1, and for lights also beyond and below.
struct color_value_t {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    [[nodiscard]] static constexpr color_value_t from(color_t color) {
        // Dividing by 255 makes 0xff exactly 1, and packed() gives the same bytes back.
        return {red_of(color) / 255.0f, green_of(color) / 255.0f, blue_of(color) / 255.0f, alpha_of(color) / 255.0f};
    }

    [[nodiscard]] constexpr color_t packed() const {
        return argb(channel_to_byte(a), channel_to_byte(r), channel_to_byte(g), channel_to_byte(b));
    }

    friend constexpr bool operator==(const color_value_t&, const color_value_t&) = default;
    // The operators work on alpha as well as on the colours, and do not clamp.
    friend constexpr color_value_t operator+(const color_value_t& x, const color_value_t& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr color_value_t operator-(const color_value_t& x, const color_value_t& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr color_value_t operator*(const color_value_t& x, float factor) {
        return {x.r * factor, x.g * factor, x.b * factor, x.a * factor};
    }
};

} // namespace gfx
