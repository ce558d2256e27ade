#pragma once

#include "core/draw/node.h"
#include "ui/widget/base.h"

#include <memory>

class text_layout;

namespace menu2 {
class bokeh_t;
class CStandardFrameAppearance;
} // namespace menu2

namespace velmora::widget {

/// Whether the frame boxes and menus that are made from now on blur what lies behind them. Off at the start.
[[nodiscard]] bool& menu_backdrop_enabled();

/// Where an upright box lies on the screen, in whole pixels. It follows its parent's scale and translation.
class screen_box_t {
public:
    /// Whether it has changed.
    bool follow(const math::rectf_t& rect, std::uint32_t geometry_count, const math::matrix_t& matrix);

    [[nodiscard]] math::vec2_t origin() const { return origin_; }
    [[nodiscard]] math::vec2_t size() const { return size_; }

private:
    seen_count_t seen_geometry_;
    math::vec3_t scale_{1, 1, 1};
    math::vec3_t translation_;
    math::vec2_t origin_;
    math::vec2_t size_;
};

/// The window of the menus, around a rectangle.
class frame_box_t : public draw::node_t, public writable_rect_t<frame_box_t>, public writable_alpha_t<frame_box_t> {
public:
    explicit frame_box_t(const math::rectf_t& rect);

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

    [[nodiscard]] menu2::CStandardFrameAppearance& appearance() { return *appearance_; }

private:
    screen_box_t box_;
    std::shared_ptr<menu2::CStandardFrameAppearance> appearance_;
};

/// A speech balloon without a tail, around a rectangle.
class balloon_box_t : public draw::node_t,
                      public writable_rect_t<balloon_box_t>,
                      public writable_alpha_t<balloon_box_t> {
public:
    explicit balloon_box_t(const math::rectf_t& rect);
    ~balloon_box_t() override;

    /// Whether what lies behind it is blurred.
    balloon_box_t& set_backdrop(bool blurred);

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    screen_box_t box_;
    /// Null when its picture is missing.
    std::unique_ptr<text_layout> balloon_;
    bool blurred_ = false;
    math::rect_t backdrop_area_;
    std::shared_ptr<menu2::bokeh_t> backdrop_;
};

} // namespace velmora::widget
