#pragma once

#include "platform/graphics/device_state.h"
#include "platform/graphics/format.h"

namespace gfx {

/// Whether draws made under these states may come in any order and still leave the same pixels in a target of that
/// format. True when blending is on and each channel's blend either moves what is there by an amount of the drawn
/// pixel's own (destination factor one, adding or taking away, with saturation), keeps the least or greatest, or
/// treats every drawn pixel alike (source factor zero); when neither depth nor stencil is written; and when the target
/// keeps eight bits a channel, where a saturated sum is the same in any order. Alpha and depth tests are each pixel's
/// own and do not matter.
[[nodiscard]] bool draw_order_free(const device_state_t& states, D3DFORMAT target);

/// The vertex colours with which a draw can change no pixel, so that it may be left out.
struct inert_colours_t {
    /// Alpha 0 on every vertex.
    bool transparent = false;
    /// Red, green and blue 0 on every vertex.
    bool black = false;
    /// All four 0 on every vertex.
    bool transparent_black = false;

    /// For the bits of all the vertices' diffuse colours or-ed together.
    [[nodiscard]] bool hold(std::uint32_t colours) const {
        return (transparent && (colours & 0xff000000u) == 0) || (black && (colours & 0x00ffffffu) == 0) ||
               (transparent_black && colours == 0);
    }
};

/// Which vertex colours leave every pixel of a target of that format as it was, under these states and for vertices of
/// that format, which must carry their colour. A pixel then adds nothing and keeps the target whole: its alpha or
/// colour is the vertex's, multiplied by the first texture stage at most (no later stage, fog, specular, lighting or
/// running effect pass), and the blend adds or takes away the
/// pixel's share, zero by its factor or its value, from a target kept by a factor of one (or one less the pixel's
/// zero alpha), in every channel that the target keeps and the draw writes. Nothing is written to depth or stencil.
[[nodiscard]] inert_colours_t inert_colours(const device_state_t& states, D3DFORMAT target, std::uint32_t fvf,
                                            bool effect_pass);

} // namespace gfx
