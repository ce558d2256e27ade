#pragma once

#include "platform/math/geometry.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

class D3DTexture;

/// How far a frame reaches beyond its content, and the size of its corners, at scale 1.
struct frame_thickness_t {
    math::extent_t edge;
    math::extent_t corner;
};

/// The five pictures that a frame menu is drawn from. Any of them may be missing.
class frame_images_t {
public:
    enum part_t : std::size_t {
        /// Tiled.
        background,
        /// The left and the right edge, side by side.
        sides,
        /// The top edge above the bottom edge.
        top_and_bottom,
        corners,
        /// In quadrants: the thumb's two caps and its body, and below them the down and the up arrow.
        scroll_pieces,
        part_count,
    };

    frame_images_t() = default;
    /// "frame.png" stands for "frame0.png" to "frame4.png". An empty path gives no pictures.
    explicit frame_images_t(std::u16string_view base_path);

    /// Null when it is missing.
    [[nodiscard]] const D3DTexture* operator[](part_t part) const { return textures_[part].get(); }
    [[nodiscard]] math::extent_t size(part_t part) const;
    [[nodiscard]] frame_thickness_t thickness() const;

    /// Takes each picture that the other set has.
    void overlay(const frame_images_t& other);

private:
    std::array<std::shared_ptr<D3DTexture>, part_count> textures_;
};
