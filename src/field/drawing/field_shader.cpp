/*
 * Shades field materials with an effect that is given the fixed-function state of the device.
 * Begin copies the transforms, lights, material and fog, adds the material's own textures and
 * numbers, and opens the pass; the caller draws and then calls End. State changed on the device
 * after Begin does not reach these parameters until the next Begin. The projection is not among
 * what Begin copies, so SetProjection has to be called beforehand and after each change.
 */
#include "field/drawing/field_shader.h"

#include "device/d3d/effect.h"
#include "device/d3d/texture.h"
#include "field/drawing/pass_states.h"
#include "foundation/files/file_kinds.h"

#include <array>
#include <cmath>
#include <string_view>

namespace {

// Indexed by field_technique_t, so the names must stay in the order of its values: UnderMap is 6
// in both.
constexpr std::string_view technique_names[] = {"DefaultMap", "DefaultMap2", "NormalMap", "ParallaxMap",
                                                "ReflectMap", "WaterMap",    "UnderMap",  "WaterUnderMap"};

/// A light in model space, as the parameter "LightObj" holds it: 26 floats. As it starts, it gives no light.
struct effect_light_t {
    // Matches none of the three light types handled below, and a light that is switched off keeps
    // it.
    float type = 0x7fffffff;
    gfx::color_value_t diffuse;
    gfx::color_value_t specular;
    gfx::color_value_t ambient;
    math::vec3_t position;
    math::vec3_t direction;
    float range = 0;
    float falloff = 0;
    math::vec3_t attenuation{1, 0, 0};
    float theta = 0;
    float phi = 0;
};
// The structures are handed over as raw bytes, so there must be no padding: 1 for the type, 12 for
// the colours, 6 for position and direction, 2 for range and falloff, 3 for attenuation and 2 for
// the angles.
static_assert(sizeof(effect_light_t) == 26 * sizeof(float));

effect_light_t effect_light(const gfx::light_t& light, const math::matrix_t& to_model, bool lit) {
    // With lighting off, the diffuse colour stays white, whatever the light's own colour is.
    effect_light_t out{static_cast<float>(light.type), {1, 1, 1, 1}};
    if (lit) {
        out = {out.type, light.diffuse, light.specular, light.ambient};
    }
    const math::vec3_t position = transform(light.position, to_model).xyz();
    const math::vec3_t direction = transform_normal(normalize(light.direction), to_model);
    switch (light.type) {
    case D3DLIGHT_POINT:
        out.position = position;
        out.range = 1;
        out.attenuation = {light.attenuation0, light.attenuation1, light.attenuation2};
        break;
    case D3DLIGHT_SPOT:
        out.position = position;
        out.direction = direction;
        out.range = light.range;
        out.falloff = light.falloff;
        out.theta = light.theta;
        out.phi = light.phi;
        break;
    case D3DLIGHT_DIRECTIONAL:
        // A directional light has no cone, so the two angles carry the lighting switch instead:
        // lit gives theta 1 and phi 0, unlit the reverse.
        out.direction = direction;
        (lit ? out.theta : out.phi) = 1;
        break;
    }
    return out;
}

math::vec4_t rgb_of(const gfx::color_value_t& color) {
    return {color.r, color.g, color.b, 0};
}

void set_placement(gfx::effect_t& effect, const gfx::device_t& device) {
    const math::matrix_t to_view = device.transform(D3DTS_WORLD) * device.transform(D3DTS_VIEW);
    effect.set_matrix("mWV", to_view);
    // The eye is the origin of view space, taken back into model space. Without an inverse the
    // identity stands in, and the eye falls on the model's origin.
    effect.set_vector("vEyePos", transform(math::vec3_t{}, inverse(to_view).value_or(math::matrix_t{})));
    effect.set_matrix("mTex0", texture_transform_in_use(0));
    effect.set_matrix("mTex1", texture_transform_in_use(1));
}

void set_lighting(gfx::effect_t& effect, const gfx::device_t& device) {
    const bool lit = device.render_state(D3DRS_LIGHTING) != 0;
    const math::matrix_t to_model = inverse(device.transform(D3DTS_WORLD)).value_or(math::matrix_t{});
    // Each light keeps its device index, so one that is switched off leaves an entry that gives no
    // light.
    std::array<effect_light_t, gfx::light_count> lights;
    for (unsigned index = 0; index < gfx::light_count; ++index) {
        if (device.light_enabled(index)) {
            lights[index] = effect_light(*device.light(index), to_model, lit);
        }
    }
    const gfx::material_t& material = device.material();
    const auto ambient = gfx::color_value_t::from(device.render_state(D3DRS_AMBIENT));
    effect.set_value("LightObj", gfx::bytes_of(lights));
    effect.set_value("Material", gfx::bytes_of(std::array{material}));
    // With lighting off, the ambient and specular terms are zero, so that the device's leftover
    // values add nothing.
    effect.set_vector("AmbientColor", lit ? rgb_of(ambient) : math::vec4_t{});
    effect.set_vector("LightSpecular", lit ? rgb_of(material.specular) : math::vec4_t{});
    effect.set_float("Power", lit ? material.power : 0);
}

void set_fog(gfx::effect_t& effect, const gfx::device_t& device) {
    const float end = device.render_state_float(D3DRS_FOGEND);
    const float depth = end - device.render_state_float(D3DRS_FOGSTART);
    const bool foggy = device.render_state(D3DRS_FOGENABLE) && depth != 0;
    // The two numbers form the linear fog factor x + y * distance. A start of 100 and an end of
    // 300 give 1.5 and -0.005, so at 200 the factor is 0.5. An empty range would divide by zero
    // and is treated as no fog.
    effect.set_vector("vFog", foggy ? math::vec4_t{end / depth, -1 / depth} : math::vec4_t{});
}

/// False when there is none, or it is of the wrong kind.
bool set_texture(gfx::effect_t& effect, std::string_view name, const D3DTexture* texture) {
    // A null texture is set too, so that the one of the previous material does not stay in the
    // effect.
    return SUCCEEDED(effect.set_texture(name, texture ? texture->native() : nullptr)) && texture;
}

void set_surface(gfx::effect_t& effect, const field_shading_t& shading) {
    set_texture(effect, "DecaleTex", shading.decal);
    set_texture(effect, "NormalMap", shading.normal);
    set_texture(effect, "UnderMap", shading.under);
    // The switch follows the result, so a missing or refused picture turns its term off.
    effect.set_bool("ReflectEnable", set_texture(effect, "ReflectMap", shading.reflect));
    effect.set_bool("CubeEnable", set_texture(effect, "CubeMap", shading.cube));
    effect.set_float("WaterWave", shading.water_wave);
    effect.set_float("UnderWave", shading.under_wave);
    effect.set_float("HeightScale", shading.height_scale);
}

} // namespace

std::unique_ptr<FieldShader> FieldShader::Create() {
    const std::u16string path = CreateFileName(FILE_KIND::shader, u"NormalMap");
    // An effect that is already loaded is shared, and the file is read only when none is found.
    std::shared_ptr<D3DEffect> effect = D3D_FindEffect(path);
    effect = effect ? effect : D3D_LoadEffect(path).object;
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<FieldShader>(effect ? new FieldShader(std::move(effect)) : nullptr);
}

void FieldShader::SetProjection(const math::matrix_t& projection) {
    // For a usual perspective projection this is width over height, about 1.78 on a screen of 16
    // to 9.
    const float aspect = std::abs(projection.m[1][1] / projection.m[0][0]);
    effect_->native().set_matrix("mP", projection);
    // A projection with a zero in either place gives zero, infinity or no number at all, and 1 is
    // used instead.
    effect_->native().set_float("Aspect", std::isnormal(aspect) ? aspect : 1);
}

void FieldShader::Begin(const field_shading_t& shading) {
    gfx::effect_t& effect = effect_->native();
    set_placement(effect, D3D_Device());
    set_lighting(effect, D3D_Device());
    set_fog(effect, D3D_Device());
    set_surface(effect, shading);
    // The pass is opened only when the technique was accepted and the effect has begun; a failure
    // is not reported to the caller.
    if (SUCCEEDED(effect.set_technique(technique_names[static_cast<int>(shading.technique)])) &&
        SUCCEEDED(effect_->Begin())) {
        effect.begin_pass(0);
    }
}

void FieldShader::End() {
    effect_->End();
}
