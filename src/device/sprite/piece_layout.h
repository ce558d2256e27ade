#pragma once

#include "device/sprite/sprite.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <optional>

// What the flat and the 3D draw of a sprite have in common.

/// A piece as the sprite's mirror flags leave it. Both are in pixels of the sheet.
struct piece_layout_t {
    /// Its edges are swapped where it is mirrored.
    math::rectf_t source;
    /// From the sprite's position.
    math::rectf_t area;

    piece_layout_t(const SpritePiece& piece, std::uint32_t flags);
};

[[nodiscard]] std::uint32_t effective_blend_mode(const sprite_properties_t& sprite, const SpritePiece& piece);

/// The mip filter that goes with a minification filter.
[[nodiscard]] D3DTEXTUREFILTERTYPE sprite_mip_filter(std::uint32_t min_filter, std::uint32_t flags);

/// Top left, top right, bottom left, bottom right.
using corners_t = std::array<math::vec2_t, 4>;

/// Turns the pieces of one cell on the screen: each by its own rotation, then all by the sprite's angle.
class cell_turner_t {
public:
    /// `origin` is the sprite's position on the screen, and `zoom` the screen pixels of one pixel of the sheet.
    cell_turner_t(const sprite_properties_t& sprite, math::vec2_t origin, float zoom)
        : sprite_(sprite), origin_(origin), zoom_(zoom) {}

    [[nodiscard]] bool turns(const SpritePiece& piece) const {
        return sprite_.angle != 0 || piece.rotation != math::vec3_t{};
    }

    /// The first piece that is asked about settles the centre for all, unless the sprite has a pivot.
    [[nodiscard]] corners_t corners(const SpritePiece& piece, const math::rectf_t& rect);

private:
    [[nodiscard]] math::matrix_t piece_rotation(const SpritePiece& piece) const;
    [[nodiscard]] float centre_y(const math::rectf_t& rect);

    const sprite_properties_t& sprite_;
    math::vec2_t origin_;
    float zoom_;
    std::optional<float> first_middle_;
};
