/*
 * Computes pixel-aligned rectangles and quads, and draws quads as textured triangle fans already
 * in screen coordinates. Positions are transformed and colours faded only in draw_quads(), so
 * stored quads can be reused while the draw parameters change.
 */
#include "ui/menu2/look/quad.h"

#include "device/d3d/app.h"

#include <algorithm>
#include <cmath>

namespace menu2 {

math::rectf_t snap_to_pixels(math::vec2_t start, math::vec2_t extent) {
    const auto nearest = [](float value) { return std::trunc(value + 0.5f); };
    // The far edge is rounded from the rounded start: start 10.6 and extent 20.3 give 11 to 31.
    const math::vec2_t first{nearest(start.x), nearest(start.y)};
    const math::rectf_t pixels{first.x, first.y, nearest(first.x + extent.x), nearest(first.y + extent.y)};
    // Direct3D 9 has pixel centres at whole coordinates, so 11 to 31 becomes 10.5 to 30.5 to line
    // texels up with pixels.
    return pixels.moved({-0.5f, -0.5f});
}

math::rectf_t bounds_of(math::vec2_t a, math::vec2_t b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

screen_quad_t screen_quad_t::covering(const math::rectf_t& area, const math::rectf_t& uv) {
    return {{{{area.left, area.top}, {area.right, area.top}, {area.right, area.bottom}, {area.left, area.bottom}}}, uv};
}

gfx::color_t faded(gfx::color_t color, float opacity) {
    return opacity >= 1 ? color : gfx::with_alpha(color, gfx::channel_to_byte(gfx::alpha_of(color) / 255.0f * opacity));
}

bool draw_quads(const D3DTexture* texture, std::span<const screen_quad_t> quads, const draw_param_t& param,
                gfx::color_t color) {
    // Put this way round, the test also stops a NaN alpha.
    if (quads.empty() || !(param.alpha > 0)) {
        return true;
    }
    gfx::device_t& device = D3D_Device();
    D3D_SetTexture(0, texture);
    device.set_fvf(gfx::textured_screen_vertex_t::fvf);
    const gfx::color_t shown = faded(color, param.alpha);
    bool drawn = true;
    for (const screen_quad_t& quad : quads) {
        const screen_quad_t texels = screen_quad_t::covering(quad.uv);
        std::array<gfx::textured_screen_vertex_t, 4> fan;
        for (std::size_t corner = 0; corner < fan.size(); ++corner) {
            const math::vec2_t at = param.transform(quad.corners[corner]);
            fan[corner] = {at.x, at.y, 0, 1, shown, texels.corners[corner].x, texels.corners[corner].y};
        }
        // The draw stands before the &&, so one refused quad does not keep the rest from being
        // drawn.
        drawn = SUCCEEDED(device.draw(D3DPT_TRIANGLEFAN, fan)) && drawn;
    }
    return drawn;
}

} // namespace menu2
