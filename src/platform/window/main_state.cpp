/*
 * Turns SDL's events for the main window into posted messages and calls on the input feed, and
 * keeps the focus, minimised and pointer flags. Window events and layout changes pass at any time;
 * input reaches the feed only while no dialog is open. Pointer positions travel as a pair, in the
 * window and in the scaled picture. Without a surface there is no listener, and the state changes
 * only through its public methods.
 */
#include "platform/window/main_state.h"

#include "platform/os/code_page.h"
#include "platform/window/keyboard.h"
#include "platform/window/queue.h"
#include "platform/window/video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace window {
namespace {

/// A button press this soon after the focus came is what brought the focus.
constexpr std::uint32_t activating_click_ms = 50;
// Reports may never come for some warps, so the list needs a limit.
constexpr std::size_t remembered_warps = 16;

std::uint8_t key_of_button(std::uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    case SDL_BUTTON_X1: return VK_XBUTTON1;
    case SDL_BUTTON_X2: return VK_XBUTTON2;
    default: return 0;
    }
}

/// The pixel of a row of `to` pixels under the centre of one in a row of `from`.
int rescale(int pixel, int from, int to) {
    // Floor, not truncation, keeps a pixel outside on the outside: from 1280 to 640, pixel -1
    // gives -0.25 and so -1, where truncation would give 0. An empty row counts as one pixel,
    // which avoids dividing by zero.
    return math::to_int(std::floor((pixel + 0.5) * to / std::max(from, 1)));
}

} // namespace

main_state_t::main_state_t(handle_t handle, std::shared_ptr<gl_surface_t> surface)
    : handle_(handle), surface_(std::move(surface)), feed_(handle) {
    if (surface_) {
        // The listener holds this object's address, so the object must not be moved or copied.
        listener_ =
            std::make_unique<event_listener_t>(surface_->native(), [this](const SDL_Event& event) { on_event(event); });
    }
    // Off the desktop no enter event is handled, so the pointer counts as inside from the start.
    pointer_inside_ = !on_desktop();
}

SDL_Window* main_state_t::on_desktop() const {
    return surface_ && has_desktop() ? surface_->native() : nullptr;
}

// Posts on a change only. While a dialog is open application_active_ is left as it was, so that a
// call after the dialog has closed still finds the difference and posts WM_ACTIVATEAPP.
void main_state_t::set_focused(bool focused) {
    if (std::exchange(focused_, focused) != focused) {
        post(handle_, WM_ACTIVATE, focused ? WA_ACTIVE : WA_INACTIVE);
    }
    if (!focused) {
        feed_.deactivated();
    }
    // The focus that goes to one of our dialogs has not left the program.
    if (!dialog_is_open() && std::exchange(application_active_, focused) != focused) {
        post(handle_, WM_ACTIVATEAPP, focused);
    }
}

// A window that already has the focus gets just the WA_CLICKACTIVE; otherwise WA_ACTIVE is posted
// before it.
void main_state_t::activate_by_click() {
    set_focused(true);
    post(handle_, WM_ACTIVATE, WA_CLICKACTIVE);
}

void main_state_t::set_minimised(bool minimised) {
    if (std::exchange(minimised_, minimised) != minimised) {
        post(handle_, WM_SIZE, minimised ? SIZE_MINIMIZED : SIZE_RESTORED);
    }
}

// Needs a surface. A position outside the picture's area gives one outside the picture, not
// clamped.
math::point_t main_state_t::to_picture(math::point_t in_window) const {
    const math::rect_t area = surface_->picture_area();
    const math::extent_t size = surface_->picture_size();
    return {rescale(in_window.x - area.left, area.width(), size.width),
            rescale(in_window.y - area.top, area.height(), size.height)};
}

// Shrinking loses detail: with 1600 pixels shown in 800, picture columns 2 and 3 both become 1,
// which to_picture turns into 3.
math::point_t main_state_t::to_window(math::point_t in_picture) const {
    if (!surface_) {
        return in_picture;
    }
    const math::rect_t area = surface_->picture_area();
    const math::extent_t size = surface_->picture_size();
    return area.origin() + math::point_t{rescale(in_picture.x, size.width, area.width()),
                                         rescale(in_picture.y, size.height, area.height())};
}

void main_state_t::place_pointer(math::point_t in_picture, math::point_t motion) {
    pointer_inside_ = true;
    feed_.pointer_moved(in_picture, to_window(in_picture), motion);
    refresh_cursor();
}

void main_state_t::warp_desktop_pointer() {
    if (!focused_ || dialog_is_open() || !on_desktop()) {
        return;
    }
    if (warps_.size() == remembered_warps) {
        warps_.pop_front();
    }
    // Noted before the warp, so that even an immediate report finds it.
    warps_.push_back(feed_.pointer_in_window());
    SDL_WarpMouseInWindow(on_desktop(), warps_.back().x, warps_.back().y);
}

void main_state_t::on_motion(math::point_t in_window, math::point_t motion) {
    // The report of our own warp comes late and rounded, and must not move the pointer back.
    if (const auto echo = std::ranges::find(warps_, in_window); echo != warps_.end()) {
        // Older warps go too: after A, B and C, a report of B leaves only C awaited.
        warps_.erase(warps_.begin(), echo + 1);
        return;
    }
    feed_.pointer_moved(to_picture(in_window), in_window, motion);
    refresh_cursor();
}

void main_state_t::on_pointer_left() {
    pointer_inside_ = false;
    math::point_t pointer;
    math::point_t origin;
    SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    SDL_GetWindowPosition(surface_->native(), &origin.x, &origin.y);
    const math::point_t in_window = pointer - origin;
    // The last motion may have stopped short of the edge, so the feed is given the position
    // outside.
    if (!full_screen && !math::rect_t::at({}, surface_->size()).contains(in_window)) {
        feed_.pointer_moved(to_picture(in_window), in_window, {});
    }
}

void main_state_t::on_event(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        on_window_event(event);
    } else if (event.type == SDL_KEYMAPCHANGED) {
        post(handle_, WM_INPUTLANGCHANGE);
    } else if (!dialog_is_open()) {
        on_input_event(event);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN) {
        // Only presses raise the dialog; motion, releases and the wheel are dropped.
        raise_open_dialog();
    }
}

void main_state_t::on_window_event(const SDL_Event& event) {
    if (!on_desktop()) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: invalidate(handle_); break;
    case SDL_WINDOWEVENT_MOVED: post(handle_, WM_MOVE); break;
    case SDL_WINDOWEVENT_MINIMIZED: set_minimised(true); break;
    case SDL_WINDOWEVENT_RESTORED: set_minimised(false); break;
    case SDL_WINDOWEVENT_ENTER: pointer_inside_ = true; break;
    case SDL_WINDOWEVENT_LEAVE: on_pointer_left(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: set_focused(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focus_time_ = event.window.timestamp;
        // Focus may come before or after the restored event; whichever is second posts no further
        // WM_SIZE.
        set_minimised(false);
        set_focused(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (dialog_is_open()) {
            raise_open_dialog();
        } else {
            post(handle_, WM_SYSCOMMAND, SC_CLOSE);
        }
        break;
    default: break;
    }
}

void main_state_t::on_input_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // SDL presses the keys that are held as the focus comes, such as the Enter that closed a dialog.
        const bool held_over = focus_time_ && event.key.timestamp - *focus_time_ <= 1;
        const std::uint8_t key = key_of_sdl_scancode(event.key.keysym.scancode);
        // With focus at 5000, a press at 5001 is dropped and one at 5002 passes. Repeats pass only
        // for a key the feed has down, so those of a dropped press are dropped too. Releases
        // always pass.
        if (event.type == SDL_KEYUP || (event.key.repeat ? feed_.is_down(key) : !held_over)) {
            feed_.key(key, event.type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_TEXTINPUT: feed_.text(os::from_utf8(event.text.text)); break;
    case SDL_MOUSEMOTION: on_motion({event.motion.x, event.motion.y}, {event.motion.xrel, event.motion.yrel}); break;
    case SDL_MOUSEBUTTONDOWN:
        // The first press uses up the focus time, whether or not it qualifies. With focus at 5000,
        // a press at 5049 activates and one at 5050 does not; nor does one in the reserved rows.
        if (const auto since = std::exchange(focus_time_, std::nullopt);
            since && event.button.timestamp - *since < activating_click_ms &&
            feed_.pointer_in_window().y >= surface_->reserved_height()) {
            activate_by_click();
        }
        // Clicks 2 and 4 of a quick series are double clicks, 1 and 3 are not.
        feed_.button(key_of_button(event.button.button), true, event.button.clicks % 2 == 0);
        break;
    case SDL_MOUSEBUTTONUP: feed_.button(key_of_button(event.button.button), false); break;
    case SDL_MOUSEWHEEL: feed_.wheel(math::to_int(event.wheel.preciseY * WHEEL_DELTA)); break;
    default: break;
    }
}

} // namespace window
