/*
 * Creates, resizes and drops the textures, effects and shadow map of the field drawing to suit the
 * settings and the screen. Most stages have a feature bit that is cleared when their resource
 * cannot be had, which keeps them from being tried again every frame. The order of the updates
 * matters: the sky depends on the reflection's target, and the shader on the shadow map. All of it
 * is kept in one structure shared with the drawing code.
 */
#include "field/drawing/field_resources.h"

#include "device/d3d/app.h"
#include "field/directives/field_extend.h"
#include "field/drawing/glare.h"
#include "field/map/field_map.h"
#include "field/map/field_state.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/path.h"
#include "settings/settings.h"

#include <algorithm>
#include <bit>

namespace {

namespace flag = material_flag;

constexpr int smallest_base = 256;
/// Of the settings that are powers of two.
constexpr int largest_exponent = 12;

bool is_usable(std::uint32_t feature) {
    return (usable_field_flags(field_state().features) & feature) != 0;
}

void give_up(std::uint32_t feature) {
    field_state().features &= ~feature;
}

// The clamp keeps the shift in range: -1 and 0 give 1, 3 gives 8, and 40 gives 4096.
int power_of_two(int exponent) {
    return 1 << std::clamp(exponent, 0, largest_exponent);
}

/// A square target that is `times / parts` of the size that suits the screen.
math::extent_t target_size(int times, int parts) {
    const math::extent_t screen = D3D_Device().back_buffer().size();
    // The shorter side is rounded up to a power of two. A screen of 1920 by 1080 gives 2048, so
    // one quarter with a divisor of 2 makes a side of 256.
    const auto base = std::bit_ceil<unsigned>(std::max(smallest_base, std::min(screen.width, screen.height)));
    // Multiplying before dividing keeps the fraction from being rounded to zero, and the lower
    // bound keeps the side at 1 or more.
    const int side = std::max(times * static_cast<int>(base) / parts / field_texture_settings().divisor, 1);
    return {side, side};
}

void update_target(texture_ptr& target, bool wanted, std::uint32_t feature, math::extent_t size,
                   std::u16string_view name) {
    if (!wanted || !is_usable(feature)) {
        target = nullptr;
    } else if (!target || target->image_size() != size) {
        // The old target is let go before the new one is made, so that this pointer does not hold
        // both at once.
        target = nullptr;
        target = D3D_CreateTexture(size, D3DUSAGE_RENDERTARGET).object;
        target ? target->SetName(name) : give_up(feature);
    }
}

void update_picture(texture_ptr& picture, bool wanted, std::uint32_t feature, std::u16string_view name) {
    // An empty name means that no picture is asked for. It is no failure, so the feature keeps its
    // bit.
    if (!wanted || !is_usable(feature) || name.empty()) {
        picture = nullptr;
    } else if (!picture || !os::same_name(picture->path(), CreateFileName(FILE_KIND::map_mesh, name))) {
        picture = D3D_LoadTexture(CreateFileName(FILE_KIND::map_mesh, name)).object;
        if (!picture) {
            give_up(feature);
        }
    }
}

void update_water(field_resources_t& kept, const SFieldExtend& field) {
    const settings::graphics_t& options = settings::graphics();
    const bool wanted = options.bump_enable && options.reflect_level != 0;
    // Level 1 gives a scale of 1 and level 3 a scale of 4. The view under water has twice the
    // reflection's side, apart from the lower bound of 1.
    const int scale = power_of_two(std::max(options.reflect_level, 1) - 1);
    update_target(kept.reflect_target, wanted, flag::reflect, target_size(scale, 4), u"REFLECT");
    update_target(kept.under_target, wanted, flag::under_water, target_size(scale, 2), u"UNDER");
    // The sky is drawn only into the reflection, so it is wanted only when that target could be
    // made.
    update_picture(kept.sky_texture, kept.reflect_target != nullptr, field_feature::sky, field.sky);
}

void update_glare(field_resources_t& kept, const SFieldExtend& field) {
    // A zero glare_value5 must not get through, since the glare divides by it.
    const bool wanted = settings::graphics().glare_enable && field.glare_value4 != 0 && field.glare_value5 != 0;
    update_target(kept.scene_target, wanted, field_feature::glare, D3D_Device().back_buffer().size(), u"SCENE");
    update_target(kept.glare_target, wanted, field_feature::glare, target_size(1, 8), u"GLARE");
    // The two targets are of use only together. If the small one fails, the scene's is dropped as
    // well, and the view is drawn straight into its target.
    if (!kept.glare_target) {
        kept.scene_target = nullptr;
    }
    if (!kept.scene_target) {
        kept.glare_effect = nullptr;
    } else if (!kept.glare_effect) {
        kept.glare_effect = make_glare_effect();
    }
    // Without the sum's target the copies are added up at each pixel instead: slower, and the same picture.
    if (!kept.glare_target) {
        kept.glare_sum_target = nullptr;
    } else if (!kept.glare_sum_target || kept.glare_sum_target->image_size() != kept.glare_target->image_size()) {
        kept.glare_sum_target = nullptr;
        kept.glare_sum_target = D3D_CreateTexture(kept.glare_target->image_size(), D3DUSAGE_RENDERTARGET).object;
        if (kept.glare_sum_target) {
            kept.glare_sum_target->SetName(u"GLARE SUM");
        }
    }
}

void update_shadow_map(std::unique_ptr<FieldShadowMap>& shadows, const SFieldExtend& field, const CFieldMap* map) {
    const bool wanted =
        field.shadowmap_value1 != 0 && settings::graphics().shadow_enable && is_usable(field_feature::shadows);
    const math::extent_t size = target_size(1, 1);
    // A map of the wrong size is dropped here and made anew by the next block in the same call.
    if (!wanted || (shadows && shadows->size() != size)) {
        shadows = nullptr;
    }
    if (wanted && !shadows) {
        shadows = FieldShadowMap::Create(size, map && map->model() ? shadow_bounds(*map->model()) : math::box_t{});
        if (!shadows) {
            give_up(field_feature::shadows);
        }
    }
    if (shadows) {
        // Handed over on every update, so a change of these two needs no new map.
        shadows->darkness = field.shadowmap_value1;
        shadows->bias = field.shadowmap_value2;
    }
}

void update_field_shader(field_resources_t& kept) {
    // Shadows need the shader even without normal maps, so the shadow map must be settled before
    // this.
    const bool wanted = (settings::graphics().bump_enable && is_usable(flag::normal_map)) || kept.shadow_map;
    // The flag is needed besides the feature bit: a shadow map asks for the shader even when the
    // bit for normal maps is gone, and would have it loaded again every frame.
    if (!wanted || kept.field_shader_failed) {
        kept.field_shader = nullptr;
    } else if (!kept.field_shader) {
        kept.field_shader = FieldShader::Create();
        if (!kept.field_shader) {
            kept.field_shader_failed = true;
            give_up(flag::normal_map);
        }
    }
    if (kept.field_shader) {
        kept.field_shader->SetProjection(D3D_Device().transform(D3DTS_PROJECTION));
    }
}

} // namespace

field_resources_t& field_resources() {
    // Never destroyed, so that a map may outlive main().
    static auto& resources = *new field_resources_t;
    return resources;
}

texture_load_settings_t field_texture_settings() {
    return {texture_load_settings().mip_levels, power_of_two(settings::graphics().field_reduce)};
}

void UpdateFieldTargets(const SFieldExtend& settings, const CFieldMap* map) {
    // Stays in force to the end of the function, so that the sky and the background are loaded at
    // the reduced size.
    const texture_load_scope_t reduced(field_texture_settings());
    field_resources_t& kept = field_resources();
    update_water(kept, settings);
    update_glare(kept, settings);
    update_picture(kept.background_texture, true, field_feature::background, settings.bg_image);
    update_shadow_map(kept.shadow_map, settings, map);
    update_field_shader(kept);
}
