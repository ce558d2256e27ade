/*
 * Defines a material effect of eight techniques built from two pairs of GLSL sources. The plain
 * pair keeps the colours of the device's vertex work and only transforms texture coordinates and
 * multiplies pictures. The bumpy pair does its own lighting: the vertex shader sums lights 1 to 7
 * and passes on light 0, which the pixel shader applies with the normal from NormalMap.
 * Preprocessor defines choose the variant of each technique, and the shaders read their inputs as
 * uniforms named in the parameter list.
 */
#include "platform/graphics/effect_definition.h"

namespace gfx {
namespace {

constexpr std::string_view plain_vertex = R"(
void shade_vertex() {
    v_uv0 = (vec4(a_uv0, 1.0, 0.0) * mTex0).xy;
    v_uv1 = (vec4(a_uv0, 1.0, 0.0) * mTex1).xy;
})";

// With TWO_WAVES the picture is sampled twice and multiplied. Each alpha is doubled on the way, so
// a half counts as full: 0.5 and 0.5 give 1.0, while 0.25 and 0.5 give 0.5. SPECULAR is tested by
// value and is not among the defines given here, unlike TWO_WAVES, which is tested by presence.
constexpr std::string_view plain_pixel = R"(
vec4 shade_pixel() {
    vec4 color = texture(DecaleTex, v_uv0) * v_diffuse;
#ifdef TWO_WAVES
    vec4 wave = texture(DecaleTex, v_uv1);
    color = vec4(color.rgb * wave.rgb, min(min(color.a * 2.0, 1.0) * wave.a * 2.0, 1.0));
#endif
#if SPECULAR
    color.rgb = min(color.rgb + v_specular.rgb, 1.0);
#endif
    return color;
})";

// All in model space. Light 0 is left to the pixels; the others are summed here, with the vertex's own normal.
constexpr std::string_view bumpy_vertex = R"(
out vec3 v_normal, v_up, v_to_eye, v_to_light, v_base, v_light_diffuse, v_light_specular;
out vec4 v_clip;

const int DIFFUSE_AT = 1, SPECULAR_AT = 5, AMBIENT_AT = 9, POSITION_AT = 13, DIRECTION_AT = 16, RANGE_AT = 19;
const int FALLOFF_AT = 20, ATTENUATION_AT = 21, THETA_AT = 24, PHI_AT = 25, LIGHT_FLOATS = 26;

float number(int light, int field) {
    int index = light * LIGHT_FLOATS + field;
    return LightObj[index / 4][index % 4];
}

vec3 triple(int light, int field) {
    return vec3(number(light, field), number(light, field + 1), number(light, field + 2));
}

vec3 unit(vec3 v) {
    return v / max(length(v), 1e-20);
}

// The way to a light in xyz, and how much of it arrives in w.
vec4 arriving(int light) {
    const float point = 1.0, spot = 2.0, directional = 3.0;
    float type = number(light, 0);
    vec3 direction = unit(triple(light, DIRECTION_AT));
    if (type != point && type != spot) {
        return vec4(-direction, type == directional ? 1.0 : 0.0);
    }
    vec3 way = triple(light, POSITION_AT) - a_position.xyz;
    float d = length(way), strength = 1.0 / max(dot(triple(light, ATTENUATION_AT), vec3(1.0, d, d * d)), 1e-20);
    if (type == spot) {
        float inner = cos(number(light, THETA_AT) / 2.0), outer = cos(number(light, PHI_AT) / 2.0);
        float inside = (dot(-unit(way), direction) - outer) / max(inner - outer, 1e-20);
        bool reached = inside > 0.0 && d <= number(light, RANGE_AT);
        strength *= reached ? pow(min(inside, 1.0), number(light, FALLOFF_AT)) : 0.0;
    }
    return vec4(unit(way), strength);
}

void shade_vertex() {
    v_uv0 = (vec4(a_uv0, 1.0, 0.0) * mTex0).xy;
    v_uv1 = (vec4(a_uv0, 1.0, 0.0) * mTex1).xy;
    v_normal = unit(a_normal);
    v_up = a_tangent;
    v_to_eye = vEyePos.xyz - a_position.xyz;
    v_clip = vec4(a_position.xyz, 1.0) * mWV * mP;

    vec4 first = arriving(0);
    v_to_light = first.xyz;
#if LIGHTING
    vec4 own = DIFFUSE_FROM_VERTEX == 1 ? a_diffuse : Material[0];
    vec3 ambient = AmbientColor.rgb + triple(0, AMBIENT_AT) * first.w, diffuse = vec3(0.0);
    for (int light = 1; light < 8; ++light) {
        vec4 other = arriving(light);
        ambient += triple(light, AMBIENT_AT) * other.w;
        diffuse += triple(light, DIFFUSE_AT) * (other.w * max(dot(v_normal, other.xyz), 0.0));
    }
    v_base = Material[3].rgb + Material[1].rgb * ambient + own.rgb * diffuse;
    v_light_diffuse = own.rgb * triple(0, DIFFUSE_AT) * first.w;
    v_light_specular = LightSpecular.rgb * triple(0, SPECULAR_AT) * first.w;
#else
    v_base = a_diffuse.rgb;
    v_light_diffuse = v_light_specular = vec3(0.0);
#endif
})";

// The frame's columns are model-space axes, so frame * v leaves texture space and v * frame enters
// it. Parallax moves nothing where NormalMap's alpha is 0.5. The mirrored share is 0.25 when seen
// head-on and 1.0 edge-on; at a cosine of 0.5 it is 0.25 + 0.75 * 0.03125, about 0.27.
// ReflectEnable wins over CubeEnable. The highlight needs Power above zero, since pow(0, 0) is
// undefined in GLSL, and a surface that faces the light.
constexpr std::string_view bumpy_pixel = R"(
in vec3 v_normal, v_up, v_to_eye, v_to_light, v_base, v_light_diffuse, v_light_specular;
in vec4 v_clip;

vec3 unit(vec3 v) {
    return v / max(length(v), 1e-20);
}

vec3 bump_at(vec2 uv) {
    return texture(NormalMap, uv).xyz * 2.0 - 1.0;
}

// A target that was drawn with this view, behind this pixel and moved by the waves.
vec3 behind(sampler2D target, vec2 waves) {
    vec2 at = v_clip.xy / v_clip.w * vec2(0.5, -0.5) + 0.5 + 0.5 / vec2(textureSize(target, 0));
    return texture(target, at + waves * vec2(1.0 / Aspect, 1.0)).rgb;
}

vec4 shade_pixel() {
    // Along rising u, along rising v, and out of the surface.
    vec3 outward = unit(v_normal), right = unit(cross(outward, v_up));
    mat3 frame = mat3(right, cross(outward, right), outward);
    vec3 to_eye = unit(v_to_eye), to_light = unit(v_to_light);

    vec2 uv = v_uv0;
#ifdef PARALLAX
    uv += (to_eye * frame).xy * (HeightScale * (texture(NormalMap, uv).a - 0.5));
#endif
#ifdef WATER
    vec3 bump = unit(bump_at(uv) + bump_at(v_uv1));
#else
    vec3 bump = unit(bump_at(uv));
#endif
    vec3 normal = unit(frame * bump);

    vec4 decal = texture(DecaleTex, uv);
    float facing = max(dot(normal, to_light), 0.0);
    vec4 color = decal * vec4(clamp(v_base + v_light_diffuse * facing, 0.0, 1.0), v_diffuse.a);
#ifdef UNDER
    color = vec4(behind(UnderMap, bump.xy * UnderWave) * mix(vec3(1.0), color.rgb, decal.a), v_diffuse.a);
#endif
#ifdef MIRROR
    if (ReflectEnable || CubeEnable) {
        vec3 mirrored = ReflectEnable ? behind(ReflectMap, bump.xy * WaterWave)
                                      : texture(CubeMap, reflect(-to_eye, normal)).rgb;
        const float least = 0.25;
        float share = mix(least, 1.0, pow(1.0 - clamp(dot(normal, to_eye), 0.0, 1.0), 5.0));
        color.rgb = mix(color.rgb, mirrored, share);
#ifdef WATER
        color.a = mix(color.a, v_diffuse.a, share);
#endif
    }
#endif
    if (Power > 0.0 && facing > 0.0) {
        color.rgb += v_light_specular * pow(max(dot(normal, unit(to_light + to_eye)), 0.0), Power);
    }
    return vec4(min(color.rgb, 1.0), color.a);
})";

// Pairs the two bumpy sources, whose out and in variables must match by name and type. The vertex
// source reads LightObj as a flat run of floats, 26 a light in the field order of D3DLIGHT9, but
// with the type as a float. Light 1's position starts at 26 + 13 = 39, which is vector 9,
// component 3. A light of type 0 arrives with strength 0, so entries left at zero add nothing. The
// name and defines are kept as views and must outlive the definition.
effect_technique_t bumpy(std::string_view name, std::string_view defines) {
    return {name, {{bumpy_vertex, bumpy_pixel, defines}}};
}

} // namespace

/// The materials of the 3D fields. docs/fields.md describes the techniques and their parameters.
effect_definition_t normal_map_effect() {
    using enum parameter_type_t;
    // Linear and clamped, from the struct's defaults. Waves can push the coordinates of ReflectMap
    // and UnderMap past the edge, where wrapping would bring in the opposite side of the picture.
    constexpr effect_sampling_t clamped;
    // Each parameter's name must equal the uniform that the GLSL reads. LightObj's 52 vectors are
    // 208 floats, exactly the 8 lights of 26 that the vertex loop covers, so the three numbers
    // change together. DefaultMap stands first and is therefore the technique an effect starts
    // with. The MIRROR techniques show no reflection until ReflectEnable or CubeEnable is set, as
    // both start false. Techniques and parameters are looked up apart, so both may use a name such
    // as "NormalMap".
    return {"NormalMap",
            {{"mWV", matrix},
             {"mP", matrix},
             {"mTex0", matrix},
             {"mTex1", matrix},
             {"vEyePos", vector},
             {"AmbientColor", vector},
             {"LightObj", vectors, 52},
             {"Material", vectors, 5},
             {"LightSpecular", vector},
             {"Power", scalar},
             {"vFog", vector},
             {"DecaleTex", texture},
             {"NormalMap", texture},
             {"HeightScale", scalar},
             {"ReflectMap", texture, 1, clamped},
             {"ReflectEnable", boolean},
             {"WaterWave", scalar},
             {"Aspect", scalar},
             {"CubeMap", cube_texture, 1, clamped},
             {"CubeEnable", boolean},
             {"UnderMap", texture, 1, clamped},
             {"UnderWave", scalar}},
            {{"DefaultMap", {{plain_vertex, plain_pixel}}},
             {"DefaultMap2", {{plain_vertex, plain_pixel, "#define TWO_WAVES"}}},
             bumpy("NormalMap", ""),
             bumpy("ParallaxMap", "#define PARALLAX"),
             bumpy("ReflectMap", "#define PARALLAX\n#define MIRROR"),
             bumpy("WaterMap", "#define WATER\n#define MIRROR"),
             bumpy("UnderMap", "#define WATER\n#define UNDER"),
             bumpy("WaterUnderMap", "#define WATER\n#define UNDER\n#define MIRROR")}};
}

} // namespace gfx
