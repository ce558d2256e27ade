#pragma once

#include "platform/graphics/device_state.h"
#include "platform/graphics/effect_definition.h"

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The device's states, boiled down to what one draw really depends on. Whatever has no bearing on the draw keeps its
// initial value here, so that draws compare equal, and can be merged, whenever they would come out the same.
namespace gfx {

/// The inputs of the vertex shader, in the order of their locations.
enum class attribute_t { position, normal, diffuse, specular, uv0, uv1, uv2, tangent, binormal };
inline constexpr unsigned attribute_count = 9;

struct vertex_layout_t {
    std::array<std::optional<vertex_element_t>, attribute_count> elements;
    std::uint32_t size = 0;

    friend bool operator==(const vertex_layout_t&, const vertex_layout_t&) = default;
};

struct stage_operation_t {
    D3DTEXTUREOP operation = D3DTOP_SELECTARG1;
    D3DTEXTUREARG first = D3DTA_CURRENT;
    D3DTEXTUREARG second = D3DTA_CURRENT;

    [[nodiscard]] bool reads(D3DTEXTUREARG argument) const { return first == argument || second == argument; }
    friend auto operator<=>(const stage_operation_t&, const stage_operation_t&) = default;
};

struct stage_key_t {
    stage_operation_t color;
    stage_operation_t alpha;
    bool into_temp = false;
    /// Which of the vertex's coordinate pairs the stage uses.
    std::uint32_t coordinates = 0;
    bool transformed = false;

    [[nodiscard]] bool reads(D3DTEXTUREARG argument) const { return color.reads(argument) || alpha.reads(argument); }
    friend auto operator<=>(const stage_key_t&, const stage_key_t&) = default;
};

enum class fog_source_t { none, specular_alpha, vertex_depth, vertex_range, pixel_w, pixel_z };

/// All that decides the text of a shader program.
struct shader_key_t {
    /// One bit for each attribute_t that the vertices have.
    std::uint32_t attributes = 0;
    bool pretransformed = false;
    bool lighting = false;
    bool vertex_colors = false;
    bool normalize_normals = false;
    bool specular = false;
    bool flat = false;
    bool clip_plane = false;
    fog_source_t fog_source = fog_source_t::none;
    D3DFOGMODE fog_mode = D3DFOG_NONE;
    D3DCMPFUNC alpha_test = D3DCMP_ALWAYS;
    std::array<stage_key_t, stage_count> stages;
    const effect_definition_t* effect = nullptr;
    const effect_pass_t* pass = nullptr;

    [[nodiscard]] bool has(attribute_t attribute) const { return attributes >> static_cast<int>(attribute) & 1; }
    friend auto operator<=>(const shader_key_t&, const shader_key_t&) = default;
};

/// A light in view space.
struct shader_light_t {
    color_value_t diffuse;
    color_value_t specular;
    color_value_t ambient;
    /// w is the type.
    math::vec4_t position;
    /// w is the falloff.
    math::vec4_t direction;
    /// w is the range.
    math::vec4_t attenuation;
    /// The cosines of half the inner and the outer angle.
    math::vec4_t cone;
};

/// The shaders' uniforms. Floats only, in groups of four, so that it can be compared and copied as memory.
struct shader_constants_t {
    math::matrix_t to_clip;
    math::matrix_t to_view;
    math::matrix_t normal_to_view;
    std::array<math::matrix_t, stage_count> texture_transforms;
    /// From pixels to clip space: scale in x and y, offset in z and w.
    math::vec4_t screen;
    /// The least and greatest depth of a pre-transformed vertex, and the bias. OpenGL's own bias counts in steps whose
    /// size differs from driver to driver.
    math::vec4_t depth;
    /// In model space.
    math::vec4_t clip_plane;
    std::array<math::vec4_t, stage_count> texel_nudges;
    /// End, 1 / (end - start), density.
    math::vec4_t fog;
    color_value_t fog_color;
    math::vec4_t alpha_reference;
    color_value_t texture_factor;
    std::array<color_value_t, stage_count> stage_constants;
    /// Diffuse, ambient, specular, emissive.
    std::array<color_value_t, 4> material;
    color_value_t ambient;
    /// The number of lights, and the material's power.
    math::vec4_t lighting;
    std::array<shader_light_t, light_count> lights;

    friend bool operator==(const shader_constants_t& a, const shader_constants_t& b);
};

struct blend_function_t {
    std::uint32_t source = D3DBLEND_ONE;
    std::uint32_t destination = D3DBLEND_ZERO;
    std::uint32_t operation = D3DBLENDOP_ADD;

    friend bool operator==(const blend_function_t&, const blend_function_t&) = default;
};

struct blend_state_t {
    blend_function_t color;
    blend_function_t alpha;

    friend bool operator==(const blend_state_t&, const blend_state_t&) = default;
};

struct depth_state_t {
    bool test = false;
    std::uint32_t function = D3DCMP_ALWAYS;
    float slope_bias = 0;

    friend bool operator==(const depth_state_t&, const depth_state_t&) = default;
};

struct stencil_state_t {
    bool test = false;
    std::uint32_t function = D3DCMP_ALWAYS;
    std::uint32_t reference = 0;
    std::uint32_t mask = 0;
    std::uint32_t on_fail = D3DSTENCILOP_KEEP;
    std::uint32_t on_depth_fail = D3DSTENCILOP_KEEP;
    std::uint32_t on_pass = D3DSTENCILOP_KEEP;

    friend bool operator==(const stencil_state_t&, const stencil_state_t&) = default;
};

/// By default everything is written.
struct write_masks_t {
    std::uint32_t color = 0xf;
    bool depth = true;
    std::uint32_t stencil = 0xff;

    friend bool operator==(const write_masks_t&, const write_masks_t&) = default;
};

struct raster_state_t {
    blend_state_t blend;
    depth_state_t depth;
    stencil_state_t stencil;
    write_masks_t masks;
    std::uint32_t cull = D3DCULL_NONE;
    viewport_t viewport;
    std::optional<math::rect_t> scissor;
    bool clip_plane = false;

    friend bool operator==(const raster_state_t&, const raster_state_t&) = default;
};

struct sampling_t {
    bool linear_min = false;
    bool linear_mag = false;
    std::uint32_t mip_filter = D3DTEXF_NONE;
    std::uint32_t address_u = D3DTADDRESS_WRAP;
    std::uint32_t address_v = D3DTADDRESS_WRAP;
    color_t border = 0;
    /// The bits of a float.
    std::uint32_t level_bias = 0;
    std::uint32_t first_level = 0;
    std::uint32_t anisotropy = 1;

    friend auto operator<=>(const sampling_t&, const sampling_t&) = default;
};

struct bound_texture_t {
    std::shared_ptr<texture_t> texture;
    sampling_t sampling;

    friend bool operator==(const bound_texture_t&, const bound_texture_t&) = default;
};

/// One for each parameter of an effect.
struct effect_value_t {
    std::vector<float> numbers;
    std::shared_ptr<texture_t> texture;
};
using effect_values_t = std::vector<effect_value_t>;

/// A pass of an effect, or none. Values that a pipeline shares are never changed: the effect copies them first.
struct running_pass_t {
    const effect_definition_t* effect = nullptr;
    const effect_pass_t* pass = nullptr;
    std::shared_ptr<effect_values_t> values;
};

struct targets_t {
    surface_t color;
    surface_t depth;
    /// Whether the draw tests or writes depth or stencil. One that does not keeps the depth buffer that its colour
    /// target already has bound, and binds none where that target has none or is newly bound.
    bool depth_used = true;

    friend bool operator==(const targets_t&, const targets_t&) = default;
};

struct pipeline_t {
    targets_t targets;
    vertex_layout_t layout;
    std::array<bound_texture_t, stage_count> textures;
    /// For the effect's texture parameters, in their order. They take the texture units after the stages.
    std::vector<bound_texture_t> effect_textures;
    std::shared_ptr<const effect_values_t> effect_values;
    raster_state_t raster;
    shader_key_t shader;
    shader_constants_t constants;

    friend bool operator==(const pipeline_t&, const pipeline_t&) = default;
};

[[nodiscard]] pipeline_t resolve_pipeline(const device_state_t& state, targets_t targets, const running_pass_t& pass);

/// The uniforms that a program with this key reads.
[[nodiscard]] shader_constants_t resolve_constants(const device_state_t& state, const pipeline_t& pipeline);

/// A bias state's value. Content gives it small whole numbers, which as floats are next to nothing.
[[nodiscard]] float bias_of(const device_state_t& state, D3DRENDERSTATETYPE name);

[[nodiscard]] constexpr bool is_texture(parameter_type_t type) {
    return type == parameter_type_t::texture || type == parameter_type_t::cube_texture;
}

} // namespace gfx
