#include "platform/graphics/device.h"
#include "platform/window/gl_surface.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

// One 1280 x 720 frame of blended, textured quads, from the clear until it is finished. The bare twin is the least
// that OpenGL needs for the same pixels: one buffer, one draw for each texture, and no depth buffer.
namespace {

using vertex_t = gfx::textured_screen_vertex_t;

constexpr math::extent_t screen{1280, 720};
constexpr gfx::color_t tint = 0xc0ffffff;

struct scene_t {
    gfx::image_t picture;
    /// Each layer has a texture of its own, and draws it at every place.
    int layers;
    std::vector<math::point_t> places;
};

gfx::image_t gradient(math::extent_t size) {
    gfx::image_t image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            image.at(x, y) = gfx::argb(128 + (x + y) % 128, x, y, x * y);
        }
    }
    return image;
}

scene_t quads() {
    scene_t scene{gradient({16, 16}), 1};
    for (int i = 0; i < 5000; ++i) {
        scene.places.push_back({i * 13 % (screen.width - 16), i * 7 % (screen.height - 16)});
    }
    return scene;
}

scene_t layers() {
    return {gradient(screen), 4, {{0, 0}}};
}

std::array<vertex_t, 4> corners(math::point_t place, math::extent_t size, float shift) {
    const float left = place.x + shift, top = place.y + shift;
    const float right = left + size.width, bottom = top + size.height;
    return {{{left, top, 0, 1, tint, 0, 0},
             {right, top, 0, 1, tint, 1, 0},
             {left, bottom, 0, 1, tint, 0, 1},
             {right, bottom, 0, 1, tint, 1, 1}}};
}

std::shared_ptr<window::gl_surface_t> open_window(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    auto surface = window::gl_surface_t::create(screen);
    if (!surface) {
        state.SkipWithError(window::gl_surface_t::last_error().c_str());
    }
    return surface;
}

/// The first frame compiles the shaders, and does not count.
template <class Frame>
void measure(benchmark::State& state, Frame frame) {
    frame();
    for (auto _ : state) {
        frame();
    }
}

void ours(benchmark::State& state, scene_t (*make_scene)()) {
    const auto device = gfx::device_t::create(open_window(state), {.back_buffer_size = screen}).object;
    if (!device) {
        return;
    }
    const scene_t scene = make_scene();
    std::vector<std::shared_ptr<gfx::texture_t>> textures;
    for (int layer = 0; layer < scene.layers; ++layer) {
        textures.push_back(device->create_texture(gfx::texture_desc_t{scene.picture.size()}).object);
        textures.back()->surface().write(scene.picture);
    }
    device->set_render_state(D3DRS_ZENABLE, false);
    device->set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device->set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);

    measure(state, [&] {
        device->clear(D3DCLEAR_TARGET, 0xff000000);
        for (const auto& texture : textures) {
            for (const math::point_t place : scene.places) {
                device->set_texture(0, texture);
                device->set_fvf(vertex_t::fvf);
                device->draw(D3DPT_TRIANGLESTRIP, corners(place, scene.picture.size(), -0.5f));
            }
        }
        device->finish();
    });
}

GLuint bare_texture(GLenum format, math::extent_t size, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size.width, size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

void use_bare_program() {
    constexpr const char* vertex_source = R"(#version 330 core
        layout(location = 0) in vec2 position;
        layout(location = 1) in vec4 color;
        layout(location = 2) in vec2 uv;
        out vec4 v_color;
        out vec2 v_uv;
        void main() { gl_Position = vec4(position / vec2(640, 360) - 1.0, 0, 1); v_color = color; v_uv = uv; })";
    constexpr const char* pixel_source = R"(#version 330 core
        uniform sampler2D picture;
        in vec4 v_color;
        in vec2 v_uv;
        out vec4 result;
        void main() { result = texture(picture, v_uv) * v_color; })";
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, vertex_source}, {GL_FRAGMENT_SHADER, pixel_source}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
}

/// The objects go with the context.
void set_up_bare_drawing() {
    GLuint framebuffer = 0, vertex_array = 0, buffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, bare_texture(GL_RGB8, screen, nullptr), 0);
    glViewport(0, 0, screen.width, screen.height);

    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto attribute = [](GLuint location, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, type != GL_FLOAT, sizeof(vertex_t),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, offsetof(vertex_t, x));
    attribute(1, GL_BGRA, GL_UNSIGNED_BYTE, offsetof(vertex_t, color));
    attribute(2, 2, GL_FLOAT, offsetof(vertex_t, u));

    use_bare_program();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void bare(benchmark::State& state, scene_t (*make_scene)()) {
    const auto surface = open_window(state);
    if (!surface) {
        return;
    }
    const scene_t scene = make_scene();
    set_up_bare_drawing();
    std::vector<GLuint> textures;
    for (int layer = 0; layer < scene.layers; ++layer) {
        textures.push_back(bare_texture(GL_RGBA8, scene.picture.size(), scene.picture.pixels().data()));
    }

    std::vector<vertex_t> vertices;
    measure(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        for (const GLuint texture : textures) {
            vertices.clear();
            for (const math::point_t place : scene.places) {
                const auto quad = corners(place, scene.picture.size(), 0);
                vertices.insert(vertices.end(), {quad[0], quad[1], quad[2], quad[1], quad[3], quad[2]});
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(vertex_t), vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, vertices.size());
        }
        glFinish();
    });
    if (glGetError() != GL_NO_ERROR) {
        state.SkipWithError("OpenGL refused a call");
    }
}

/// A software renderer works on threads of its own, so the whole process's time counts.
void as_frames(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

BENCHMARK_CAPTURE(ours, quads, quads)->Name("quads/ours")->Apply(as_frames);
BENCHMARK_CAPTURE(bare, quads, quads)->Name("quads/bare")->Apply(as_frames);
BENCHMARK_CAPTURE(ours, layers, layers)->Name("layers/ours")->Apply(as_frames);
BENCHMARK_CAPTURE(bare, layers, layers)->Name("layers/bare")->Apply(as_frames);

} // namespace
