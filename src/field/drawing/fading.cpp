/*
 * Fades a material out while it meets the ray from the camera's target toward the eye, and brings
 * it back once it no longer does. The update moves the opacity, writes it into the vertices' alpha
 * and chooses the blend group. The draw reads the stored opacity to choose between plain drawing
 * and two passes, so it shows the state of the last update.
 */
#include "field/drawing/fading.h"

#include "device/d3d/guards.h"
#include "device/model/mesh.h"
#include "field/drawing/material_drawing.h"
#include "field/drawing/pass_states.h"
#include "field/map/field_state.h"

#include <algorithm>
#include <utility>

namespace {

// In opacity a second, so a frame of 0.05 seconds moves the fade by 0.1.
constexpr double fade_per_second = 2;

// The ray is taken into model space, so the mesh is tested as it is stored. A world matrix without
// an inverse counts as not hiding.
bool hides_target(const ModelSubset& subset) {
    const auto to_model = inverse(subset.container.WorldMatrix(subset.frame));
    if (!to_model) {
        return false;
    }
    const view_state_t& camera = D3D_App().kept;
    const math::vec3_t target = transform_coord(field_state().fade_target.value_or(camera.look_at), *to_model);
    const math::vec3_t to_eye = transform_coord(camera.eye, *to_model) - target;
    // The box comes first, so the triangles are gone through only when the ray meets it.
    return ray_meets_box(target, to_eye, field_extension(subset.record).trans_box) &&
           xfile::intersect_subset(subset.container.mesh(), subset.record.index, target, to_eye);
}

void set_vertex_alpha(const ModelSubset& subset, float opacity) {
    // The clamp keeps an opacity outside 0 to 1 within the alpha byte.
    const std::int32_t alpha = std::clamp(math::to_int(opacity * 255), 0, 255);
    xfile::mesh_t& mesh = subset.container.edit_source();
    for (const std::uint32_t index : subset.record.vertices) {
        mesh.vertices[index].color = gfx::with_alpha(mesh.vertices[index].color, alpha);
    }
}

/// With the depth laid down first, only the nearest faces are blended.
void draw_faded_solid(const ModelSubset& subset) {
    // While blending is on, these factors keep the target's colour as it is, so this draw leaves
    // only depth.
    set_blend_factors(D3DBLEND_ZERO, D3DBLEND_ONE);
    switch_states(true, {D3DRS_ZWRITEENABLE});
    switch_states(false, {D3DRS_ALPHATESTENABLE});
    // The field shader places vertices exactly as the device does, so this depth serves either.
    subset.container.DrawMaterial(subset.record.index);

    set_alpha_blend_factors();
    switch_states(false, {D3DRS_ZWRITEENABLE});
    FieldDrawSubset(subset);
}

/// The more opaque texels write depth; the rest follow without.
void draw_faded_cut_out(const ModelSubset& subset) {
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_ALPHATESTENABLE, true);
    set_cull_mode(D3DCULL_NONE);
    switch_states(true, {D3DRS_ZWRITEENABLE});
    FieldDrawSubset(subset);

    // The reversed comparison takes what the first draw refused. With the reference of 96 set for
    // the field, an alpha of 96 belongs to the first draw and 95 to this one.
    states.render(D3DRS_ALPHAFUNC, D3DCMP_LESS);
    switch_states(false, {D3DRS_ZWRITEENABLE});
    FieldDrawSubset(subset);
}

} // namespace

void TransUpdate(const ModelSubset& subset, double seconds) {
    SFieldMaterialExtend& settings = field_extension(subset.record);
    const auto change = static_cast<float>(fade_per_second * seconds);
    // In 0.1 seconds a hiding material goes from 0.5 to 0.3, or stops at trans_value2 if that is
    // higher. A returning one stops at 1.
    const float fade = hides_target(subset) ? std::max(settings.trans_fade - change, settings.trans_value2)
                                            : std::min(settings.trans_fade + change, 1.0f);
    subset.record.layer = static_cast<int>(fade < 1 ? material_blend_t::alpha : settings.blend);
    // The exchange stores the new fade and yields the old, so the mesh is edited only when the
    // fade has moved.
    if (std::exchange(settings.trans_fade, fade) != fade) {
        set_vertex_alpha(subset, fade * settings.trans_alpha);
    }
}

void TransDrawSubset(const ModelSubset& subset) {
    const SFieldMaterialExtend& settings = field_extension(subset.record);
    // Shadow passes take the plain draw even in the middle of a fade.
    if ((field_state().pass & (field_pass::shadow_caster | field_pass::shadow_receiver)) || settings.trans_fade >= 1) {
        return FieldDrawSubset(subset);
    }
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_CULLMODE);
    settings.blend == material_blend_t::copy ? draw_faded_solid(subset) : draw_faded_cut_out(subset);
}
