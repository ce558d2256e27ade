/*
 * Keeps the state of a Direct3D 9 style device as plain values, so that setting one touches no
 * graphics API. The constructor fills the arrays from tables of defaults, and what no table names
 * stays zero. Setters check their indices, then go through change(), which writes and raises
 * changed_ only when the value differs. A derived class collects that flag with take_changed(), so
 * repeating a setting costs a comparison and no more.
 */
#include "platform/graphics/device_state.h"

#include <algorithm>
#include <bit>

namespace gfx {
namespace {

// Render states are 32-bit words, so a float is kept as its bits: 1.0f is 0x3f800000.
constexpr std::uint32_t float_one = std::bit_cast<std::uint32_t>(1.0f);

// The constructor uses these keys as indices into render_ without a check, so none may exceed
// D3DRS_BLENDOPALPHA, the array's last index.
constexpr std::pair<D3DRENDERSTATETYPE, std::uint32_t> render_defaults[] = {
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, true},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_FOGEND, float_one},
    {D3DRS_FOGDENSITY, float_one},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILMASK, 0xffffffff},
    {D3DRS_STENCILWRITEMASK, 0xffffffff},
    {D3DRS_TEXTUREFACTOR, 0xffffffff},
    {D3DRS_LIGHTING, true},
    {D3DRS_COLORVERTEX, true},
    {D3DRS_COLORWRITEENABLE, 0xf},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

// Holds only what all stages share; the constructor adds the coordinate index and stage 0's
// operations.
constexpr std::pair<D3DTEXTURESTAGESTATETYPE, std::uint32_t> stage_defaults[] = {
    {D3DTSS_COLOROP, D3DTOP_DISABLE},  {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_CURRENT},
    {D3DTSS_ALPHAOP, D3DTOP_DISABLE},  {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_RESULTARG, D3DTA_CURRENT},
};

// D3DSAMP_MIPFILTER is left at zero, which is D3DTEXF_NONE.
constexpr std::pair<D3DSAMPLERSTATETYPE, std::uint32_t> sampler_defaults[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},   {D3DSAMP_MINFILTER, D3DTEXF_POINT},   {D3DSAMP_MAXANISOTROPY, 1},
};

// The position here is the slot in transforms_, since the enum's values are sparse (view is 2,
// world 256). The list needs as many entries as transforms_ has: an unknown state gives the list's
// length, 6, and the callers reject it only if that lies outside the array.
constexpr D3DTRANSFORMSTATETYPE transform_order[] = {D3DTS_WORLD,    D3DTS_VIEW,     D3DTS_PROJECTION,
                                                     D3DTS_TEXTURE0, D3DTS_TEXTURE1, D3DTS_TEXTURE2};

/// Past the last one for an unknown transform.
std::size_t transform_slot(D3DTRANSFORMSTATETYPE state) {
    return std::ranges::find(transform_order, state) - std::begin(transform_order);
}

} // namespace

device_state_t::device_state_t() {
    for (const auto& [state, value] : render_defaults) {
        render_[state] = value;
    }
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        for (const auto& [state, value] : stage_defaults) {
            stages_[stage].states[state] = value;
        }
        for (const auto& [state, value] : sampler_defaults) {
            stages_[stage].sampler[state] = value;
        }
        stages_[stage].states[D3DTSS_TEXCOORDINDEX] = stage;
    }
    // Must follow the loop, which has just disabled every stage. Stage 0 then multiplies its
    // texture with the current colour and takes its alpha from the texture alone.
    stages_[0].states[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stages_[0].states[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
}

void device_state_t::set_render_state(D3DRENDERSTATETYPE state, std::uint32_t value) {
    if (state < render_.size()) {
        change(render_[state], value);
    }
}

float device_state_t::render_state_float(D3DRENDERSTATETYPE state) const {
    return std::bit_cast<float>(render_state(state));
}

void device_state_t::set_render_state_float(D3DRENDERSTATETYPE state, float value) {
    // The comparison in change() sees bits, not numbers: 0.0f and -0.0f count as different.
    set_render_state(state, std::bit_cast<std::uint32_t>(value));
}

std::uint32_t device_state_t::texture_stage_state(unsigned stage, D3DTEXTURESTAGESTATETYPE state) const {
    // The stage is tested first, because the second test already indexes stages_.
    return stage < stage_count && state < stages_[stage].states.size() ? stages_[stage].states[state] : 0;
}

void device_state_t::set_texture_stage_state(unsigned stage, D3DTEXTURESTAGESTATETYPE state, std::uint32_t value) {
    if (stage < stage_count && state < stages_[stage].states.size()) {
        change(stages_[stage].states[state], value);
    }
}

std::uint32_t device_state_t::sampler_state(unsigned stage, D3DSAMPLERSTATETYPE state) const {
    return stage < stage_count && state < stages_[stage].sampler.size() ? stages_[stage].sampler[state] : 0;
}

void device_state_t::set_sampler_state(unsigned stage, D3DSAMPLERSTATETYPE state, std::uint32_t value) {
    if (stage < stage_count && state < stages_[stage].sampler.size()) {
        change(stages_[stage].sampler[state], value);
    }
}

const std::shared_ptr<texture_t>& device_state_t::texture(unsigned stage) const {
    // The result is a reference, so a bad stage needs a null pointer that outlives the call.
    static const std::shared_ptr<texture_t> none;
    return stage < stage_count ? stages_[stage].texture : none;
}

void device_state_t::set_texture(unsigned stage, const std::shared_ptr<texture_t>& texture) {
    if (stage < stage_count) {
        // Compares pointers: new contents in the same texture do not raise the flag.
        change(stages_[stage].texture, texture);
    }
}

const math::matrix_t& device_state_t::transform(D3DTRANSFORMSTATETYPE state) const {
    static constexpr math::matrix_t none{{{0}}};
    const std::size_t slot = transform_slot(state);
    return slot < transforms_.size() ? transforms_[slot] : none;
}

void device_state_t::set_transform(D3DTRANSFORMSTATETYPE state, const math::matrix_t& matrix) {
    if (const std::size_t slot = transform_slot(state); slot < transforms_.size()) {
        change(transforms_[slot], matrix);
    }
}

std::optional<light_t> device_state_t::light(unsigned index) const {
    return index < light_count ? lights_[index] : std::nullopt;
}

void device_state_t::set_light(unsigned index, const light_t& light) {
    if (index < light_count) {
        // Wrapped because change() deduces one type from both arguments, and the slot is an
        // optional.
        change(lights_[index], std::optional(light));
    }
}

void device_state_t::enable_light(unsigned index, bool enabled) {
    if (index >= light_count) {
        return;
    }
    // Runs when switching off too, so light() has a value after either switch. A light that was
    // set before keeps its values.
    if (!lights_[index]) {
        set_light(index, {.type = D3DLIGHT_DIRECTIONAL, .diffuse = {1, 1, 1, 0}, .direction = {0, 0, 1}});
    }
    change(lights_enabled_[index], enabled);
}

void device_state_t::set_fvf(std::uint32_t fvf) {
    change(fvf_, fvf);
    // An empty declaration marks the FVF as the source, so vertex_declaration() derives its result
    // from it again.
    change(declaration_, {});
}

vertex_declaration_t device_state_t::vertex_declaration() const {
    return declaration_.empty() ? declaration_from_fvf(fvf_) : declaration_;
}

void device_state_t::set_vertex_declaration(std::span<const vertex_element_t> declaration) {
    if (!declaration_.empty() && std::ranges::equal(declaration, declaration_)) {
        return;
    }
    fvf_ = fvf_from_declaration(declaration);
    declaration_.assign(declaration.begin(), declaration.end());
    // Raised by hand, as the assignment above does not go through change().
    changed_ = true;
}

void device_state_t::restore(const device_state_t& saved) {
    *this = saved;
    // Must come after the copy, which also brings the saved flag; that may be false although the
    // state has just been replaced.
    changed_ = true;
}

} // namespace gfx
