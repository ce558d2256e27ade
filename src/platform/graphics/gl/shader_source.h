#pragma once

#include "platform/graphics/gl/pipeline.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace gfx {

/// A member of shader_constants_t, as the shaders declare it.
struct uniform_t {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
    bool matrices;

    /// How many matrices or vectors it holds.
    [[nodiscard]] constexpr int count() const {
        return static_cast<int>(size / (matrices ? sizeof(math::matrix_t) : sizeof(math::vec4_t)));
    }
};

[[nodiscard]] std::span<const uniform_t> shader_uniforms();
[[nodiscard]] std::string stage_sampler_name(unsigned stage);

[[nodiscard]] std::string vertex_shader_source(const shader_key_t& key);
[[nodiscard]] std::string pixel_shader_source(const shader_key_t& key);

} // namespace gfx
