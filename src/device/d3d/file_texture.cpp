/*
 * Loads a texture at its first use and binds it to a stage, remembering a failure as well as a
 * success.
 */
#include "device/d3d/file_texture.h"

#include "settings/settings.h"

#include <utility>

namespace velmora::graphic {

const texture_ptr& texture_t::prepare() {
    // The flag is set before load() runs, so a failed load leaves null for good.
    if (!std::exchange(tried_, true)) {
        texture_ = load();
        if (texture_ && !texture_->native()) {
            texture_ = nullptr;
        }
    }
    return texture_;
}

texture_ptr file_texture_t::load() {
    const texture_load_scope_t levels(
        {settings::graphics().mip_map ? mip_levels_ : 1, texture_load_settings().divisor});
    return D3D_LoadTexture(name()).object;
}

void set_stage_texture(unsigned stage, texture_t* texture) {
    D3D_SetTexture(stage, texture ? texture->prepare().get() : nullptr);
}

} // namespace velmora::graphic
