/*
 * Handles the device's blend states as whole values and recognises the presets among them.
 * preset() picks a table entry by id and apply() writes its fields to the device, while current()
 * and capture() read the states back and search the table for an equal entry. The extended kind
 * adds separate alpha blending, the texture factor and texture stages 1 and 2. Reading and writing
 * need a device, since D3D_Device() throws without one.
 */
#include "device/d3d/blend.h"

#include "device/d3d/app.h"

#include <array>

namespace velmora::graphic {
namespace {

// An entry's position must equal its id, because both the lookup and the search index by id.
// Subtractive takes the source from the target: 200 in the target and 100 at alpha 0.5 give 200 -
// 50 = 150.
constexpr std::array<raw_blend_t, raw_blend_t::preset_count> blend_presets{{
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, raw_blend_t::standard},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, raw_blend_t::alpha},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, raw_blend_t::additive},
    {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD, raw_blend_t::darken_by_source},
    {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, D3DBLENDOP_ADD, raw_blend_t::darken_by_destination},
    {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, raw_blend_t::multiply},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, raw_blend_t::subtractive},
}};

using equation_t = raw_blend_ex_t::equation_t;
using second_stage_t = raw_blend_ex_t::second_stage_t;

// Source times alpha plus target times the rest: 200 over 100 at alpha 0.25 gives 50 + 75 = 125.
constexpr equation_t over{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
constexpr equation_t replace{D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO};
// A disabled colour operation ends Direct3D's chain of stages here. The arguments then have no
// effect on drawing, but they are still written and compared.
constexpr second_stage_t unused_stage{D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE,
                                      D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE};
// Multiplying by white changes nothing, which is what a transparent texel must do.
constexpr second_stage_t whiten_transparent{D3DTA_CURRENT, D3DTOP_BLENDCURRENTALPHA, D3DTA_CURRENT,
                                            D3DTA_TFACTOR, D3DTOP_SELECTARG1,        D3DTA_CURRENT};

constexpr raw_blend_ex_t extended(int id, equation_t color, equation_t alpha = replace,
                                  second_stage_t stage1 = unused_stage) {
    // An alpha equation equal to replace stands for none: separate alpha is off, and Direct3D
    // blends alpha by the colour equation. The factor is opaque white, which whiten_transparent
    // mixes in: colour 0.4 at alpha 0.25 becomes 0.1 + 0.75 = 0.85, and at alpha 0 pure white.
    return {alpha != replace, color, alpha, 0xffffffff, stage1, D3DTOP_DISABLE, D3DTOP_DISABLE, id};
}

// Ordered by this type's own ids, which leave out darken_by_source. The alpha equation of
// subtractive leaves an opaque target opaque: 1 * 1 - 0 = 1.
constexpr std::array<raw_blend_ex_t, raw_blend_ex_t::preset_count> extended_presets{
    extended(raw_blend_ex_t::standard, over),
    extended(raw_blend_ex_t::alpha, over),
    extended(raw_blend_ex_t::additive, {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE}),
    extended(raw_blend_ex_t::subtractive, {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
             {D3DBLENDOP_REVSUBTRACT, D3DBLEND_ZERO, D3DBLEND_DESTALPHA}),
    extended(raw_blend_ex_t::darken_by_destination, {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR}),
    extended(raw_blend_ex_t::multiply, {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
             {D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE}, whiten_transparent),
};

/// Pairs each field with the device state that it stands for.
template <class Blend, class Render, class Stage>
void for_each_state(Blend& blend, Render render, Stage stage) {
    // capture() and apply() share this list, so what is read is just what is written. A field that
    // is missing here would take part in neither. Blend is const for apply() and writable for
    // capture().
    render(D3DRS_SEPARATEALPHABLENDENABLE, blend.separate_alpha);
    render(D3DRS_BLENDOP, blend.color_equation.operation);
    render(D3DRS_SRCBLEND, blend.color_equation.source);
    render(D3DRS_DESTBLEND, blend.color_equation.destination);
    render(D3DRS_BLENDOPALPHA, blend.alpha_equation.operation);
    render(D3DRS_SRCBLENDALPHA, blend.alpha_equation.source);
    render(D3DRS_DESTBLENDALPHA, blend.alpha_equation.destination);
    render(D3DRS_TEXTUREFACTOR, blend.texture_factor);
    stage(1, D3DTSS_RESULTARG, blend.stage1.result);
    stage(1, D3DTSS_COLOROP, blend.stage1.color_operation);
    stage(1, D3DTSS_COLORARG1, blend.stage1.color_argument1);
    stage(1, D3DTSS_COLORARG2, blend.stage1.color_argument2);
    stage(1, D3DTSS_ALPHAOP, blend.stage1.alpha_operation);
    // There is no second alpha argument, as the alpha operations in the presets, select the first
    // or disable, do not use one.
    stage(1, D3DTSS_ALPHAARG1, blend.stage1.alpha_argument1);
    // Stage 2 is disabled in every preset, so that nothing left there by other drawing follows
    // stage 1.
    stage(2, D3DTSS_COLOROP, blend.stage2_color_operation);
    stage(2, D3DTSS_ALPHAOP, blend.stage2_alpha_operation);
}

template <class Blend, std::size_t Count>
const Blend& preset_or_alpha(const std::array<Blend, Count>& presets, int id) {
    // Any id outside the table, such as -1, gives the alpha preset.
    return presets[id >= 0 && id < Blend::preset_count ? id : Blend::alpha];
}

template <class Blend, std::size_t Count>
Blend identified(Blend blend, const std::array<Blend, Count>& presets) {
    // Standard has the same states as alpha and is reported as alpha, because the search starts
    // there. Counting in blend.id itself gives the value the candidate's id before each
    // comparison.
    for (blend.id = Blend::alpha; blend.id < Blend::preset_count; ++blend.id) {
        if (blend == presets[blend.id]) {
            return blend;
        }
    }
    // After a full search the id equals preset_count, which is no valid index, so it is replaced.
    blend.id = no_preset;
    return blend;
}

} // namespace

const raw_blend_t& raw_blend_t::preset(int id) {
    return preset_or_alpha(blend_presets, id);
}

raw_blend_t raw_blend_t::current() {
    const gfx::device_t& device = D3D_Device();
    const raw_blend_t blend{device.render_state(D3DRS_SRCBLEND), device.render_state(D3DRS_DESTBLEND),
                            device.render_state(D3DRS_BLENDOP)};
    return identified(blend, blend_presets);
}

void raw_blend_t::apply() const {
    // Writes three states only. Separate alpha, the texture factor and the stages stay as an
    // extended blend may have set them.
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_SRCBLEND, source);
    device.set_render_state(D3DRS_DESTBLEND, destination);
    device.set_render_state(D3DRS_BLENDOP, operation);
}

const raw_blend_ex_t& raw_blend_ex_t::preset(int id) {
    return preset_or_alpha(extended_presets, id);
}

raw_blend_ex_t raw_blend_ex_t::capture() {
    const gfx::device_t& device = D3D_Device();
    raw_blend_ex_t blend;
    for_each_state(
        blend, [&](auto state, auto& field) { field = device.render_state(state); },
        [&](unsigned stage, auto state, auto& field) { field = device.texture_stage_state(stage, state); });
    return identified(blend, extended_presets);
}

void raw_blend_ex_t::apply() const {
    gfx::device_t& device = D3D_Device();
    // The value parameter turns each field into the plain number that the device's states take.
    for_each_state(
        *this, [&](auto state, std::uint32_t value) { device.set_render_state(state, value); },
        [&](unsigned stage, auto state, std::uint32_t value) { device.set_texture_stage_state(stage, state, value); });
}

const raw_blend_ex_t& default_blend() {
    // Refers to the constant table, so the reference stays valid for the whole run.
    return raw_blend_ex_t::preset(raw_blend_ex_t::alpha);
}

} // namespace velmora::graphic
