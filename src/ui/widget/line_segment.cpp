/*
 * Draws one line between two points after bringing both onto the screen through the matrix of the
 * draw parameters.
 */
#include "ui/widget/line_segment.h"

#include "device/d3d/app.h"
#include "platform/graphics/line.h"
#include "ui/widget/primitive.h"

namespace velmora::widget {

void line_segment_t::draw(const draw::draw_param_t& param) {
    const gfx::color_t line_color = effective_color(color(), alpha() * param.alpha);
    // A small alpha can still reach 0 once multiplied by param.alpha, so the mixed colour is
    // tested too.
    if (alpha() <= 0 || gfx::alpha_of(line_color) == 0) {
        return;
    }
    const math::vec2_t points[] = {to_screen(start, param.matrix, param.point_sampled),
                                   to_screen(end, param.matrix, param.point_sampled)};
    gfx::line_t line(D3D_Device());
    line.set_antialias(true);
    line.set_width(width());
    line.draw(points, line_color);
}

} // namespace velmora::widget
