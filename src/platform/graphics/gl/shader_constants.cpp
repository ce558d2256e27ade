/*
 * Turns the device state, and the pipeline chosen from it, into the block of constants the shaders
 * read. resolve_constants fills the block step by step. A step whose feature the shader key leaves
 * off is skipped and its members keep their defaults, so a state that only such a step reads
 * cannot make two blocks differ. Placement has to come first, since lighting derives its normal
 * matrix from the view matrix stored there.
 */
#include "platform/graphics/gl/pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace gfx {
namespace {

// Serves as infinity: a clamp limit that lets finite depths through, and a fog slope steep enough
// to be a step.
constexpr float largest = std::numeric_limits<float>::max();

/// A quad on whole pixels samples exactly between two texels, where rounding would pick either. Moving point samples
/// by this much of a texel always picks the later one.
constexpr float texel_nudge = 1.0f / 256;

color_value_t color_state(const device_state_t& state, D3DRENDERSTATETYPE name) {
    return color_value_t::from(state.render_state(name));
}

math::vec4_t extended(math::vec3_t v, float w) {
    return {v.x, v.y, v.z, w};
}

void set_placement(const device_state_t& state, const pipeline_t& pipeline, shader_constants_t& out) {
    // Our pixel centres lie on whole numbers, OpenGL's half a pixel further.
    const viewport_t& viewport = state.viewport();
    // A viewport without width or height divides by 1, not by 0.
    const float scale_x = 2.0f / std::max(viewport.width, 1);
    const float scale_y = 2.0f / std::max(viewport.height, 1);
    // Scale, then offset. With a viewport at 0 that is 640 wide, x = 0 lands at 0.5 / 320 - 1, the
    // centre of the leftmost pixel.
    out.screen = {scale_x, scale_y, (0.5f - viewport.x) * scale_x - 1, (0.5f - viewport.y) * scale_y - 1};

    // The depth of a pre-transformed vertex only clips while it is tested.
    out.depth = pipeline.raster.depth.test ? math::vec4_t{-largest, largest, bias_of(state, D3DRS_DEPTHBIAS)}
                                           : math::vec4_t{0, 1};
    if (pipeline.shader.pretransformed) {
        return;
    }
    const math::matrix_t& world = state.transform(D3DTS_WORLD);
    out.to_view = world * state.transform(D3DTS_VIEW);
    out.to_clip = out.to_view * state.transform(D3DTS_PROJECTION);
    if (pipeline.shader.clip_plane) {
        // Moves the plane into model space, where the shader tests it against the untransformed
        // vertex. Points are row vectors, so the transposed world matrix does this and no inverse
        // is needed.
        const math::plane_t plane = math::transform(state.clip_plane(), math::transpose(world));
        out.clip_plane = {plane.a, plane.b, plane.c, plane.d};
    }
}

// The order and packing must match light_vertex, which reads seven vectors for a light. The type
// travels in the position's w, the spot falloff in the direction's w, and the cone as cosines of
// half angles.
shader_light_t in_view_space(const light_t& light, const math::matrix_t& view) {
    return {light.diffuse,
            light.specular,
            light.ambient,
            extended(math::transform(light.position, view).xyz(), static_cast<float>(light.type)),
            extended(math::normalize(math::transform_normal(light.direction, view)), light.falloff),
            {light.attenuation0, light.attenuation1, light.attenuation2, light.range},
            {std::cos(light.theta / 2), std::cos(light.phi / 2)}};
}

// Packs the usable lights without gaps: if only 0 and 3 are on, they fill slots 0 and 1 and the
// count is 2.
void set_lighting(const device_state_t& state, shader_constants_t& out) {
    std::size_t count = 0;
    for (unsigned index = 0; index < light_count; ++index) {
        const auto light = state.light_enabled(index) ? state.light(index) : std::nullopt;
        if (light && light->type >= D3DLIGHT_POINT && light->type <= D3DLIGHT_DIRECTIONAL) {
            out.lights[count++] = in_view_space(*light, state.transform(D3DTS_VIEW));
        }
    }
    const material_t& material = state.material();
    out.material = {material.diffuse, material.ambient, material.specular, material.emissive};
    out.ambient = color_state(state, D3DRS_AMBIENT);
    out.lighting = {static_cast<float>(count), material.power};
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    out.normal_to_view = math::transpose(math::inverse(out.to_view).value_or(math::matrix_t{}));
}

void set_fog(const device_state_t& state, shader_constants_t& out) {
    const float end = state.render_state_float(D3DRS_FOGEND);
    const float depth = end - state.render_state_float(D3DRS_FOGSTART);
    // A start of 10 and an end of 60 store 1 / 50 = 0.02, and a depth of 35 then gives (60 - 35) *
    // 0.02 = 0.5.
    out.fog = {end, depth != 0 ? 1 / depth : largest, state.render_state_float(D3DRS_FOGDENSITY)};
    out.fog_color = color_state(state, D3DRS_FOGCOLOR);
}

void set_stage(const device_state_t& state, const pipeline_t& pipeline, unsigned stage, shader_constants_t& out) {
    const stage_key_t& key = pipeline.shader.stages[stage];
    if (key.transformed) {
        out.texture_transforms[stage] = state.transform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage));
    }
    if (key.reads(D3DTA_TFACTOR) || pipeline.shader.pass) {
        out.texture_factor = color_state(state, D3DRS_TEXTUREFACTOR);
    }
    if (key.reads(D3DTA_CONSTANT)) {
        out.stage_constants[stage] = color_value_t::from(state.texture_stage_state(stage, D3DTSS_CONSTANT));
    }
    const auto& [texture, sampling] = pipeline.textures[stage];
    // Under linear filtering the shift would change the blend, so one linear filter is enough to
    // leave it out.
    if (texture && !sampling.linear_min && !sampling.linear_mag) {
        out.texel_nudges[stage] = {texel_nudge / texture->size().width, texel_nudge / texture->size().height};
    }
}

} // namespace

// Compares bits, so 0.0 and -0.0 count as different.
bool operator==(const shader_constants_t& a, const shader_constants_t& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

shader_constants_t resolve_constants(const device_state_t& state, const pipeline_t& pipeline) {
    const shader_key_t& key = pipeline.shader;
    shader_constants_t constants{};
    set_placement(state, pipeline, constants);
    if (key.lighting) {
        set_lighting(state, constants);
    }
    if (key.fog_source != fog_source_t::none) {
        set_fog(state, constants);
    }
    if (key.alpha_test != D3DCMP_ALWAYS) {
        // Stays on the scale of 0 to 255 to which the pixel shader rounds alpha. Higher bits are
        // dropped: 0x180 gives 128.
        constants.alpha_reference.x = static_cast<float>(state.render_state(D3DRS_ALPHAREF) & 0xff);
    }
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        set_stage(state, pipeline, stage, constants);
    }
    return constants;
}

} // namespace gfx
