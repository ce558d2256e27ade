#include "platform/graphics/blend_order.h"

namespace gfx {
namespace {

/// A factor that reads nothing of the target.
bool of_source_only(std::uint32_t factor) {
    switch (factor) {
    case D3DBLEND_ZERO:
    case D3DBLEND_ONE:
    case D3DBLEND_SRCCOLOR:
    case D3DBLEND_INVSRCCOLOR:
    case D3DBLEND_SRCALPHA:
    case D3DBLEND_INVSRCALPHA: return true;
    default: return false;
    }
}

/// A factor that reads nothing of the drawn pixel.
bool of_target_only(std::uint32_t factor) {
    switch (factor) {
    case D3DBLEND_ZERO:
    case D3DBLEND_ONE:
    case D3DBLEND_DESTCOLOR:
    case D3DBLEND_INVDESTCOLOR:
    case D3DBLEND_DESTALPHA:
    case D3DBLEND_INVDESTALPHA: return true;
    default: return false;
    }
}

/// Whether one channel's blends commute with each other.
bool commutes(std::uint32_t operation, std::uint32_t source, std::uint32_t destination) {
    switch (operation) {
    case D3DBLENDOP_MIN:
    case D3DBLENDOP_MAX: return true;
    case D3DBLENDOP_ADD:
    case D3DBLENDOP_REVSUBTRACT:
        // Either each pixel adds or takes its own amount, or every pixel maps the target the same way.
        return (destination == D3DBLEND_ONE && of_source_only(source)) ||
               (source == D3DBLEND_ZERO && of_target_only(destination));
    default: return false;
    }
}

} // namespace

bool draw_order_free(const device_state_t& states, D3DFORMAT target) {
    // Every colour format is kept in eight bits a channel; the float ones are not.
    const channels_t channels = channels_of(target);
    if (channels != channels_t::rgb && channels != channels_t::rgba && channels != channels_t::alpha) {
        return false;
    }
    if (!states.render_state(D3DRS_ALPHABLENDENABLE) || states.render_state(D3DRS_ZWRITEENABLE) ||
        states.render_state(D3DRS_STENCILENABLE)) {
        return false;
    }
    const std::uint32_t operation = states.render_state(D3DRS_BLENDOP);
    const std::uint32_t source = states.render_state(D3DRS_SRCBLEND);
    const std::uint32_t destination = states.render_state(D3DRS_DESTBLEND);
    if (!commutes(operation, source, destination)) {
        return false;
    }
    if (!states.render_state(D3DRS_SEPARATEALPHABLENDENABLE)) {
        return true;
    }
    return commutes(states.render_state(D3DRS_BLENDOPALPHA), states.render_state(D3DRS_SRCBLENDALPHA),
                    states.render_state(D3DRS_DESTBLENDALPHA));
}

} // namespace gfx
