/*
 * Saves device states, changes them for a stretch of drawing, and puts them back on destruction.
 * saved_states_t does this for numeric states through a list of old values; other guards hold a
 * texture, streams, a transform or a light. In the two scopes the guard members save and reset
 * first, then the constructor body adds to states_. Members are destroyed in reverse order, and
 * nested guards must end that way too.
 */
#include "device/d3d/guards.h"

#include "device/d3d/app.h"
#include "device/d3d/file_texture.h"
#include "platform/graphics/line.h"

#include <bit>

namespace velmora::graphic {
namespace {

/// What 2D and 3D drawing have in common.
void prepare_depth_and_alpha(saved_states_t& states) {
    states.render(D3DRS_CULLMODE, D3DCULL_CCW);
    states.render(D3DRS_ZWRITEENABLE, true).render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    states.render(D3DRS_DEPTHBIAS, 0).render(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    // With a reference of 0, pixels whose alpha is 0 are dropped, and so write no depth either.
    states.render(D3DRS_ALPHATESTENABLE, true).render(D3DRS_ALPHAFUNC, D3DCMP_GREATER).render(D3DRS_ALPHAREF, 0);
    states.render(D3DRS_ALPHABLENDENABLE, true);
}

void prepare_sampler(saved_states_t& states, unsigned stage, D3DTEXTUREFILTERTYPE filter) {
    states.sampler(stage, D3DSAMP_MINFILTER, filter).sampler(stage, D3DSAMP_MAGFILTER, filter);
    states.sampler(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE).sampler(stage, D3DSAMP_MIPMAPLODBIAS, 0);
    states.sampler(stage, D3DSAMP_MAXMIPLEVEL, 0).sampler(stage, D3DSAMP_MAXANISOTROPY, 1);
}

void prepare_addressing(saved_states_t& states, unsigned stage, D3DTEXTUREADDRESS address) {
    states.sampler(stage, D3DSAMP_ADDRESSU, address).sampler(stage, D3DSAMP_ADDRESSV, address);
    states.sampler(stage, D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP).sampler(stage, D3DSAMP_BORDERCOLOR, 0);
}

} // namespace

saved_states_t& saved_states_t::render(D3DRENDERSTATETYPE state, std::optional<std::uint32_t> value) {
    return save({kind_t::render, 0, state, D3D_Device().render_state(state)}, value);
}

// Direct3D takes float render states as the bits of a 32-bit integer, so 1.0f is passed as
// 0x3f800000; a numeric conversion would pass 1.
saved_states_t& saved_states_t::render_float(D3DRENDERSTATETYPE state, float value) {
    return render(state, std::bit_cast<std::uint32_t>(value));
}

saved_states_t& saved_states_t::sampler(unsigned stage, D3DSAMPLERSTATETYPE state, std::optional<std::uint32_t> value) {
    return save({kind_t::sampler, stage, state, D3D_Device().sampler_state(stage, state)}, value);
}

saved_states_t& saved_states_t::stage(unsigned stage, D3DTEXTURESTAGESTATETYPE state,
                                      std::optional<std::uint32_t> value) {
    return save({kind_t::stage, stage, state, D3D_Device().texture_stage_state(stage, state)}, value);
}

saved_states_t& saved_states_t::fvf(std::optional<std::uint32_t> value) {
    return save({kind_t::fvf, 0, 0, D3D_Device().fvf()}, value);
}

// The old value is stored before current is reused to write the new one. Without a value nothing
// is written, yet the state is still put back later, which covers changes made by other code.
saved_states_t& saved_states_t::save(entry_t current, std::optional<std::uint32_t> value) {
    saved_.push_back(current);
    if (value) {
        current.value = *value;
        write(current);
    }
    return *this;
}

void saved_states_t::write(const entry_t& entry) {
    gfx::device_t& device = D3D_Device();
    switch (entry.kind) {
    case kind_t::render: return device.set_render_state(D3DRENDERSTATETYPE{entry.state}, entry.value);
    case kind_t::sampler: return device.set_sampler_state(entry.stage, D3DSAMPLERSTATETYPE{entry.state}, entry.value);
    case kind_t::stage:
        return device.set_texture_stage_state(entry.stage, D3DTEXTURESTAGESTATETYPE{entry.state}, entry.value);
    case kind_t::fvf: return device.set_fvf(entry.value);
    }
}

void saved_states_t::restore() {
    // Going backwards matters when a state is saved twice. If it was 1 and calls set 2 and then 3,
    // the list holds 1, 2, and restoring writes 2 and then 1. The list ends empty, so the
    // destructor writes nothing after an explicit restore().
    for (; !saved_.empty(); saved_.pop_back()) {
        write(saved_.back());
    }
}

texture_guard_t::texture_guard_t(texture_t* texture) : saved_(D3D_Device().texture(0)) {
    set_stage_texture(0, texture);
}

texture_guard_t::~texture_guard_t() {
    D3D_Device().set_texture(0, saved_);
}

stream_source_guard_t::stream_source_guard_t()
    : stream_(D3D_Device().stream_source()), indices_(D3D_Device().indices()) {
    D3D_Device().set_stream_source({});
    D3D_Device().set_indices(nullptr);
}

stream_source_guard_t::~stream_source_guard_t() {
    D3D_Device().set_indices(std::move(indices_));
    D3D_Device().set_stream_source(std::move(stream_));
}

sampler_filter_guard_t::sampler_filter_guard_t(D3DTEXTUREFILTERTYPE filter) {
    states_.sampler(0, D3DSAMP_MINFILTER, filter).sampler(0, D3DSAMP_MAGFILTER, filter);
}

world_transform_guard_t::world_transform_guard_t() : saved_(D3D_Device().transform(D3DTS_WORLD)) {
    D3D_SetTransform(D3DTS_WORLD, {});
}

world_transform_guard_t::~world_transform_guard_t() {
    D3D_SetTransform(D3DTS_WORLD, saved_);
}

light_guard_t::light_guard_t(unsigned index)
    : index_(index), light_(D3D_Device().light(index)), enabled_(D3D_Device().light_enabled(index)) {}

light_guard_t::~light_guard_t() {
    gfx::device_t& device = D3D_Device();
    if (device.light_enabled(index_) != enabled_) {
        device.enable_light(index_, enabled_);
    }
    if (light_) {
        device.set_light(index_, *light_);
    }
}

// line_ is declared before begun_, so it is already in place when begun_ reads it. A null line or
// a failed begin() leaves begun_ false, and end() is then not called.
line_begin_guard_t::line_begin_guard_t(std::shared_ptr<gfx::line_t> line)
    : line_(std::move(line)), begun_(line_ && SUCCEEDED(line_->begin())) {}

line_begin_guard_t::~line_begin_guard_t() {
    if (begun_) {
        line_->end();
    }
}

scope_2d_t::scope_2d_t() {
    states_.fvf(gfx::screen_vertex_t::fvf);
    states_.render(D3DRS_LIGHTING, false).render(D3DRS_SPECULARENABLE, false).render(D3DRS_FOGENABLE, false);
    states_.render(D3DRS_ZENABLE, false);
    prepare_depth_and_alpha(states_);
    prepare_sampler(states_, 0, ui_texture_filter());
    prepare_sampler(states_, 1, D3DTEXF_POINT);
    prepare_addressing(states_, 0, D3DTADDRESS_CLAMP);
    prepare_addressing(states_, 1, D3DTADDRESS_WRAP);
}

scope_3d_t::scope_3d_t() {
    states_.render(D3DRS_LIGHTING, true).render(D3DRS_ZENABLE, true);
    // These are saved without a value, so drawing starts with the caller's fog and ambient light
    // and may change them.
    for (const auto state : {D3DRS_AMBIENT, D3DRS_SPECULARENABLE, D3DRS_FOGENABLE, D3DRS_FOGVERTEXMODE,
                             D3DRS_FOGTABLEMODE, D3DRS_FOGCOLOR, D3DRS_RANGEFOGENABLE, D3DRS_FOGSTART, D3DRS_FOGEND}) {
        states_.render(state);
    }
    prepare_depth_and_alpha(states_);
    prepare_sampler(states_, 0, D3DTEXF_POINT);
    prepare_sampler(states_, 1, D3DTEXF_POINT);
    // This comes after prepare_sampler(), whose point filter would otherwise overwrite the user's
    // choice. The stage 0 filters are already saved by then.
    apply_user_texture_filter(0);
}

auto_invert_texture01_t::auto_invert_texture01_t() {
    // White minus the texel, with the texel's alpha...
    states_.stage(0, D3DTSS_CONSTANT, 0xffffffff).stage(0, D3DTSS_COLOROP, D3DTOP_SUBTRACT);
    // D3DTOP_SUBTRACT is the first argument minus the second, so their order makes the inversion:
    // a texel of 0.2 gives 0.8, which stage 1 multiplies by a vertex colour of 0.5 to give 0.4.
    states_.stage(0, D3DTSS_COLORARG1, D3DTA_CONSTANT).stage(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    states_.stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1).stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // ...times the vertex colour.
    states_.stage(1, D3DTSS_COLOROP, D3DTOP_MODULATE).stage(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    states_.stage(1, D3DTSS_COLORARG1, D3DTA_CURRENT).stage(1, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    states_.stage(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT).stage(1, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Disabling stage 2 ends the cascade, so states left there by earlier drawing cannot alter the
    // result.
    states_.stage(2, D3DTSS_COLOROP, D3DTOP_DISABLE).stage(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

} // namespace velmora::graphic
