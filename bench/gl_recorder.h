#pragma once

#include "frames.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One frame of the game as OpenGL receives it, for a benchmark that draws the same work straight in OpenGL. The game's
// calls are watched through the library's function pointers for that one frame.
namespace bench {

/// A draw of the frame: the size of the texture bound to the first unit, whether it is filtered, its blend and its
/// quads; or a copy of the screen into a texture.
struct gl_draw_t {
    math::extent_t texture;
    bool filtered = false;
    bool blended = false;
    bool additive = false;
    std::vector<quad_t> quads;
    /// A copy instead of a draw: from the screen into the texture, with the areas in OpenGL's own terms.
    std::optional<screen_copy_t> copy;
};

struct gl_frame_t {
    std::vector<gl_draw_t> draws;
    /// Draws of other primitives than triangles, and copies into no texture.
    std::size_t skipped = 0;
};

/// Turns the vertices of a draw of triangles (a list or a strip, as `mode` says) into the draw's quads.
using gl_shaper_t = std::function<void(GLenum mode, const std::vector<std::uint32_t>& vertices, gl_draw_t& draw)>;

/// The draws of `frame`, each shaped by `shape`; with `copies`, the copies of the screen into a texture as well.
[[nodiscard]] gl_frame_t record_gl_frame(const std::function<void()>& frame, const gl_shaper_t& shape, bool copies);

// For a shaper, while a frame is recorded.

/// Up to four floats of the vertex's position, or of its first texture coordinates; what is missing stays as given.
[[nodiscard]] std::array<float, 4> recorded_position(std::uint32_t vertex, std::array<float, 4> given);
[[nodiscard]] std::array<float, 4> recorded_uv(std::uint32_t vertex, std::array<float, 4> given);
/// The program of the draw.
[[nodiscard]] GLuint recorded_program();

} // namespace bench
