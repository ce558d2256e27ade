/*
 * Supplies the window, test pictures and bare OpenGL drawing that the benchmarks share. A bare
 * target renders into its own framebuffer through one shader, one vertex array and one streamed
 * buffer, all bound in its constructor and expected to stay bound. Its methods lean on that state,
 * so those that bind another framebuffer, or may leave one bound, put the target's back. The
 * measuring helper joins the parts: it opens the window, makes a texture for each layer, rebuilds
 * and draws the quads in each frame, and at the end turns an OpenGL error into a failed benchmark.
 */
#include "frames.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace bench {
namespace {

// Leaves the new texture bound, which lets a caller change its filters straight afterwards. Null
// pixels reserve the storage without filling it, as for the render target.
GLuint bare_texture(GLenum format, math::extent_t size, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size.width, size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

// Positions come in pixels. Dividing by half of 1280 by 720 and taking away 1 sends (0, 0) to (-1,
// -1) and (1280, 720) to (1, 1), so the numbers must follow the screen size. Y isn't flipped, so
// the picture's top row is the framebuffer's lowest one.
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
    glUseProgram(bare_program(vertex_source, pixel_source));
}

} // namespace

// The caller owns the returned program and has to make it current before setting uniforms.
unsigned bare_program(const char* vertex_source, const char* pixel_source) {
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, vertex_source}, {GL_FRAGMENT_SHADER, pixel_source}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    return program;
}

gfx::image_t gradient(math::extent_t size) {
    gfx::image_t image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Alpha starts at 128, so the picture is translucent and blending has real work to do.
            // At 16 by 16 it runs from 128 to 128 + 30 = 158.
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
    // With neither display variable set, SDL is told to render off-screen. The last argument 0
    // keeps a driver the user has already chosen, and the call has to come before the surface is
    // created to have an effect.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    auto surface = window::gl_surface_t::create(screen);
    if (!surface) {
        // The benchmark is marked as failed here, but the empty surface is still returned, so
        // callers test it before they draw.
        state.SkipWithError(window::gl_surface_t::last_error().c_str());
    }
    return surface;
}

// Needs the surface's OpenGL context to be current, since it starts making OpenGL objects at once.
bare_target_t::bare_target_t(std::shared_ptr<window::gl_surface_t> surface) : surface_(std::move(surface)) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, bare_texture(GL_RGB8, screen, nullptr), 0);
    glViewport(0, 0, screen.width, screen.height);

    GLuint vertex_array = 0, buffer = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Types other than float are normalised, so a colour byte of 255 reaches the shader as 1.0.
    const auto attribute = [](GLuint location, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, type != GL_FLOAT, sizeof(vertex_t),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, offsetof(vertex_t, x));
    // GL_BGRA in place of a count makes OpenGL swap red and blue while reading, which fits a
    // 32-bit ARGB colour stored low byte first.
    attribute(1, GL_BGRA, GL_UNSIGNED_BYTE, offsetof(vertex_t, color));
    attribute(2, 2, GL_FLOAT, offsetof(vertex_t, u));

    use_bare_program();
    glEnable(GL_BLEND);
    blend(false);
    surface_->set_picture(screen, [this](int x0, int y0, int x1, int y1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        // The source rows are given from bottom to top, which turns the upside-down framebuffer
        // the right way up for the window.
        glBlitFramebuffer(0, screen.height, screen.width, 0, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    });
}

// The surface is shared and can outlive the target, while its callback holds a pointer to the
// target. Clearing the callback prevents a later call through a dead object.
bare_target_t::~bare_target_t() {
    surface_->set_picture(screen, {});
}

unsigned bare_target_t::texture(const gfx::image_t& picture, bool filtered) {
    const unsigned texture = bare_texture(GL_RGBA8, picture.size(), picture.pixels().data());
    if (filtered) {
        // Works on the texture just made, which is still bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return texture;
}

void bare_target_t::clear() {
    glClear(GL_COLOR_BUFFER_BIT);
}

void bare_target_t::blend(bool additive) {
    additive ? glBlendFunc(GL_ONE, GL_ONE) : glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Each quad becomes two triangles, corners 0, 1, 2 and 1, 3, 2, so 5000 quads upload 30000
// vertices. The list is a member so that its memory is reused from one call to the next. The
// upload goes to the buffer bound in the constructor.
void bare_target_t::draw(unsigned texture, const std::vector<quad_t>& quads) {
    vertices_.clear();
    for (const quad_t& quad : quads) {
        vertices_.insert(vertices_.end(), {quad[0], quad[1], quad[2], quad[1], quad[3], quad[2]});
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(vertex_t), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, vertices_.size());
}

// Copies from the target into the texture through a second framebuffer, made at the first copy and
// kept. The last line binds the target for reading and drawing again; without it, later draws
// would land in the texture.
void bare_target_t::copy(const screen_copy_t& copy, unsigned texture) {
    if (copy_framebuffer_ == 0) {
        glGenFramebuffers(1, &copy_framebuffer_);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_framebuffer_);
    glFramebufferTexture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(copy.from.left, copy.from.top, copy.from.right, copy.from.bottom, copy.to.left, copy.to.top,
                      copy.to.right, copy.to.bottom, GL_COLOR_BUFFER_BIT, copy.filtered ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void bare_target_t::present() {
    surface_->present();
    // Presenting may leave another framebuffer bound, and the next frame draws without binding
    // one.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

bool bare_target_t::ok() const {
    return glGetError() == GL_NO_ERROR;
}

// Within a frame, make_quad is called with indices rising from 0, and the whole series repeats for
// each layer: 2 layers of 100 quads make 200 calls. Building the quads is inside the timing on
// purpose of comparison, since the other side of a benchmark computes its geometry in each frame
// too.
void measure_bare(benchmark::State& state, const gfx::image_t& picture, int layers, std::size_t quad_count,
                  const std::function<quad_t(std::size_t index)>& make_quad) {
    const auto surface = open_window(state);
    if (!surface) {
        return;
    }
    // Declared after the surface and so destroyed before it.
    bare_target_t target(surface);
    std::vector<unsigned> textures;
    for (int layer = 0; layer < layers; ++layer) {
        textures.push_back(target.texture(picture));
    }
    std::vector<quad_t> quads;
    measure(state, [&] {
        target.clear();
        for (const unsigned texture : textures) {
            quads.clear();
            for (std::size_t i = 0; i < quad_count; ++i) {
                quads.push_back(make_quad(i));
            }
            target.draw(texture, quads);
        }
        // Makes the frame's time include the graphics work itself, not just the issuing of it.
        glFinish();
    });
    if (!target.ok()) {
        state.SkipWithError("OpenGL refused a call");
    }
}

void as_frames(benchmark::internal::Benchmark* benchmark) {
    // Process CPU time covers all threads, so work done on a driver's own threads is counted as
    // well.
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

} // namespace bench
