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

} // namespace gfx
