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

/// Whether a first texture stage's operation passes a zero of the vertex colour on: the colour alone, or multiplied.
bool passes_vertex_zero(std::uint32_t operation, std::uint32_t first, std::uint32_t second) {
    // Before any stage has run, the current colour is the vertex's.
    const auto vertex = [](std::uint32_t argument) { return argument == D3DTA_DIFFUSE || argument == D3DTA_CURRENT; };
    switch (operation) {
    case D3DTOP_SELECTARG1: return vertex(first);
    case D3DTOP_SELECTARG2: return vertex(second);
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X: return vertex(first) || vertex(second);
    default: return false;
    }
}

/// What is known to be zero of the drawn pixel.
struct zeros_t {
    bool alpha = false;
    bool colour = false;
};

/// Whether one channel's blend keeps the target's value when the pixel's own value in it may be zero.
bool keeps_channel(std::uint32_t operation, std::uint32_t source, std::uint32_t destination, bool own_zero,
                   const zeros_t& pixel) {
    if (operation != D3DBLENDOP_ADD && operation != D3DBLENDOP_REVSUBTRACT) {
        return false;
    }
    const bool adds_nothing = own_zero || source == D3DBLEND_ZERO || (pixel.alpha && source == D3DBLEND_SRCALPHA);
    const bool keeps_target = destination == D3DBLEND_ONE || (pixel.alpha && destination == D3DBLEND_INVSRCALPHA);
    return adds_nothing && keeps_target;
}

bool keeps_target(const device_state_t& states, D3DFORMAT target, const zeros_t& pixel) {
    const auto value = [&](D3DRENDERSTATETYPE name) { return states.render_state(name); };
    const std::uint32_t written = value(D3DRS_COLORWRITEENABLE);
    const bool colour = channels_of(target) != channels_t::alpha && (written & 7) != 0;
    const bool alpha = has_alpha(target) && (written & 8) != 0;
    if (colour &&
        !keeps_channel(value(D3DRS_BLENDOP), value(D3DRS_SRCBLEND), value(D3DRS_DESTBLEND), pixel.colour, pixel)) {
        return false;
    }
    if (!alpha) {
        return true;
    }
    if (!value(D3DRS_SEPARATEALPHABLENDENABLE)) {
        return keeps_channel(value(D3DRS_BLENDOP), value(D3DRS_SRCBLEND), value(D3DRS_DESTBLEND), pixel.alpha, pixel);
    }
    return keeps_channel(value(D3DRS_BLENDOPALPHA), value(D3DRS_SRCBLENDALPHA), value(D3DRS_DESTBLENDALPHA),
                         pixel.alpha, pixel);
}

} // namespace

inert_colours_t inert_colours(const device_state_t& states, D3DFORMAT target, std::uint32_t fvf, bool effect_pass) {
    const auto value = [&](D3DRENDERSTATETYPE name) { return states.render_state(name); };
    // Vertices without a colour of their own are white.
    if (effect_pass || (fvf & D3DFVF_DIFFUSE) == 0 || !value(D3DRS_ALPHABLENDENABLE) || value(D3DRS_STENCILENABLE) ||
        (value(D3DRS_ZENABLE) && value(D3DRS_ZWRITEENABLE))) {
        return {};
    }
    if (value(D3DRS_LIGHTING) && (fvf & D3DFVF_XYZRHW) == 0) {
        return {};
    }
    const auto stage = [&](unsigned index, D3DTEXTURESTAGESTATETYPE name) {
        return states.texture_stage_state(index, name);
    };
    bool alpha_passes = true;
    bool colour_passes = true;
    if (stage(0, D3DTSS_COLOROP) != D3DTOP_DISABLE) {
        if (stage(1, D3DTSS_COLOROP) != D3DTOP_DISABLE || stage(0, D3DTSS_RESULTARG) != D3DTA_CURRENT) {
            return {};
        }
        alpha_passes =
            passes_vertex_zero(stage(0, D3DTSS_ALPHAOP), stage(0, D3DTSS_ALPHAARG1), stage(0, D3DTSS_ALPHAARG2));
        colour_passes =
            passes_vertex_zero(stage(0, D3DTSS_COLOROP), stage(0, D3DTSS_COLORARG1), stage(0, D3DTSS_COLORARG2));
    }
    // Fog and the specular colour both add to the colour, never to alpha.
    colour_passes = colour_passes && !value(D3DRS_FOGENABLE) && !value(D3DRS_SPECULARENABLE);
    inert_colours_t inert;
    inert.transparent = alpha_passes && keeps_target(states, target, {.alpha = true});
    inert.black = colour_passes && keeps_target(states, target, {.colour = true});
    inert.transparent_black = (alpha_passes || colour_passes) &&
                              keeps_target(states, target, {.alpha = alpha_passes, .colour = colour_passes});
    return inert;
}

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
