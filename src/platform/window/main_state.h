#pragma once

#include "platform/window/events.h"
#include "platform/window/gl_surface.h"
#include "platform/window/input_feed.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace window {

/// What the platform layer knows of the main window. For use inside that layer.
class main_state_t {
public:
    main_state_t(handle_t handle, std::shared_ptr<gl_surface_t> surface);

    /// Null while there is no main window.
    [[nodiscard]] static main_state_t* get();

    [[nodiscard]] handle_t handle() const { return handle_; }
    [[nodiscard]] const std::shared_ptr<gl_surface_t>& surface() const { return surface_; }
    /// The window as the desktop shows it; null when nobody can see or operate it.
    [[nodiscard]] SDL_Window* on_desktop() const;
    [[nodiscard]] input_feed_t& feed() { return feed_; }

    void set_focused(bool focused);
    void set_minimised(bool minimised);
    /// Tells the window that the button press that follows is the one that activated it.
    void activate_by_click();
    [[nodiscard]] bool focused() const { return focused_; }
    [[nodiscard]] bool minimised() const { return minimised_; }
    [[nodiscard]] bool pointer_inside() const { return pointer_inside_; }

    /// `motion` is what the hand did; see input_feed_t.
    void place_pointer(math::point_t in_picture, math::point_t motion);
    void warp_desktop_pointer();

    bool visible = false;
    bool full_screen = false;

private:
    void on_event(const SDL_Event& event);
    void on_window_event(const SDL_Event& event);
    void on_input_event(const SDL_Event& event);
    void on_motion(math::point_t in_window, math::point_t motion);
    void on_pointer_left();
    [[nodiscard]] math::point_t to_picture(math::point_t in_window) const;
    [[nodiscard]] math::point_t to_window(math::point_t in_picture) const;

    handle_t handle_;
    std::shared_ptr<gl_surface_t> surface_;
    std::unique_ptr<event_listener_t> listener_;
    input_feed_t feed_;
    bool focused_ = false;
    bool application_active_ = false;
    bool minimised_ = false;
    bool pointer_inside_ = false;
    /// When the focus came, on SDL's clock, until the first button press after it.
    std::optional<std::uint32_t> focus_time_;
    /// Where the desktop's pointer was sent, until the desktop reports it there.
    std::deque<math::point_t> warps_;
};

/// Whether a dialog is keeping input from the main window.
[[nodiscard]] bool dialog_is_open();
void raise_open_dialog();

/// Shows the cursor that is due: the game's choice over its picture, the arrow over menus and dialogs.
void refresh_cursor();
void reset_cursor();

} // namespace window
