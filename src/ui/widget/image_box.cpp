/*
 * Shows table images as widgets, either whole or cut to the share that a value has reached. Both
 * work out their quads in transform(), without using its parameter, and leave matrix and parent
 * alpha to draw(). A new position or value therefore shows only after the next transform().
 */
#include "ui/widget/image_box.h"

#include "data/tables/image.h"
#include "ui/widget/primitive.h"

namespace velmora::widget {
namespace {

constexpr gfx::color_t untinted = 0xffffffff;

} // namespace

image_box_t::image_box_t(std::int32_t image_id, math::vec2_t position, double alpha, float scale)
    : image_box_t(find_imageinf(image_id), position, alpha, scale) {
    // Set in the body because a delegating constructor can have no other initialisers. The id is
    // kept even when no record was found for it.
    image_id_ = image_id;
}

image_box_t::image_box_t(const imageinf_t* record, math::vec2_t position, double alpha, float scale)
    : writable_position_t(position), writable_scale_t({scale, scale}), writable_color_t(untinted, alpha),
      writable_round_t(true), image_(record) {}

void image_box_t::transform(const draw::draw_param_t& /*param*/) {
    if (seen_geometry_.catch_up(geometry_count())) {
        quad_ = image_.placed(position(), scale());
    }
}

void image_box_t::draw(const draw::draw_param_t& param) {
    image_.draw(quad_, effective_color(color(), alpha() * param.alpha), scale(), round(), param);
}

image_gauge_t::image_gauge_t(std::int32_t image_id, directional_t dir, math::vec2_t position, float scale, double alpha)
    : writable_position_t(position), writable_scale_t({scale, scale}), writable_color_t(untinted, alpha),
      writable_round_t(true), writable_dir_t(dir), image_(find_imageinf(image_id)) {}

void image_gauge_t::transform(const draw::draw_param_t& /*param*/) {
    if (seen_geometry_.catch_up(geometry_count())) {
        full_ = image_.placed(position(), scale());
        // The filled part is cut from the full quad, so a move makes it stale even if the value is
        // unchanged.
        seen_content_.invalidate();
    }
    if (seen_content_.catch_up(content_count())) {
        const double fraction = gauge_fraction(value(), minimum(), maximum());
        // Area and texture are cut by the same fraction, which uncovers the picture; cutting the
        // area alone would squeeze it.
        filled_ = {filled_part(full_.area, dir(), fraction), filled_part(full_.texture_area, dir(), fraction)};
    }
}

void image_gauge_t::draw(const draw::draw_param_t& param) {
    image_.draw(filled_, effective_color(color(), alpha() * param.alpha), scale(), round(), param);
}

} // namespace velmora::widget
