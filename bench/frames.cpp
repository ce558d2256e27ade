#include "frames.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

namespace bench {
namespace {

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

} // namespace

gfx::image_t gradient(math::extent_t size) {
    gfx::image_t image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            image.at(x, y) = gfx::argb(128 + (x + y) % 128, x, y, x * y);
        }
    }
    return image;
}

quad_t corners(math::point_t place, math::extent_t size, float shift, const math::rectf_t& uv) {
    const float left = place.x + shift, top = place.y + shift;
    const float right = left + size.width, bottom = top + size.height;
    return {{{left, top, 0, 1, tint, uv.left, uv.top},
             {right, top, 0, 1, tint, uv.right, uv.top},
             {left, bottom, 0, 1, tint, uv.left, uv.bottom},
             {right, bottom, 0, 1, tint, uv.right, uv.bottom}}};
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

void measure_bare(benchmark::State& state, const gfx::image_t& picture, int layers, std::size_t quad_count,
                  const std::function<quad_t(std::size_t index)>& make_quad) {
    const auto surface = open_window(state);
    if (!surface) {
        return;
    }
    set_up_bare_drawing();
    std::vector<GLuint> textures;
    for (int layer = 0; layer < layers; ++layer) {
        textures.push_back(bare_texture(GL_RGBA8, picture.size(), picture.pixels().data()));
    }

    std::vector<vertex_t> vertices;
    measure(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        for (const GLuint texture : textures) {
            vertices.clear();
            for (std::size_t i = 0; i < quad_count; ++i) {
                const quad_t quad = make_quad(i);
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

void as_frames(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

} // namespace bench
