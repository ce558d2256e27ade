/*
 * Declares a drawable line whose colour, opacity and width come from its bases, while its two ends
 * are plain fields.
 */
#pragma once

#include "core/draw/node.h"
#include "ui/widget/base.h"

namespace velmora::widget {

/// An anti-aliased line.
class line_segment_t : public draw::node_t,
                       public writable_color_t<line_segment_t>,
                       public writable_width_t<line_segment_t> {
public:
    line_segment_t(math::vec2_t from, math::vec2_t to, gfx::color_t color, float width = 1, double alpha = 1)
        : writable_color_t(color, alpha), writable_width_t(width), start(from), end(to) {}

    void draw(const draw::draw_param_t& param) override;

    // draw() reads both ends afresh, so moving them needs no further call.
    math::vec2_t start;
    math::vec2_t end;
};

} // namespace velmora::widget
