/*
 * Judges from the device states alone whether black texels can be left out of a draw. Each helper
 * answers for one part of the pipeline: the texture stage, the filters, the blend, the alpha
 * channel, and depth with stencil. The last function joins them, and one doubt is enough for a no.
 * States that a helper does not list count as a no too, which costs a needless draw but not a
 * wrong picture.
 */
#include "platform/graphics/blank_texels.h"

namespace gfx {
namespace {

/// Whether stage 0 makes black of a black texel.
bool stage_keeps_black(const device_state_t& states) {
    // The arguments must equal D3DTA_TEXTURE exactly, so one with a modifier such as the
    // complement, which turns black into white, is refused. In the products the other factor does
    // not matter: zero times anything, doubled or not, is zero.
    const std::uint32_t first = states.texture_stage_state(0, D3DTSS_COLORARG1);
    const std::uint32_t second = states.texture_stage_state(0, D3DTSS_COLORARG2);
    switch (states.texture_stage_state(0, D3DTSS_COLOROP)) {
    case D3DTOP_SELECTARG1: return first == D3DTA_TEXTURE;
    case D3DTOP_SELECTARG2: return second == D3DTA_TEXTURE;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X: return first == D3DTA_TEXTURE || second == D3DTA_TEXTURE;
    default: return false;
    }
}

bool samples_nearest(const device_state_t& states) {
    const auto nearest = [](std::uint32_t filter) { return filter == D3DTEXF_NONE || filter == D3DTEXF_POINT; };
    return nearest(states.sampler_state(0, D3DSAMP_MINFILTER)) && nearest(states.sampler_state(0, D3DSAMP_MAGFILTER)) &&
           nearest(states.sampler_state(0, D3DSAMP_MIPFILTER));
}

/// Whether a blend of black keeps the colour that is there.
bool blend_keeps_target(const device_state_t& states) {
    if (!states.render_state(D3DRS_ALPHABLENDENABLE)) {
        return false;
    }
    // The source factor is not asked for, since black times any factor adds or takes away nothing.
    // D3DBLENDOP_SUBTRACT is left out because it takes the target from the source.
    const std::uint32_t operation = states.render_state(D3DRS_BLENDOP);
    const std::uint32_t destination = states.render_state(D3DRS_DESTBLEND);
    return (operation == D3DBLENDOP_ADD || operation == D3DBLENDOP_REVSUBTRACT) &&
           (destination == D3DBLEND_ONE || destination == D3DBLEND_INVSRCCOLOR);
}

/// Whether the draw may write alpha into the target. The colour factors say nothing of what alpha does.
bool writes_alpha(const device_state_t& states, D3DFORMAT target) {
    constexpr std::uint32_t alpha_bit = 8;
    const channels_t channels = channels_of(target);
    return (channels == channels_t::rgba || channels == channels_t::alpha) &&
           (states.render_state(D3DRS_COLORWRITEENABLE) & alpha_bit) != 0;
}

bool writes_depth_or_stencil(const device_state_t& states) {
    // Depth is written only while the depth test is on, so D3DRS_ZWRITEENABLE alone does not
    // count.
    return (states.render_state(D3DRS_ZENABLE) && states.render_state(D3DRS_ZWRITEENABLE)) ||
           states.render_state(D3DRS_STENCILENABLE);
}

} // namespace

bool black_texels_keep_target(const device_state_t& states, D3DFORMAT target) {
    const channels_t channels = channels_of(target);
    return (channels == channels_t::rgb || channels == channels_t::rgba) && stage_keeps_black(states) &&
           states.texture_stage_state(0, D3DTSS_RESULTARG) == D3DTA_CURRENT &&
           states.texture_stage_state(1, D3DTSS_COLOROP) == D3DTOP_DISABLE && !states.render_state(D3DRS_FOGENABLE) &&
           !states.render_state(D3DRS_SPECULARENABLE) && samples_nearest(states) && blend_keeps_target(states) &&
           !writes_alpha(states, target) && !writes_depth_or_stencil(states);
}

} // namespace gfx
