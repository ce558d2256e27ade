#pragma once

#include "platform/graphics/image.h"
#include "platform/graphics/vertex_format.h"
#include "platform/window/gl_surface.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// What the drawing benchmarks share. Each times one 1280 x 720 frame of blended, textured quads, from the clear until
// it is finished.
namespace bench {

using vertex_t = gfx::textured_screen_vertex_t;
using quad_t = std::array<vertex_t, 4>;

inline constexpr math::extent_t screen{1280, 720};
inline constexpr gfx::color_t tint = 0xc0ffffff;

[[nodiscard]] gfx::image_t gradient(math::extent_t size);
[[nodiscard]] quad_t corners(math::point_t place, math::extent_t size, float shift,
                             const math::rectf_t& uv = {0, 0, 1, 1});

/// A program of the two shaders' sources, linked; the context must be current.
[[nodiscard]] unsigned bare_program(const char* vertex_source, const char* pixel_source);

/// Null, with the benchmark skipped, when there is no OpenGL.
[[nodiscard]] std::shared_ptr<window::gl_surface_t> open_window(benchmark::State& state);

/// The first frame compiles the shaders, and does not count.
template <class Frame>
void measure(benchmark::State& state, Frame frame) {
    frame();
    for (auto _ : state) {
        frame();
    }
}

/// A copy of part of the screen into a texture, scaled to fit: the areas as OpenGL takes them.
struct screen_copy_t {
    math::rect_t from;
    math::rect_t to;
    bool filtered = false;
};

/// Plain OpenGL drawing into an off-screen buffer of the screen's size: one vertex buffer, blending on, no depth
/// buffer. The window's context must be current while it lives.
class bare_target_t {
public:
    explicit bare_target_t(std::shared_ptr<window::gl_surface_t> surface);
    bare_target_t(const bare_target_t&) = delete;
    bare_target_t& operator=(const bare_target_t&) = delete;
    ~bare_target_t();

    /// A texture of the picture, kept with the context: sampled texel by texel, or filtered as a stretched picture is.
    unsigned texture(const gfx::image_t& picture, bool filtered = false);
    void clear();
    /// Source alpha and its inverse, or adding one to the other.
    void blend(bool additive);
    void draw(unsigned texture, const std::vector<quad_t>& quads);
    /// Copies from the screen into a texture made by `texture`.
    void copy(const screen_copy_t& copy, unsigned texture);
    /// As the game shows a frame: the window cleared, the picture copied into it the right way up, and swapped.
    void present();
    [[nodiscard]] bool ok() const;

private:
    std::shared_ptr<window::gl_surface_t> surface_;
    unsigned framebuffer_ = 0;
    unsigned copy_framebuffer_ = 0;
    std::vector<vertex_t> vertices_;
};

/// The least that OpenGL needs for the same pixels: one buffer, one draw for each layer's texture, no depth buffer.
void measure_bare(benchmark::State& state, const gfx::image_t& picture, int layers, std::size_t quad_count,
                  const std::function<quad_t(std::size_t index)>& make_quad);

/// A software renderer works on threads of its own, so the whole process's time counts.
void as_frames(benchmark::internal::Benchmark* benchmark);

} // namespace bench
