#pragma once

#include "device/d3d/texture.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"
#include "ui/menu2/look/appearance.h"

#include <array>
#include <span>

// What appearances are made of.
namespace menu2 {

/// The edges that cover whole pixels, from the pixel nearest to `start`. Rounding cuts toward zero, so a negative
/// start lands one pixel further in.
[[nodiscard]] math::rectf_t snap_to_pixels(math::vec2_t start, math::vec2_t extent);

/// The rectangle between two opposite corners, whichever way round they lie.
[[nodiscard]] math::rectf_t bounds_of(math::vec2_t a, math::vec2_t b);

struct screen_quad_t {
    /// Clockwise; unless it is turned, from the top left.
    std::array<math::vec2_t, 4> corners{};
    math::rectf_t uv{};

    [[nodiscard]] static screen_quad_t covering(const math::rectf_t& area, const math::rectf_t& uv = {});
};

/// The colour with its alpha scaled by an opacity from 0 to 1.
[[nodiscard]] gfx::color_t faded(gfx::color_t color, float opacity);

/// Draws them in one colour, placed and faded by the parameters. Null is no texture. False when the device refused a
/// draw.
bool draw_quads(const D3DTexture* texture, std::span<const screen_quad_t> quads, const draw_param_t& param,
                gfx::color_t color = 0xffffffff);

} // namespace menu2
