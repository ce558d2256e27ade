#pragma once

#include "core/draw/param.h"
#include "platform/graphics/color.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/geometry.h"
#include "ui/widget/base.h"

#include <span>

namespace velmora::graphic {
class texture_t;
}

// The drawing rules that all widgets share. They draw with the blend states in force, and leave the device as it was.
namespace velmora::widget {

/// The colour with its alpha scaled by the opacity. A widget whose result is transparent draws nothing.
[[nodiscard]] gfx::color_t effective_color(gfx::color_t color, double opacity);

/// A widget's point in pixels of the screen.
[[nodiscard]] math::vec2_t to_screen(math::vec2_t point, const math::matrix_t& matrix, bool round);

/// Draws a triangle fan whose positions are a widget's own. They are overwritten.
void draw_fan(std::span<gfx::screen_vertex_t> fan, const draw::draw_param_t& param);
/// Without `round` it never snaps to whole pixels.
void draw_fan(std::span<gfx::textured_screen_vertex_t> fan, const draw::draw_param_t& param,
              graphic::texture_t* texture, bool round);

void fill_rect(const math::rectf_t& rect, gfx::color_t color, const draw::draw_param_t& param);

/// How full a gauge is; 1 for a range of no length.
[[nodiscard]] double gauge_fraction(double value, double minimum, double maximum);
/// The part of a rectangle that a gauge covers as it fills toward an edge. When empty it is the top left corner.
[[nodiscard]] math::rectf_t filled_part(math::rectf_t rect, directional_t toward, double fraction);

} // namespace velmora::widget
