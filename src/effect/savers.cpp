#include "effect/savers.h"

#include "device/d3d/app.h"

RenderStateSaver::RenderStateSaver(D3DRENDERSTATETYPE state, std::uint32_t value) {
    if (!D3D_HasDevice()) {
        return;
    }
    auto& device = D3D_Device();
    state_ = static_cast<std::int32_t>(state);
    previous_ = device.render_state(state);
    device.set_render_state(state, value);
}

RenderStateSaver::~RenderStateSaver() {
    if (state_ != nothing_saved && D3D_HasDevice()) {
        D3D_Device().set_render_state(static_cast<D3DRENDERSTATETYPE>(state_), previous_);
    }
}

SamplerStateSaver::SamplerStateSaver(D3DSAMPLERSTATETYPE type, std::uint32_t value) {
    if (!D3D_HasDevice()) {
        return;
    }
    auto& device = D3D_Device();
    type_ = static_cast<std::int32_t>(type);
    previous_ = device.sampler_state(0, type);
    device.set_sampler_state(0, type, value);
}

SamplerStateSaver::~SamplerStateSaver() {
    if (type_ != nothing_saved && D3D_HasDevice()) {
        D3D_Device().set_sampler_state(0, static_cast<D3DSAMPLERSTATETYPE>(type_), previous_);
    }
}

TextureStageStateSaver::TextureStageStateSaver(D3DTEXTURESTAGESTATETYPE type, std::uint32_t value) {
    if (!D3D_HasDevice()) {
        return;
    }
    auto& device = D3D_Device();
    type_ = static_cast<std::int32_t>(type);
    previous_ = device.texture_stage_state(0, type);
    device.set_texture_stage_state(0, type, value);
}

TextureStageStateSaver::~TextureStageStateSaver() {
    if (type_ != nothing_saved && D3D_HasDevice()) {
        D3D_Device().set_texture_stage_state(0, static_cast<D3DTEXTURESTAGESTATETYPE>(type_), previous_);
    }
}
