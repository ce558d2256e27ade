/*
 * Places widget shapes on the screen and draws them as triangle fans, and does the arithmetic for
 * their colours and for gauges. A rectangle becomes four corners, which draw_fan() passes on with
 * the matrix and the rounding choice; place_and_draw() then transforms the vertices, shifts them
 * and issues the draw.
 */
#include "ui/widget/primitive.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "foundation/util/numeric.h"

#include <algorithm>

namespace velmora::widget {
namespace {

template <class Vertex>
void place_and_draw(std::span<Vertex> fan, const math::matrix_t& matrix, bool round, graphic::texture_t* texture) {
    // Pixel centres lie on whole numbers.
    constexpr float half_pixel = 0.5f;
    // The results replace the input, so a fan must be filled afresh before it is drawn again, or
    // it is transformed twice.
    for (Vertex& vertex : fan) {
        const math::vec2_t placed = to_screen({vertex.x, vertex.y}, matrix, round);
        vertex.x = placed.x - half_pixel;
        vertex.y = placed.y - half_pixel;
    }
    gfx::device_t& device = D3D_Device();
    const graphic::texture_guard_t bound(texture);
    const std::uint32_t outer_fvf = device.fvf();
    device.set_fvf(Vertex::fvf);
    device.draw(D3DPT_TRIANGLEFAN, fan);
    device.set_fvf(outer_fvf);
}

} // namespace

gfx::color_t effective_color(gfx::color_t color, double opacity) {
    const double alpha = std::min(gfx::alpha_of(color) * opacity, 255.0);
    // The comparison also turns a negative or NaN alpha into 0 before the cast to unsigned.
    return gfx::with_alpha(color, alpha > 0 ? static_cast<std::uint32_t>(math::to_int(alpha)) : 0);
}

math::vec2_t to_screen(math::vec2_t point, const math::matrix_t& matrix, bool round) {
    const math::vec2_t placed = math::transform_coord(point, matrix);
    return round ? math::vec2_t{round_half_even(placed.x), round_half_even(placed.y)} : placed;
}

void draw_fan(std::span<gfx::screen_vertex_t> fan, const draw::draw_param_t& param) {
    place_and_draw(fan, param.matrix, param.point_sampled, nullptr);
}

void draw_fan(std::span<gfx::textured_screen_vertex_t> fan, const draw::draw_param_t& param,
              graphic::texture_t* texture, bool round) {
    place_and_draw(fan, param.matrix, round && param.point_sampled, texture);
}

void fill_rect(const math::rectf_t& rect, gfx::color_t color, const draw::draw_param_t& param) {
    if (gfx::alpha_of(color) == 0) {
        return;
    }
    const auto corner = [color](float x, float y) { return gfx::screen_vertex_t{.x = x, .y = y, .color = color}; };
    // The corners go round the edge, so the fan's two triangles share the top left one and cover
    // the rectangle.
    gfx::screen_vertex_t fan[] = {corner(rect.left, rect.top), corner(rect.right, rect.top),
                                  corner(rect.right, rect.bottom), corner(rect.left, rect.bottom)};
    draw_fan(fan, param);
}

double gauge_fraction(double value, double minimum, double maximum) {
    // Nothing is clamped here: a value of 12 in 0 to 10 gives 1.2, which filled_part() treats as
    // full.
    return maximum == minimum ? 1 : (value - minimum) / (maximum - minimum);
}

math::rectf_t filled_part(math::rectf_t rect, directional_t toward, double fraction) {
    if (fraction >= 1) {
        return rect;
    }
    // Written as a negation so that NaN counts as empty too.
    if (!(fraction > 0)) {
        return {rect.left, rect.top, rect.left, rect.top};
    }
    const auto pull_back = [fraction](float& edge, float opposite) {
        // With left 10, right 110 and a fraction of 0.25, filling right moves the right edge to
        // 35, and filling left moves the left edge to 85.
        edge = static_cast<float>(opposite + (edge - opposite) * fraction);
    };
    switch (toward) {
    case directional_t::top: pull_back(rect.top, rect.bottom); break;
    case directional_t::right: pull_back(rect.right, rect.left); break;
    case directional_t::bottom: pull_back(rect.bottom, rect.top); break;
    case directional_t::left: pull_back(rect.left, rect.right); break;
    }
    return rect;
}

} // namespace velmora::widget
