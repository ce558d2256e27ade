#pragma once

#include "core/draw/node.h"
#include "ui/widget/base.h"

#include <array>
#include <limits>

namespace velmora::widget {

/// A rectangle of one colour that fades to another in a band along one edge.
class gradation_box_t : public draw::node_t,
                        public writable_rect_t<gradation_box_t>,
                        public writable_dir_t<gradation_box_t>,
                        public writable_alpha_t<gradation_box_t> {
public:
    /// The band width that fades across the whole box.
    static constexpr float whole_box = std::numeric_limits<float>::quiet_NaN();

    gradation_box_t(const math::rectf_t& rect, directional_t dir, gfx::color_t body_color, gfx::color_t edge_color,
                    double alpha = 1, float band_width = whole_box)
        : writable_rect_t(rect), writable_dir_t(dir), writable_alpha_t(alpha), body_color_(body_color),
          edge_color_(edge_color), band_width_(band_width) {}

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    gfx::color_t body_color_;
    gfx::color_t edge_color_;
    float band_width_;

    seen_count_t seen_geometry_;
    seen_count_t seen_content_;
    /// Round the body from one end of the band's inner edge to the other, and then the two corners of the faded edge.
    std::array<math::vec2_t, 6> outline_{};
};

} // namespace velmora::widget
