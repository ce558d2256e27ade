#pragma once

#include "core/draw/node.h"
#include "ui/widget/base.h"

namespace velmora::widget {

/// A filled rectangle.
class solid_box_t : public draw::node_t, public writable_rect_t<solid_box_t>, public writable_color_t<solid_box_t> {
public:
    solid_box_t(const math::rectf_t& rect, gfx::color_t color, double alpha = 1)
        : writable_rect_t(rect), writable_color_t(color, alpha) {}

    void draw(const draw::draw_param_t& param) override;
};

/// A rectangle that is filled as far as its value has come in its range, which starts as 0 to 1.
class solid_gauge_t : public draw::node_t,
                      public writable_rect_t<solid_gauge_t>,
                      public writable_color_t<solid_gauge_t>,
                      public writable_value_t<solid_gauge_t>,
                      public writable_range_t<solid_gauge_t>,
                      public writable_dir_t<solid_gauge_t> {
public:
    solid_gauge_t(const math::rectf_t& rect, directional_t dir, gfx::color_t color, double alpha = 1)
        : writable_rect_t(rect), writable_color_t(color, alpha), writable_dir_t(dir) {}

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    seen_count_t seen_geometry_;
    seen_count_t seen_content_;
    math::rectf_t filled_;
};

} // namespace velmora::widget
