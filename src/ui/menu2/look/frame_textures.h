#pragma once

#include "device/d3d/texture.h"
#include "platform/math/vector.h"

namespace menu2 {

/// The pictures "frame0" to "frame5", from which the standard appearances are cut.
enum class frame_texture_t {
    background,
    /// The left and the right edge.
    sides,
    /// The top and the bottom edge.
    ends,
    corners,
    /// The scroll thumb, and the up and down arrows.
    scroll_bar,
    /// The left and right arrows.
    side_arrows,
};

/// Shared while anybody holds it, and loaded again after that. Null when it cannot be loaded, which is
/// no error for one that the game does not have.
[[nodiscard]] texture_ptr frame_texture(frame_texture_t which);

/// Of the picture in the texture's file.
[[nodiscard]] math::vec2_t picture_size(const D3DTexture& texture);

} // namespace menu2
