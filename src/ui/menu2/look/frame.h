#pragma once

#include "device/d3d/texture.h"
#include "ui/menu2/look/appearance.h"
#include "ui/menu2/look/bokeh.h"
#include "ui/menu2/look/quad.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace menu2 {

/// The window around a rectangle.
class CFrameAppearance : public CAppearance {
public:
    virtual void SetSize(math::vec2_t size) { change(size_, size); }
    /// Of the border. It starts as the screen's.
    virtual void SetScale(float scale) { change(scale_, scale); }
    virtual void SetAlpha(float alpha) { alpha_ = alpha; }
    [[nodiscard]] math::vec2_t size() const { return size_; }
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] float alpha() const { return alpha_; }

    [[nodiscard]] virtual math::rectf_t GetRect(const draw_param_t& param) const;
    /// With the border.
    [[nodiscard]] virtual math::rectf_t GetOuterRect(const draw_param_t& param) const { return GetRect(param); }

    /// Its owner sets this for the mask pass.
    bool suppress_backdrop = false;

protected:
    explicit CFrameAppearance(math::vec2_t size);

private:
    math::vec2_t size_;
    float scale_;
    float alpha_ = 1;
};

/// Measures in pixels of the frame pictures. What is not given comes from the game's frame definition.
struct frame_layout_t {
    std::optional<std::int32_t> border_x{};
    std::optional<std::int32_t> border_y{};
    // How far inside the border's outer edge the background begins.
    std::optional<std::int32_t> inset_left{};
    std::optional<std::int32_t> inset_top{};
    std::optional<std::int32_t> inset_right{};
    std::optional<std::int32_t> inset_bottom{};

    friend bool operator==(const frame_layout_t&, const frame_layout_t&) = default;
};

/// For an owner that wants a border of the same width whatever the frame definition says.
inline constexpr frame_layout_t default_frame_layout{.border_x = 18, .border_y = 18};

/// A tiled background with edges and corners around it. A piece whose picture is missing is left out.
class CStandardFrameAppearance : public CFrameAppearance {
public:
    explicit CStandardFrameAppearance(math::vec2_t size = {});

    void SetLayout(const frame_layout_t& layout) { change(layout_, layout); }
    [[nodiscard]] math::rectf_t GetOuterRect(const draw_param_t& param) const override;

    /// Whether what lies behind it is blurred.
    bool backdrop = false;

protected:
    void Prepare() override;
    void Draw(const draw_param_t& param) override;

private:
    struct piece_t {
        texture_ptr texture;
        std::vector<screen_quad_t> quads{};

        void draw(const draw_param_t& param) const;
    };

    /// Unscaled. Where nothing sets it, it is half of the picture given.
    [[nodiscard]] math::vec2_t border(const texture_ptr& for_x, const texture_ptr& for_y) const;
    /// How far the background reaches beyond each side.
    [[nodiscard]] math::rectf_t overhang() const;
    [[nodiscard]] std::vector<screen_quad_t> background_quads(math::vec2_t inner) const;
    [[nodiscard]] std::vector<screen_quad_t> side_quads(math::vec2_t inner) const;
    [[nodiscard]] std::vector<screen_quad_t> end_quads(math::vec2_t inner) const;
    [[nodiscard]] std::vector<screen_quad_t> corner_quads(math::vec2_t inner) const;
    [[nodiscard]] math::rect_t backdrop_area(const draw_param_t& param) const;

    frame_layout_t layout_;
    piece_t background_;
    piece_t sides_;
    piece_t ends_;
    piece_t corners_;
    bokeh_ptr bokeh_;
};

} // namespace menu2
