/*
 * Draws one frame of a field. The kept resources are brought up to date first, and a target that
 * is null afterwards means that its stage is skipped. Then come the reflection and the view under
 * water, each in its own texture, then the background and the main pass, and last the glare and
 * the finishing hook. The pass number in the shared field state tells DrawFieldPass which picture
 * it is making. The caller's render target is put back at the end.
 */
#include "field/map/field_map.h"

#include "device/d3d/app.h"
#include "device/d3d/quality.h"
#include "field/directives/field_extend.h"
#include "field/drawing/background.h"
#include "field/drawing/field_resources.h"
#include "field/drawing/glare.h"
#include "field/drawing/material_pass.h"
#include "field/drawing/reflection.h"
#include "field/map/field_state.h"

namespace {

constexpr std::uint32_t cut_out_alpha = 96;
constexpr std::uint32_t clear_all = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;

// Alpha testing starts off, but its function and reference are ready for a material that switches
// it on.
void set_common_states(gfx::device_t& device) {
    device.set_sampler_state(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device.set_sampler_state(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device.set_render_state(D3DRS_ALPHABLENDENABLE, false);
    device.set_render_state(D3DRS_ALPHATESTENABLE, false);
    device.set_render_state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device.set_render_state(D3DRS_ALPHAREF, cut_out_alpha);
    device.set_render_state(D3DRS_ZENABLE, true);
    for (const unsigned stage : {0u, 1u}) {
        // Stage 0 multiplies the texture by the current colour, which at the first stage is the
        // diffuse colour. Disabling stage 1 ends the chain.
        const D3DTEXTUREOP operation = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        device.set_texture_stage_state(stage, D3DTSS_COLOROP, operation);
        device.set_texture_stage_state(stage, D3DTSS_ALPHAOP, operation);
        device.set_texture_stage_state(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device.set_texture_stage_state(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device.set_texture_stage_state(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device.set_texture_stage_state(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
}

void draw_pass(std::uint32_t pass, CFieldMap* map) {
    field_state().pass = pass;
    DrawFieldPass(map);
    // Put back to main, so that code running between passes does not take itself for part of a
    // special one.
    field_state().pass = field_pass::main;
}

void draw_reflection(const field_resources_t& kept, const SFieldExtend& settings, CFieldMap* map) {
    D3D_SetRenderTarget(kept.reflect_target.get());
    D3D_Device().clear(clear_all, empty_space_color(settings));
    // Lives to the end of the function, so the sky and the pass are both drawn under it.
    const mirrored_view_t mirrored(field_state().water);
    if (kept.sky_texture) {
        draw_sky(*kept.sky_texture, settings, field_state().water, map && map->model() ? map->model()->time() : 0);
    }
    // Comes after the sky, so this limit applies to the pass alone.
    mirrored.keep_above_water();
    draw_pass(field_pass::reflection, map);
}

void draw_under_water(const field_resources_t& kept, CFieldMap* map) {
    D3D_SetRenderTarget(kept.under_target.get());
    D3D_Device().clear(clear_all, 0xffffffff);
    draw_pass(field_pass::under_water, map);
}

void draw_into(const D3DTexture* target, const math::rect_t& area) {
    // Direct3D resets the viewport to the whole target when a target is set, so the area must
    // follow it.
    D3D_SetRenderTarget(target);
    D3D_SetViewport({area.left, area.top, area.width(), area.height()});
}

} // namespace

void CFieldMap::Draw(const D3DTexture* target, const SFieldExtend& settings, std::optional<math::rect_t> area,
                     CFieldMap* map) {
    // First() may still give no map, which is why the reflection checks for null.
    map = map ? map : First();
    UpdateFieldTargets(settings, map);
    const field_resources_t& kept = field_resources();
    gfx::device_t& device = D3D_Device();
    // Taken before the off-screen stages, which change the render target.
    const gfx::surface_t saved_target = device.render_target();
    const math::rect_t view =
        area.value_or(math::rect_t::at({}, target ? target->image_size() : device.back_buffer().size()));

    set_common_states(device);
    if (kept.reflect_target) {
        draw_reflection(kept, settings, map);
    }
    if (kept.under_target) {
        draw_under_water(kept, map);
    }

    // Without the sharp overlay, the glare needs the scene only where it lies in the target: drawing it apart would
    // cost the glare a second reading of every pixel.
    const bool glare_over_scene = kept.scene_target && glare_draws_over_scene(settings);
    // Only glare with the sharp overlay needs the scene in a texture of its own. Without glare, or
    // with glare laid over the scene, the view goes straight into the target.
    draw_into(kept.scene_target && !glare_over_scene ? kept.scene_target.get() : target, view);
    draw_background(kept.background_texture.get(), settings, view);
    draw_pass(field_pass::main, map);

    // With null the glare is drawn copy by copy, which needs no pixel shader.
    gfx::effect_t* const glare_effect = PixelShaderAvailable() ? kept.glare_effect.get() : nullptr;
    if (glare_over_scene) {
        draw_into(target, view);
        set_glare_states();
        draw_glare_over_scene(*kept.glare_target, settings, view, glare_effect, kept.glare_sum_target.get());
    } else if (kept.scene_target) {
        // Set before the scene is shrunk, so that the small copy replaces the old contents instead
        // of blending with them.
        set_glare_states();
        D3D_SetRenderTarget(kept.glare_target.get());
        kept.scene_target->DrawRect(kept.glare_target->surface().bounds(), view);
        draw_into(target, view);
        draw_glare(*kept.scene_target, *kept.glare_target, settings, view, glare_effect, kept.glare_sum_target.get());
    }
    call_draw_hook(field_phase::finished, nullptr);
    device.set_render_target(saved_target);
    // Putting the target back has reset the device's viewport, so the kept one is read anew.
    D3D_App().kept.viewport = device.viewport();
}
