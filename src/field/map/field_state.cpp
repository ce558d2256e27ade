/*
 * Holds the one state that all field maps share, and cuts flags down to what the device can draw.
 */
#include "field/map/field_state.h"

#include "device/d3d/app.h"
#include "device/d3d/quality.h"

FieldState& field_state() {
    // Never destroyed, so that a map may outlive main().
    static auto& state = *new FieldState;
    return state;
}

std::uint32_t usable_field_flags(std::uint32_t flags) {
    namespace flag = material_flag;
    constexpr std::uint32_t shaded = flag::reflect | flag::normal_map | flag::cube_map | flag::under_water;
    if (!PixelShaderAvailable()) {
        flags &= ~(shaded | field_feature::shadows);
    }
    if (!VertexShaderAvailable()) {
        flags &= ~shaded;
    }
    // Without a stencil buffer poket and clip go, and choose_drawing then treats the material as
    // water or plain.
    if (!gfx::has_stencil(D3D_App().present_parameters().depth_stencil_format)) {
        flags &= ~(flag::poket | flag::clip);
    }
    return flags;
}
