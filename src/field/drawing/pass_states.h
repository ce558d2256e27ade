#pragma once

#include "device/d3d/app.h"

#include <initializer_list>

// Short forms for the states that the field's passes set over and over.

inline void switch_states(bool on, std::initializer_list<D3DRENDERSTATETYPE> states) {
    for (const D3DRENDERSTATETYPE state : states) {
        D3D_Device().set_render_state(state, on);
    }
}

inline void set_blend_factors(D3DBLEND source, D3DBLEND destination) {
    D3D_Device().set_render_state(D3DRS_SRCBLEND, source);
    D3D_Device().set_render_state(D3DRS_DESTBLEND, destination);
}

inline void set_alpha_blend_factors() {
    set_blend_factors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

inline void set_cull_mode(D3DCULL cull) {
    D3D_Device().set_render_state(D3DRS_CULLMODE, cull);
}

/// The transform that a stage applies to its texture coordinates now.
[[nodiscard]] inline math::matrix_t texture_transform_in_use(unsigned stage) {
    const gfx::device_t& device = D3D_Device();
    return device.texture_stage_state(stage, D3DTSS_TEXTURETRANSFORMFLAGS) != D3DTTFF_DISABLE
               ? device.transform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage))
               : math::matrix_t{};
}
