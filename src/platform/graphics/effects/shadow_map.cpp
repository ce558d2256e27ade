/*
 * Holds a two-pass shadow effect as shader text and the table that ties it together. The caster
 * pass stores light-space depth, divided by w, as a colour; the receiver pass projects through
 * mLVP, looks that depth up in ShadowTex and returns a factor, 1.0 where nothing is darkened.
 * ShadowTex must hold the first pass's result before the second one draws.
 */
#include "platform/graphics/effect_definition.h"

namespace gfx {
namespace {

constexpr std::string_view vertex = R"(
out vec4 v_light;

void shade_vertex() {
    v_uv0 = (vec4(a_uv0, 1.0, 0.0) * mTex0).xy;
#if CASTER
    v_light = vec4(a_position.xyz, 1.0) * mWVP;
    // What stands between the light and the fitted box still casts its shadow.
    place_vertex(vec4(v_light.xy, max(v_light.z, 0.0), v_light.w));
#else
    v_light = vec4(a_position.xyz, 1.0) * mLVP;
#endif
})";

// The vertex stage leaves z unclamped in v_light, so the lower bound of 0 is applied again here;
// otherwise a caster in front of the box would store a negative depth.
constexpr std::string_view caster_pixel = R"(
in vec4 v_light;

vec4 shade_pixel() {
    // Depths cannot be blended, so a texel casts fully or not at all.
    if (texture(SceneTex, v_uv0).a < 96.0 / 255.0) {
        discard;
    }
    return vec4(vec3(max(v_light.z / v_light.w, 0.0)), 1.0);
})";

// Four texels are compared first and their 0 or 1 results blended afterwards, because an averaged
// depth would belong to no surface; hence ShadowTex is point sampled. With at.x = 10.25, column 10
// weighs 0.75 and column 11 weighs 0.25. With lit 0.25, alpha 1 and LightAmbient 0.5 the factor is
// 0.625.
constexpr std::string_view receiver_pixel = R"(
in vec4 v_light;

float lit_at(vec2 texel, float depth) {
    return step(depth, texture(ShadowTex, (texel + 0.5) / TexSize).r);
}

vec4 shade_pixel() {
    vec3 place = v_light.xyz / v_light.w;
    vec2 at = (place.xy * vec2(0.5, -0.5) + 0.5) * TexSize, first = floor(at), part = at - first;
    float depth = min(place.z, 1.0) - Bias;
    float lit = mix(mix(lit_at(first, depth), lit_at(first + vec2(1.0, 0.0), depth), part.x),
                    mix(lit_at(first + vec2(0.0, 1.0), depth), lit_at(first + 1.0, depth), part.x), part.y);
    bool mapped = v_light.w > 0.0 && max(abs(place.x), abs(place.y)) <= 1.0;
    float alpha = texture(SceneTex, v_uv0).a;
    return vec4(vec3(mix(1.0, LightAmbient, mapped ? (1.0 - lit) * alpha : 0.0)), alpha);
})";

} // namespace

/// Pass 0 writes the casters' depths as the light sees them. Pass 1 gives the factor by which a receiver is darkened.
effect_definition_t shadow_map_effect() {
    using enum parameter_type_t;
    return {"ShadowMap",
            {{"mP", matrix},
             {"mWVP", matrix},
             {"mWV", matrix},
             {"mLVP", matrix},
             {"mTex0", matrix},
             {"ShadowTex", texture, 1, effect_sampling_t{D3DTEXF_POINT}},
             {"TexSize", scalar},
             {"Bias", scalar},
             {"SceneTex", texture},
             {"LightAmbient", scalar}},
            {{"RenderShadowScene",
              {{vertex, caster_pixel, "#define CASTER 1"}, {vertex, receiver_pixel, "#define CASTER 0"}}}}};
}

} // namespace gfx
