#pragma once

#include "platform/graphics/device_state.h"
#include "platform/graphics/format.h"

namespace gfx {

/// Whether a fixed-function draw of a texture's black texels, one texel a pixel, leaves a target of that format as
/// it was under these states, so that the black parts of a picture need not be drawn at all. True when stage 0 gives
/// the texel's colour alone or times another (a black texel then gives black) and no later stage follows, nothing
/// adds fog or highlights, the blend keeps the target whole where the drawn colour is black (destination factor one
/// or one minus the source colour, added or taken away), the target's alpha is not written or not kept, neither
/// depth nor stencil is written, and stage 0 samples by nearest texel, so that leaving out black pixels takes nothing
/// from their neighbours.
[[nodiscard]] bool black_texels_keep_target(const device_state_t& states, D3DFORMAT target);

} // namespace gfx
