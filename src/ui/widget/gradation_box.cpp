/*
 * Draws the box as one fan of six corners, where the blend between body and edge colour makes the
 * fade. transform() orders the corners for the chosen edge when geometry or content has changed.
 * draw() colours them by index alone, so each case must list four body corners first and the two
 * edge corners last.
 */
#include "ui/widget/gradation_box.h"

#include "ui/widget/primitive.h"

#include <cmath>

namespace velmora::widget {

void gradation_box_t::transform(const draw::draw_param_t& /*param*/) {
    // Fetched before the test so that both counts catch up in one call; a short circuit could
    // leave one behind and cause a needless rebuild next time.
    const bool moved = seen_geometry_.catch_up(geometry_count());
    if (!seen_content_.catch_up(content_count()) && !moved) {
        return;
    }
    const auto [left, top, right, bottom] = rect();
    // fmin and fmax pass over a NaN, which makes the band the whole box.
    switch (dir()) {
    case directional_t::top: {
        // From 10 to 50 with a band of 15 the inner edge is 25; a band of 100 is held at 50,
        // leaving the body no height.
        const float inner = std::fmin(bottom, top + band_width_);
        // The fan starts on the inner edge, so its first two triangles fill the body and the last
        // two the band, with none crossing between them.
        outline_ = {{{right, inner}, {right, bottom}, {left, bottom}, {left, inner}, {left, top}, {right, top}}};
        break;
    }
    case directional_t::right: {
        const float inner = std::fmax(left, right - band_width_);
        outline_ = {{{inner, bottom}, {left, bottom}, {left, top}, {inner, top}, {right, top}, {right, bottom}}};
        break;
    }
    case directional_t::bottom: {
        const float inner = std::fmax(top, bottom - band_width_);
        outline_ = {{{left, inner}, {left, top}, {right, top}, {right, inner}, {right, bottom}, {left, bottom}}};
        break;
    }
    case directional_t::left: {
        const float inner = std::fmin(right, left + band_width_);
        outline_ = {{{inner, top}, {right, top}, {right, bottom}, {inner, bottom}, {left, bottom}, {left, top}}};
        break;
    }
    }
}

void gradation_box_t::draw(const draw::draw_param_t& param) {
    constexpr std::size_t body_corners = 4;
    const gfx::color_t body = effective_color(body_color_, alpha() * param.alpha);
    const gfx::color_t edge = effective_color(edge_color_, alpha() * param.alpha);
    if (gfx::alpha_of(body) == 0 && gfx::alpha_of(edge) == 0) {
        return;
    }
    std::array<gfx::screen_vertex_t, 6> fan;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        fan[i] = {.x = outline_[i].x, .y = outline_[i].y, .color = i < body_corners ? body : edge};
    }
    draw_fan(fan, param);
}

} // namespace velmora::widget
