#pragma once

#include "device/d3d/plane.h"
#include "scenario/entries/anime.h"
#include "scenario/entries/picture.h"

#include <cstdint>
#include <string_view>

namespace scenario {

/// A picture, a colour or a capture on a quad.
class CLayer final : public D3DPlane, public scene_picture_t {
public:
    CLayer();

    // A new layer is given its contents by one of these.

    /// The size is in logical pixels.
    HRESULT fill(gfx::color_t color, math::vec2_t size);
    /// Into a texture of its own, which patches may change. It is tiled `repeat` times, at `zoom` pixels a texel.
    HRESULT load(std::u16string_view path, math::vec2_t repeat, float zoom);
    /// The two share one texture.
    HRESULT copy(const CLayer& source);
    HRESULT capture(const gfx::surface_t& source, float zoom);

    /// Takes the source once more into the texture of a capture.
    HRESULT recapture(const gfx::surface_t& source);

    [[nodiscard]] pose_t pose() const override;
    void set_pose(const pose_t& pose) override;
    void draw(bool apply_blend) override;

    /// 0 copy, 1 alpha, 2 add, 3 darken by the layer, 4 darken by the scene. Other modes change nothing.
    void set_blend_mode(std::int32_t mode);
    /// From 2 on, a colour layer under a mask shows the scene behind it at that fraction of the resolution.
    void set_screen_copy_mode(std::int32_t mode) { screen_copy_mode_ = mode; }

    /// The layer has a new mask, which is to span it.
    void expect_mask() { mask_state_ = mask_state_t::expected; }
    /// Before a masked draw. Tells whether the second set of texture coordinates is the mask's.
    bool prepare_for_mask(const D3DTexture& mask);

    /// The frame's step, after the program's: scrolls, chooses the filter and animates.
    void advance(double seconds, bool transformed);

    /// In textures a second.
    math::vec2_t scroll;
    anime_player_t anime;

private:
    enum class mask_state_t { none, expected, spanned };

    [[nodiscard]] bool copies_screen() const { return screen_copy_mode_ >= 2; }
    [[nodiscard]] math::rect_t covered_area() const;
    [[nodiscard]] bool is_pixel_exact() const;
    [[nodiscard]] bool tiles() const;
    void rebuild();
    void scroll_texture(double seconds);
    void make_screen_copy_texture();
    void span_mask(const D3DTexture& mask);
    void draw_screen_copy(bool apply_blend);

    bool is_capture_ = false;
    /// Of a colour layer, on the screen.
    math::vec2_t pixel_size_;
    std::int32_t screen_copy_mode_ = 0;
    mask_state_t mask_state_ = mask_state_t::none;
};

} // namespace scenario
