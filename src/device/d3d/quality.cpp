/*
 * Decides whether shaders may be used and sets sampler filters from the settings. Shader use needs
 * the setting, a device of sufficient version and no living ban. Bans are counted in one variable
 * shared by the whole program.
 */
#include "device/d3d/quality.h"

#include "device/d3d/app.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

constexpr std::uint32_t vertex_shader_2_0 = 0xfffe0200;
constexpr std::uint32_t pixel_shader_2_0 = 0xffff0200;

// A count and not a flag, so that bans may overlap: shaders return only when the last one ends.
int shader_bans = 0;

bool shaders_allowed() {
    return settings::graphics().shader_enable && !shaders_forbidden_t::in_force() && D3D_HasDevice();
}

D3DTEXTUREFILTERTYPE filter_of(std::int32_t setting) {
    return setting == 0 ? D3DTEXF_POINT : setting == 1 ? D3DTEXF_LINEAR : D3DTEXF_ANISOTROPIC;
}

// The clamp keeps the shift between 0 and 31. Setting 3 gives 1 << 2, a degree of 4; settings 0
// and 1 both give 1.
std::uint32_t anisotropy_of(std::int32_t setting) {
    return 1u << (std::clamp(setting, 1, 32) - 1);
}

} // namespace

// The device test inside shaders_allowed() has to come first, as the capabilities are read from
// the device.
bool VertexShaderAvailable() {
    return shaders_allowed() && D3D_Device().capabilities().vertex_shader_version >= vertex_shader_2_0;
}

bool PixelShaderAvailable() {
    return shaders_allowed() && D3D_Device().capabilities().pixel_shader_version >= pixel_shader_2_0;
}

shaders_forbidden_t::shaders_forbidden_t() {
    ++shader_bans;
}

shaders_forbidden_t::~shaders_forbidden_t() {
    --shader_bans;
}

bool shaders_forbidden_t::in_force() {
    return shader_bans > 0;
}

void SetTextureFilters(unsigned last_stage, std::int32_t min_setting, std::int32_t mag_setting) {
    gfx::device_t& device = D3D_Device();
    for (unsigned stage = 0; stage <= last_stage && stage < gfx::stage_count; ++stage) {
        device.set_sampler_state(stage, D3DSAMP_MINFILTER, filter_of(min_setting));
        device.set_sampler_state(stage, D3DSAMP_MAGFILTER, filter_of(mag_setting));
        device.set_sampler_state(stage, D3DSAMP_MAXANISOTROPY, anisotropy_of(std::max(min_setting, mag_setting)));
    }
}

namespace velmora::graphic {

void apply_user_texture_filter(unsigned last_stage) {
    SetTextureFilters(last_stage, settings::graphics().texture_filter_min, settings::graphics().texture_filter_mag);
}

D3DTEXTUREFILTERTYPE ui_texture_filter() {
    return settings::screen().scale == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

} // namespace velmora::graphic
