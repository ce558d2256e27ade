/*
 * Opens a hidden SDL window with an OpenGL context and shows the game's picture in it, scaled and
 * centred below the rows that an overlay reserves. Composing has a fixed order: make the context
 * current, save the game's OpenGL state, clear, paint, draw the overlay, restore. The painter and
 * the picture's size are kept between calls, so the same picture can be composed again at any
 * time.
 */
#include "platform/window/gl_surface.h"

#include "platform/window/video.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace window {
namespace {

// Must run before the window is created, because SDL chooses the window's pixel format from these
// attributes. The reset drops whatever was set for an earlier window.
void ask_for_core_context() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

/// Sets up plain drawing into the window, and puts the game's state back afterwards.
class window_drawing_t {
public:
    window_drawing_t() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_framebuffer_);
        glGetBooleanv(GL_COLOR_WRITEMASK, colour_mask_.data());
        // The scissor test and the colour mask limit clears as well as drawing, so either one left
        // as the game set it could keep old pixels in the borders.
        for (std::size_t i = 0; i < switches.size(); ++i) {
            was_on_[i] = glIsEnabled(switches[i]);
            glDisable(switches[i]);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    window_drawing_t(const window_drawing_t&) = delete;
    window_drawing_t& operator=(const window_drawing_t&) = delete;

    ~window_drawing_t() {
        glColorMask(colour_mask_[0], colour_mask_[1], colour_mask_[2], colour_mask_[3]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_framebuffer_));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_framebuffer_));
        for (std::size_t i = 0; i < switches.size(); ++i) {
            // The constructor turned both off, so only those that were on need a call.
            if (was_on_[i]) {
                glEnable(switches[i]);
            }
        }
    }

private:
    static constexpr std::array<GLenum, 2> switches{GL_SCISSOR_TEST, GL_CLIP_DISTANCE0};

    GLint draw_framebuffer_ = 0;
    GLint read_framebuffer_ = 0;
    std::array<GLboolean, 4> colour_mask_{};
    std::array<GLboolean, switches.size()> was_on_{};
};

} // namespace

std::shared_ptr<gl_surface_t> gl_surface_t::create(math::extent_t size) {
    if (!start_video()) {
        return nullptr;
    }
    ask_for_core_context();
    SDL_Window* const window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                                size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        return nullptr;
    }
    const SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // Destroying the window can replace SDL's error text, so it is copied first and set again
        // for `last_error`. The "%s" keeps a percent sign in the text from being read as a format.
        const std::string reason = last_error();
        SDL_DestroyWindow(window);
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<gl_surface_t>(new gl_surface_t(window, context, size));
}

std::string gl_surface_t::last_error() {
    return SDL_GetError();
}

gl_surface_t::gl_surface_t(SDL_Window* window, void* context, math::extent_t size)
    : window_(window), context_(context), picture_size_(size) {}

gl_surface_t::~gl_surface_t() {
    // The members go after this body, so a painter still held here is destroyed when its context
    // is already gone.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

bool gl_surface_t::make_current() {
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

bool gl_surface_t::set_swap_interval(int interval) {
    return make_current() && SDL_GL_SetSwapInterval(interval) == 0;
}

void gl_surface_t::set_picture(math::extent_t size, painter_t painter) {
    picture_size_ = size;
    painter_ = std::move(painter);
}

math::extent_t gl_surface_t::size() const {
    math::extent_t size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

// Compares the two shapes by cross-multiplying in 64 bits, then shrinks one side of the room. A
// 640x480 picture in a 1000x620 window with 20 rows reserved has a room of 1000x600; 1000*480
// exceeds 600*640, so the width becomes 600*640/480 = 800 and the left edge (1000-800)/2 = 100.
// The lower limits of 1 prevent a division by zero and an empty area.
math::rect_t gl_surface_t::picture_area() const {
    const math::extent_t whole = size();
    const int top = reserved_height();
    const math::extent_t room{std::max(whole.width, 1), std::max(whole.height - top, 1)};
    const std::int64_t width = std::max(picture_size_.width, 1);
    const std::int64_t height = std::max(picture_size_.height, 1);

    math::extent_t fitted = room;
    if (room.width * height > room.height * width) {
        fitted.width = std::max(static_cast<int>(room.height * width / height), 1);
    } else {
        fitted.height = std::max(static_cast<int>(room.width * height / width), 1);
    }
    return math::rect_t::at({(room.width - fitted.width) / 2, top + (room.height - fitted.height) / 2}, fitted);
}

void gl_surface_t::compose() {
    if (!make_current()) {
        return;
    }
    // Reads the state of the current context, so it has to follow `make_current`. It ends with
    // this function, after the overlay has drawn.
    const window_drawing_t drawing;
    const math::rect_t area = picture_area();
    const math::extent_t whole = size();
    constexpr std::array<GLfloat, 4> black{0, 0, 0, 1};
    glClearBufferfv(GL_COLOR, 0, black.data());
    if (painter_) {
        // OpenGL counts rows from the bottom. In a window 620 high, an area from 20 to 620 becomes
        // y0 = 0 and y1 = 600.
        painter_(area.left, whole.height - area.bottom, area.right, whole.height - area.top);
    }
    if (overlay_) {
        overlay_->draw();
    }
}

void gl_surface_t::present() {
    compose();
    SDL_GL_SwapWindow(window_);
}

context_keeper_t::context_keeper_t() {
    if (video_started()) {
        window_ = SDL_GL_GetCurrentWindow();
        context_ = SDL_GL_GetCurrentContext();
    }
}

context_keeper_t::~context_keeper_t() {
    // If nothing was current at the start, both members are null and this call leaves no context
    // current.
    if (video_started()) {
        SDL_GL_MakeCurrent(window_, context_);
    }
}

} // namespace window
