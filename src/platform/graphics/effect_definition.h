#pragma once

#include "platform/graphics/states.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// What a built-in effect consists of. To add one, write effects/NAME.cpp with a function that returns its definition,
// and list that function in effects/built_in.cpp. docs/graphics.md names all that its GLSL can use.
namespace gfx {

/// In GLSL: bool, float, vec4, mat4 (multiply as `vector * matrix`), vec4[count], sampler2D and samplerCube.
enum class parameter_type_t { boolean, scalar, vector, matrix, vectors, texture, cube_texture };

struct effect_sampling_t {
    D3DTEXTUREFILTERTYPE filter = D3DTEXF_LINEAR;
    D3DTEXTUREADDRESS address = D3DTADDRESS_CLAMP;
};

/// Declared for both shaders of every pass, as a uniform of this name.
struct effect_parameter_t {
    std::string_view name;
    parameter_type_t type = parameter_type_t::scalar;
    /// The length of an array of vectors.
    int count = 1;
    /// How a texture is sampled. Nothing follows the device's sampler 0.
    std::optional<effect_sampling_t> sampling;
};

struct effect_pass_t {
    /// GLSL that defines `void shade_vertex()`. It runs after the device's own vertex work, and may replace any result
    /// of that. Empty keeps them all.
    std::string_view vertex;
    /// GLSL that defines `vec4 shade_pixel()`, in place of the texture stages. Fog and the alpha test follow it.
    /// Empty keeps the stages.
    std::string_view pixel;
    /// Lines such as "#define WATER 1", for passes that share their GLSL.
    std::string_view defines;
};

struct effect_technique_t {
    std::string_view name;
    std::vector<effect_pass_t> passes;
};

struct effect_definition_t {
    std::string_view name;
    std::vector<effect_parameter_t> parameters;
    std::vector<effect_technique_t> techniques;
};

/// The most copies that one draw of the stretched copies takes.
constexpr int stretched_copies_capacity = 8;

/// An effect of the program's own, which no file name chooses. It draws stage 0's picture times the diffuse colour,
/// and adds copies of stage 1's picture times "Weight", as many as the number of the pass plus one. Each "Copies" entry
/// places one: a pixel centre p (whole numbers) samples the copy at p * xy + zw, and only where that lies within
/// 0 to 1. When "WithBase" is false, only the copies. Each term is rounded as a target of 8 bits a channel would store
/// it, so one draw gives what drawing the picture and then adding each copy in turn would give. The copies are sampled
/// with stage 1's sampler states.
[[nodiscard]] const effect_definition_t& stretched_copies_effect();

/// The stretched copies' technique for any base and copies, which is chosen to start with.
inline constexpr std::string_view stretched_copies_universal = "universal";
/// The stretched copies' technique for drawing no base where every copy covers every pixel drawn and stage 1 filters
/// them both ways: the picture of the first technique, without the work that the base and the copies' edges need.
inline constexpr std::string_view stretched_copies_covering = "covering";

/// The effects that a file name can choose.
[[nodiscard]] std::span<const effect_definition_t> built_in_effects();

/// The effect named like the path's base name, in any case; or null.
[[nodiscard]] const effect_definition_t* find_effect(std::span<const effect_definition_t> effects,
                                                     std::u16string_view path);

} // namespace gfx
