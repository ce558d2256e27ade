#pragma once

#include "platform/math/geometry.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace window {

/// Something drawn in the window beside or over the game's picture: the menu bar and its menus.
class overlay_t {
public:
    virtual ~overlay_t() = default;

    /// The rows of pixels at the top of the window that the picture must leave free.
    [[nodiscard]] virtual int reserved_height() const = 0;
    /// Draws into the window's framebuffer, and leaves the OpenGL state as it was.
    virtual void draw() = 0;
};

/// A system window with its OpenGL 3.3 core context. It starts hidden, and works without a display under
/// SDL_VIDEODRIVER=offscreen. The window's own framebuffer has colour only. Main thread only.
///
/// Share ownership with whatever holds OpenGL objects: the context lives until the last owner lets go.
class gl_surface_t {
public:
    /// Copies the finished picture into the window. It is called with the window's framebuffer bound for drawing
    /// and cleared to black, scissor test off and all colour channels writable. `x0, y0, x1, y1` are the
    /// destination as glBlitFramebuffer takes it (y0 is the bottom row). It may bind another read framebuffer.
    using painter_t = std::function<void(int x0, int y0, int x1, int y1)>;

    /// The new context is current. Null on failure; `last_error` then says why.
    [[nodiscard]] static std::shared_ptr<gl_surface_t> create(math::extent_t size);
    [[nodiscard]] static std::string last_error();

    gl_surface_t(const gl_surface_t&) = delete;
    gl_surface_t& operator=(const gl_surface_t&) = delete;
    ~gl_surface_t();

    /// Cheap when the context is current already. Dialogs have contexts of their own, but always put back the one
    /// that was current before they run the game's code.
    bool make_current();

    /// 0 presents at once, 1 waits for the vertical blank. False when the driver refuses.
    bool set_swap_interval(int interval);

    /// Says how to draw the picture and how large it is. The painter is kept, because an open menu shows the last
    /// picture again without running a frame. Take it back with an empty painter before its objects go.
    void set_picture(math::extent_t size, painter_t painter);
    [[nodiscard]] math::extent_t picture_size() const { return picture_size_; }

    /// Where the picture goes, from the window's top-left corner: below the menu bar, as large as fits without
    /// changing its shape, and centred.
    [[nodiscard]] math::rect_t picture_area() const;

    /// Runs the painter, draws the overlay and swaps. Leaves all OpenGL state as it was.
    void present();
    /// The same without the swap, for a caller that wants to read the window's pixels.
    void compose();

    /// The overlay is not owned; null removes it.
    void set_overlay(overlay_t* overlay) { overlay_ = overlay; }
    [[nodiscard]] int reserved_height() const { return overlay_ ? overlay_->reserved_height() : 0; }

    /// The whole window without its frame.
    [[nodiscard]] math::extent_t size() const;
    /// For the rest of the platform layer.
    [[nodiscard]] SDL_Window* native() const { return window_; }

private:
    gl_surface_t(SDL_Window* window, void* context, math::extent_t size);

    SDL_Window* window_;
    void* context_;
    math::extent_t picture_size_;
    painter_t painter_;
    overlay_t* overlay_ = nullptr;
};

/// Puts back, when it ends, the OpenGL context that was current when it began.
class context_keeper_t {
public:
    context_keeper_t();
    context_keeper_t(const context_keeper_t&) = delete;
    context_keeper_t& operator=(const context_keeper_t&) = delete;
    ~context_keeper_t();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace window
