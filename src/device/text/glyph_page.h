#pragma once

#include "device/d3d/texture.h"
#include "platform/font/font.h"

#include <array>
#include <cstdint>
#include <string_view>

/// How ink is laid down.
struct glyph_look_t {
    font::smoothing_t smoothing = font::smoothing_t::anti_aliased;
    /// In percent; 0 is none. It thickens the strokes of small, light fonts.
    std::int32_t gamma = 0;

    [[nodiscard]] static glyph_look_t of(const font::log_font_t& font);

    friend bool operator==(const glyph_look_t&, const glyph_look_t&) = default;
};

/// The alpha, from 0 to 255, that a texel with so many bits of it gives a pixel of this coverage.
[[nodiscard]] std::uint8_t glyph_alpha(std::uint8_t coverage, int alpha_bits, std::int32_t gamma);

/// A texture of white glyphs.
class glyph_page_t {
public:
    /// Takes the leanest format that the device has.
    HRESULT create(math::extent_t size, const glyph_look_t& look, std::u16string_view name);
    HRESULT write(const font::bitmap_t& ink, math::point_t at) const;

    /// Null until it is created.
    [[nodiscard]] const D3DTexture* texture() const { return texture_.get(); }

private:
    texture_ptr texture_;
    /// By coverage.
    std::array<gfx::color_t, 256> texels_{};
};
