#pragma once

#include "platform/math/geometry.h"
#include "platform/window/queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

/// The game's one window. Without one, the operations here do nothing and the questions answer false or zero.
namespace window {

class gl_surface_t;

/// Makes the main window out of a surface, hidden, and sends it WM_CREATE. `destroy` ends it. Without a surface the
/// window has nothing to show, but takes messages and injected input. Gives `none` when one exists already.
///
/// Its close button posts WM_SYSCOMMAND with SC_CLOSE. The screen saver stays off while it exists.
handle_t create_main_window(std::shared_ptr<gl_surface_t> surface, procedure_t procedure);

[[nodiscard]] handle_t main_window();
/// Null when there is no main window, or it has no surface.
[[nodiscard]] std::shared_ptr<gl_surface_t> main_surface();

/// Rows of 0xAARRGGBB pixels, from the top.
struct image_view_t {
    math::extent_t size;
    std::span<const std::uint32_t> pixels;
};

void set_title(std::u16string_view title);
void set_icon(image_view_t icon);

/// Shows the window, restores it when it is minimised, and asks for the focus.
void show();
void hide();
void minimise();

[[nodiscard]] bool is_visible();
[[nodiscard]] bool is_minimised();
/// Whether the keyboard goes to it: false while another program or one of our dialogs is in front.
[[nodiscard]] bool is_active();

/// Gives the window a frame, and room for a picture of this size below the menu bar. Where the monitor is too small
/// for that, the window fills the room that the desktop gives it and shows the picture smaller.
void set_windowed(math::extent_t picture_size);
/// The window's size for a picture with a bar above it, inside a frame of these widths, on this part of a monitor.
[[nodiscard]] math::extent_t windowed_size(math::extent_t picture_size, int bar_height, const math::rect_t& usable,
                                           const math::rect_t& frame);
/// Covers a monitor. The monitor keeps its mode, and the picture is scaled to fit.
void set_full_screen(int monitor);
[[nodiscard]] bool is_full_screen();

/// With its frame, on the desktop.
[[nodiscard]] math::rect_t window_rect();
/// Moves the frame's top-left corner, where the desktop lets a program place its windows.
void move_window(math::point_t origin);

/// Keeps the user's input from the main window while a dialog lives. Scopes nest.
class modal_scope_t {
public:
    /// `raise_dialog` runs when the user turns to the main window all the same.
    explicit modal_scope_t(std::function<void()> raise_dialog = {});
    modal_scope_t(const modal_scope_t&) = delete;
    modal_scope_t& operator=(const modal_scope_t&) = delete;
    ~modal_scope_t();

private:
    std::function<void()> outer_raise_;
};

} // namespace window
