/*
 * Draws one subset of a model in whichever pass field_state() names. FieldDrawSubset first drops
 * materials that do not belong in the pass, then puts the material's states, scrolling and
 * camera-following turn on the device, and last chooses between shadow caster, shadow receiver and
 * colour drawing. Colour drawing goes through the field shader where it can and through the fixed
 * texture stages otherwise. The helpers share the Direct3D device, field_resources() and each
 * material's extension data, in which a loaded normal map is kept between draws.
 */
#include "field/drawing/material_drawing.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/model/model.h"
#include "field/directives/material_states.h"
#include "field/drawing/field_resources.h"
#include "field/map/field_state.h"
#include "field/map/material_setup.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace {

namespace flag = material_flag;
using velmora::graphic::saved_states_t;

constexpr std::uint32_t water_passes = field_pass::reflection | field_pass::under_water;
constexpr std::uint32_t traced = flag::trace_pitch | flag::trace_yaw | flag::trace_roll;
/// For each unit of "@zbias": one step of the coarsest depth buffer, toward the eye.
constexpr float depth_bias_step = -1.0f / 65535;

bool shows_in_pass(std::uint32_t flags, std::uint32_t pass) {
    if ((pass & water_passes) && (flags & (flag::reflect | flag::under_water))) {
        return false;
    }
    // The flag to test depends on the pass: no_reflect_caster hides a material in the reflection,
    // while reflect_caster hides it everywhere else, so such a material shows only in the
    // reflection.
    if (flags & (pass & field_pass::reflection ? flag::no_reflect_caster : flag::reflect_caster)) {
        return false;
    }
    return (!(pass & field_pass::shadow_caster) || (flags & flag::caster)) &&
           (!(pass & field_pass::shadow_receiver) || (flags & flag::receiver));
}

const D3DTexture* current_texture(const D3DMeshMaterial& material, const SFieldMaterialExtend& settings,
                                  double seconds) {
    const std::size_t count = settings.anime_textures.size();
    if (count == 0) {
        return material.texture.get();
    }
    // anime_value is the length of a whole cycle, not of one frame. With 4 textures, a value of 2
    // and 2.5 seconds, 4 * 2.5 / 2 gives frame 5, and 5 % 4 picks texture 1. The unsigned
    // remainder keeps the index below count even for a negative frame.
    const std::int64_t frame = math::to_int64(static_cast<double>(count) * seconds / settings.anime_value);
    return settings.anime_textures[static_cast<std::uint64_t>(frame) % count].get();
}

/// Turns the normals to the light, so that the material is fully lit whichever way it stands.
void face_the_light(const ModelSubset& subset) {
    if (!D3D_Device().light_enabled(0)) {
        return;
    }
    const math::vec3_t to_light = -D3D_Device().light(0)->direction;
    // hook_vector remembers the direction last written into the vertices, so the normals are
    // rewritten only after the light has turned.
    if (to_light != subset.record.hook_vector) {
        SetVertexNormals(subset.container, subset.record.vertices, to_light);
        subset.record.hook_vector = to_light;
    }
}

void scroll_textures(saved_states_t& states, const SFieldMaterialExtend& settings, double seconds) {
    const double period = settings.scroll_value3;
    // Without a period the scroll runs on with the clock. With one, it swings between 1 and -1: a
    // period of 4 at 5 seconds gives cos(2 * pi * 1 / 4) = 0, the middle of the swing.
    const double time = period == 0 ? seconds : std::cos(2 * double{math::pi} * std::fmod(seconds, period) / period);
    for (unsigned stage = 0; stage < static_cast<unsigned>(settings.scroll_mode); ++stage) {
        D3D_Device().set_transform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage),
                                   MakeScrollMatrix(stage != 0, {settings.scroll_value1, settings.scroll_value2},
                                                    !settings.anime_textures.empty(), time));
        // Makes the stage apply its matrix to two coordinates. It is set through the caller's
        // states, so it still holds when the faces are drawn after this function returns.
        states.stage(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    }
}

/// The turn that makes a material follow the camera.
math::matrix_t trace_rotation(std::uint32_t flags) {
    const view_state_t& camera = D3D_App().kept;
    const math::vec3_t look = normalize(camera.look_at - camera.eye);
    const math::vec3_t right = cross(camera.up, look);
    math::matrix_t rotation;
    if (flags & flag::trace_yaw) {
        rotation = math::matrix_t::rotation_y(std::atan2(look.x, look.z));
    }
    // Looking straight along the up vector leaves no right axis to turn about, so the pitch is
    // skipped. A view straight down gives asin(1) - pi / 2 = 0 and a level one -pi / 2, so a
    // material modelled lying flat is tipped up as the view levels out. The clamp keeps a rounding
    // error in look.y from making asin return NaN.
    if ((flags & flag::trace_pitch) && right != math::vec3_t{}) {
        rotation *= math::matrix_t::rotation_axis(right, std::asin(std::clamp(-look.y, -1.0f, 1.0f)) - math::pi / 2);
    }
    return rotation;
}

/// Loads the normal map when it is first needed, and lets it go when it no longer is.
const D3DTexture* normal_map_in_use(const ModelSubset& subset) {
    SFieldMaterialExtend& extension = field_extension(subset.record);
    if (!settings::graphics().bump_enable || !(subset.record.mask & flag::normal_map) ||
        !field_resources().field_shader) {
        extension.normal_texture = nullptr;
    } else if (!extension.normal_texture) {
        const texture_load_scope_t reduced(field_texture_settings());
        extension.normal_texture = D3D_LoadTexture(material_file_path(subset, extension.normal_map)).object;
        // Clearing the flag after a failed load keeps later draws from trying the file again each
        // time.
        if (!extension.normal_texture) {
            subset.record.mask &= ~flag::normal_map;
        }
    }
    return extension.normal_texture.get();
}

field_shading_t bumpy_shading(const ModelMaterial& record, const D3DTexture* texture, const D3DTexture* normal_map) {
    using enum field_technique_t;
    const SFieldMaterialExtend& settings = field_extension(record);
    const field_resources_t& kept = field_resources();
    field_shading_t shading{.decal = texture,
                            .normal = normal_map,
                            .reflect = record.mask & flag::reflect ? kept.reflect_target.get() : nullptr,
                            .cube = settings.texture.get(),
                            .under = settings.water_value2 != 0 ? kept.under_target.get() : nullptr,
                            .water_wave = settings.water_value1,
                            .under_wave = settings.water_value2,
                            .height_scale = settings.normal_value};
    // A reflect material counts as mirroring only while the reflection target exists; a cube_map
    // flag counts by itself.
    const bool mirrors = shading.reflect || (record.mask & flag::cube_map);
    if (record.mask & flag::water) {
        // Water without an under-water picture, as when water_value2 is 0, gets WaterMap whether
        // it mirrors or not. For other materials mirroring goes before parallax, and parallax
        // needs a height scale other than 0.
        shading.technique = !shading.under ? WaterMap : mirrors ? WaterUnderMap : UnderMap;
    } else {
        shading.technique = mirrors ? ReflectMap : settings.normal_value != 0 ? ParallaxMap : NormalMap;
    }
    return shading;
}

void draw_faces(const ModelSubset& subset) {
    DrawSubsetWithStates(subset.container, subset.record, field_state().pass & field_pass::reflection,
                         subset.model.mirrored);
}

// The field shader must exist here; draw_colors checks that before it calls.
void draw_shaded(const ModelSubset& subset, const field_shading_t& shading) {
    FieldShader& shader = *field_resources().field_shader;
    shader.Begin(shading);
    draw_faces(subset);
    shader.End();
}

void draw_with_stages(const ModelSubset& subset, const D3DTexture* texture, const D3DTexture* second_layer) {
    // A real second layer takes precedence. Otherwise a scroll_mode of 2 or more lays the same
    // texture over itself, each stage moved by its own matrix from scroll_textures.
    const bool two_waves = !second_layer && field_extension(subset.record).scroll_mode >= 2;
    saved_states_t states;
    D3D_SetTexture(0, texture);
    if (second_layer || two_waves) {
        D3D_SetTexture(1, two_waves ? texture : second_layer);
        states.sampler(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP).sampler(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        // The second wave reuses the first coordinate set, while a separate layer has its own.
        states.stage(1, D3DTSS_COLOROP, D3DTOP_MODULATE).stage(1, D3DTSS_TEXCOORDINDEX, two_waves ? 0 : 1);
        states.stage(1, D3DTSS_ALPHAOP, two_waves ? D3DTOP_MODULATE2X : D3DTOP_MODULATE);
    }
    // With both stages doubling, an alpha of one half is neutral: 1 * 0.5 * 2 stays 1 after either
    // wave.
    if (two_waves) {
        states.stage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
    }
    draw_faces(subset);
    // The saved states do not cover textures, so the second one is unbound by hand.
    D3D_SetTexture(1, nullptr);
}

void draw_colors(const ModelSubset& subset, const D3DMeshMaterial& material, const D3DTexture* texture) {
    // Asked for in every colour pass, even one that will not use the shader, so that the map is
    // also released when the setting is turned off.
    const D3DTexture* const normal_map = normal_map_in_use(subset);
    const D3DTexture* const second_layer = subset.record.mask & flag::multi ? material.override_texture.get() : nullptr;
    const bool shaded = texture && field_resources().field_shader && !(field_state().pass & water_passes);
    // A normal map wins over a second layer, which bumpy_shading is not given. A second layer
    // without a normal map needs the texture stages.
    if (shaded && normal_map) {
        draw_shaded(subset, bumpy_shading(subset.record, texture, normal_map));
    } else if (shaded && !second_layer) {
        const bool two_waves = field_extension(subset.record).scroll_mode >= 2;
        draw_shaded(subset, {two_waves ? field_technique_t::DefaultMap2 : field_technique_t::DefaultMap, texture});
    } else {
        draw_with_stages(subset, texture, second_layer);
    }
}

} // namespace

void FieldDrawSubset(const ModelSubset& subset) {
    const std::uint32_t flags = subset.record.mask;
    const std::uint32_t pass = field_state().pass;
    if (!shows_in_pass(flags, pass)) {
        return;
    }
    const SFieldMaterialExtend& settings = field_extension(subset.record);
    const D3DMeshMaterial& material = subset.container.materials()[subset.record.index];
    const D3DTexture* const texture = current_texture(material, settings, subset.model.time());

    saved_states_t states;
    if (flags & flag::fog_disable) {
        states.render(D3DRS_FOGENABLE, false);
    }
    if (flags & flag::light_disable) {
        states.render(D3DRS_LIGHTING, false);
    }
    if ((flags & flag::normal_light) && texture) {
        face_the_light(subset);
    }
    D3D_Device().set_material(material.colors);
    if (settings.zbias != 0) {
        // The bias is a float handed over as a render state: a zbias of 2 becomes -2 / 65535,
        // about -0.00003, which draws the material in front of a surface at the same depth.
        states.render_float(D3DRS_DEPTHBIAS, settings.zbias * depth_bias_step);
    }
    scroll_textures(states, settings, subset.model.time());
    const math::matrix_t world = D3D_Device().transform(D3DTS_WORLD);
    if (flags & traced) {
        // With row vectors the left matrix acts first, so the material turns about its own origin
        // before the model's world matrix places it.
        D3D_SetTransform(D3DTS_WORLD, trace_rotation(flags) * world);
    }

    // The shadow bits are set by the pass only while it holds an aimed shadow map, so shadow_map
    // is not checked for null here.
    if (pass & field_pass::shadow_caster) {
        field_resources().shadow_map->SetCaster(texture);
        draw_faces(subset);
    } else if (pass & field_pass::shadow_receiver) {
        field_resources().shadow_map->SetReceiver(texture, settings.trans_fade);
        draw_faces(subset);
    } else {
        draw_colors(subset, material, texture);
    }
    D3D_SetTransform(D3DTS_WORLD, world);
}

// No pass filter, texture or material state is applied; the caller's device states alone decide
// what the shape leaves behind.
void ClipDrawSubset(const ModelSubset& subset) {
    subset.container.DrawSubset(subset.record.index);
}
