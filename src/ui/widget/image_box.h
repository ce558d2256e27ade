#pragma once

#include "core/draw/node.h"
#include "ui/widget/base.h"
#include "ui/widget/image.h"

#include <cstdint>

namespace velmora::widget {

/// One image of the image table. An unknown id shows nothing.
class image_box_t : public draw::node_t,
                    public writable_position_t<image_box_t>,
                    public writable_scale_t<image_box_t, math::vec2_t>,
                    public writable_color_t<image_box_t>,
                    public writable_round_t<image_box_t> {
public:
    explicit image_box_t(std::int32_t image_id, math::vec2_t position = {}, double alpha = 1, float scale = 1);
    /// The record need not be one of the table, and is not kept.
    explicit image_box_t(const imageinf_t* record, math::vec2_t position = {}, double alpha = 1, float scale = 1);

    /// What it covers, as of the last transform().
    [[nodiscard]] const math::rectf_t& rect() const { return quad_.area; }
    /// The record's id; 0 for one made from a record outside the table.
    [[nodiscard]] std::int32_t image_id() const { return image_id_; }

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    image_t image_;
    std::int32_t image_id_ = 0;
    seen_count_t seen_geometry_;
    image_t::quad_t quad_;
};

/// An image that is uncovered as far as its value has come in its range, which starts as 0 to 1.
class image_gauge_t : public draw::node_t,
                      public writable_position_t<image_gauge_t>,
                      public writable_scale_t<image_gauge_t, math::vec2_t>,
                      public writable_color_t<image_gauge_t>,
                      public writable_round_t<image_gauge_t>,
                      public writable_value_t<image_gauge_t>,
                      public writable_range_t<image_gauge_t>,
                      public writable_dir_t<image_gauge_t> {
public:
    image_gauge_t(std::int32_t image_id, directional_t dir, math::vec2_t position = {}, float scale = 1,
                  double alpha = 1);

    /// What it covers when full, as of the last transform().
    [[nodiscard]] const math::rectf_t& rect() const { return full_.area; }

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    image_t image_;
    seen_count_t seen_geometry_;
    seen_count_t seen_content_;
    image_t::quad_t full_;
    image_t::quad_t filled_;
};

} // namespace velmora::widget
