#pragma once

#include "platform/graphics/states.h"

#include <cstdint>

// What the player's settings and the device allow the drawing to use.

/// Whether shaders of version 2.0 may be used now.
[[nodiscard]] bool VertexShaderAvailable();
[[nodiscard]] bool PixelShaderAvailable();

/// While it lives, everything draws without shaders: they would ignore the texture stages that its owner has set.
class shaders_forbidden_t {
public:
    shaders_forbidden_t();
    shaders_forbidden_t(const shaders_forbidden_t&) = delete;
    shaders_forbidden_t& operator=(const shaders_forbidden_t&) = delete;
    ~shaders_forbidden_t();

    [[nodiscard]] static bool in_force();
};

/// Sets the filters of the samplers from 0 to last_stage. A setting is 0 for point, 1 for linear, and n from 2 on for
/// anisotropic filtering of degree 2^(n - 1).
void SetTextureFilters(unsigned last_stage, std::int32_t min_setting, std::int32_t mag_setting);

namespace velmora::graphic {

/// SetTextureFilters with the player's settings.
void apply_user_texture_filter(unsigned last_stage);

/// Point filtering when the screen is not scaled, so that 2D pictures stay sharp; else linear.
[[nodiscard]] D3DTEXTUREFILTERTYPE ui_texture_filter();

} // namespace velmora::graphic
