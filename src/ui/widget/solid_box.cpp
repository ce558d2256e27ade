/*
 * Paints a plain rectangle and a gauge, whose covered part transform() keeps ready for draw().
 */
#include "ui/widget/solid_box.h"

#include "ui/widget/primitive.h"

namespace velmora::widget {

void solid_box_t::draw(const draw::draw_param_t& param) {
    fill_rect(rect(), effective_color(color(), alpha() * param.alpha), param);
}

void solid_gauge_t::transform(const draw::draw_param_t& /*param*/) {
    // Both counts are caught up on every call; testing them in one short-circuited condition could
    // leave the second behind.
    const bool moved = seen_geometry_.catch_up(geometry_count());
    if (seen_content_.catch_up(content_count()) || moved) {
        filled_ = filled_part(rect(), dir(), gauge_fraction(value(), minimum(), maximum()));
    }
}

void solid_gauge_t::draw(const draw::draw_param_t& param) {
    fill_rect(filled_, effective_color(color(), alpha() * param.alpha), param);
}

} // namespace velmora::widget
