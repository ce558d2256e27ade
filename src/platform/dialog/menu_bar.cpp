/*
 * Draws a menu bar as an overlay of the main window and runs the menus opened from it or as
 * popups. While idle, a left click on a title or Alt with its letter posts a task that starts
 * tracking. While busy, gestures are queued, and a nested message loop feeds them to the tracker.
 * The chosen command is posted to the window once the menu is gone.
 */
#include "platform/dialog/menu_bar.h"

#include "platform/dialog/menu_tracker.h"
#include "platform/window/key_codes.h"
#include "platform/window/main_state.h"
#include "platform/window/main_window.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace dialog {

class menu_bar_t::state_t : public window::overlay_t, public std::enable_shared_from_this<state_t> {
public:
    explicit state_t(menu_t titles) : menu(std::move(titles)) {
        // Without a surface there is no canvas and window_ stays none, so attached() is false and
        // track_popup() does nothing.
        if (const auto surface = window::main_surface()) {
            window_ = window::main_window();
            canvas_.emplace(surface);
            surface->set_overlay(this);
            window::main_state_t::get()->feed().filter = [this](const auto& gesture) { return offer(gesture); };
        }
    }

    // The overlay and the filter both hold a bare pointer to this object and have to be cleared
    // before it goes. Resetting window_ comes last, because attached() depends on it; it also ends
    // a running follow_user().
    void detach() {
        if (canvas_) {
            canvas_->surface().set_overlay(nullptr);
        }
        if (attached()) {
            window::main_state_t::get()->feed().filter = {};
        }
        window_ = window::handle_t::none;
    }

    void track_popup(menu_t& popup) {
        if (attached() && !busy_) {
            const math::point_t pointer = window::main_state_t::get()->feed().pointer_in_window();
            track(popup, [pointer](menu_tracker_t& tracker) { tracker.open_at(pointer); });
        }
    }

    menu_t menu;
    bool shown = true;

private:
    using gesture_t = window::gesture_t;

    // The first test keeps a detached state from matching when there is no main window either.
    bool attached() const { return window_ != window::handle_t::none && window_ == window::main_window(); }

    int reserved_height() const override { return shown ? bar_height(*canvas_) : 0; }

    void draw() override {
        // A popup is drawn even while the bar is hidden.
        if (!shown && !tracker_) {
            return;
        }
        // The frame is built again, titles included, until the typefaces are no longer outdated;
        // only then is it rendered.
        do {
            const std::vector<box_t> titles = lay_out_titles(*canvas_, menu);
            canvas_->frame([&] {
                if (shown) {
                    draw_bar(*canvas_, menu, titles, tracker_ ? tracker_->title() : hovered_title_);
                }
                if (tracker_) {
                    tracker_->draw();
                }
            });
        } while (canvas_->typefaces().outdated());
        canvas_->render();
    }

    /// Runs while events are being fetched, so it only takes notes.
    bool offer(const gesture_t& gesture) {
        // busy_ is set before the tracker exists, so gestures made in between wait here and are
        // replayed in order.
        if (busy_) {
            gestures_.push_back(gesture);
            // Ends the loop's wait when the gesture was injected.
            window::post_task([] {});
            return true;
        }
        if (!shown || gesture.kind == gesture_t::kind_t::deactivated) {
            return false;
        }
        return gesture.kind == gesture_t::kind_t::key_down ? offer_key(gesture) : offer_pointer(gesture);
    }

    bool offer_key(const gesture_t& gesture) {
        const auto title = std::ranges::find(menu.items, gesture.key, mnemonic_of);
        if (!gesture.alt_held || title == menu.items.end()) {
            return false;
        }
        open_later(static_cast<int>(title - menu.items.begin()), true);
        return true;
    }

    bool offer_pointer(const gesture_t& gesture) {
        const bool on_bar = gesture.position.y < reserved_height();
        const int title = on_bar ? index_at(lay_out_titles(*canvas_, menu), gesture.position) : -1;
        // Repaints only when the pointer moves to another title, or on or off the titles.
        if (std::exchange(hovered_title_, title) != title) {
            window::invalidate(window_);
        }
        if (title >= 0 && gesture.kind == gesture_t::kind_t::button_down && gesture.key == VK_LBUTTON) {
            open_later(title, false);
        }
        return on_bar;
    }

    void open_later(int title, bool by_key) {
        // Set now rather than in the task, so that a second click is queued instead of opening
        // another menu. The weak pointer makes the task do nothing if the bar has gone by then.
        busy_ = true;
        window::post_task([weak = weak_from_this(), title, by_key] {
            if (const auto self = weak.lock()) {
                self->track(self->menu, [&](menu_tracker_t& tracker) { tracker.open_title(title, by_key); });
            }
        });
    }

    void track(menu_t& root, const std::function<void(menu_tracker_t&)>& open) {
        // Messages dispatched by the nested loop may destroy the menu bar; this keeps the state
        // until the function returns.
        const auto alive = shared_from_this();
        busy_ = true;
        window::send(window_, WM_ENTERMENULOOP);
        open(tracker_.emplace(*canvas_, root));
        follow_user();
        // Taken before the tracker is reset. It is 0 when the loop ended without a result, through
        // detaching or quitting, and then no command is posted.
        const int command = tracker_->result().value_or(0);
        tracker_.reset();
        gestures_.clear();
        hovered_title_ = -1;
        // Cleared before WM_EXITMENULOOP is sent, so track_popup() is no longer refused on account
        // of this menu.
        busy_ = false;
        window::invalidate(window_);
        window::send(window_, WM_EXITMENULOOP);
        if (command != 0) {
            window::post(window_, WM_COMMAND, static_cast<window::wparam_t>(command));
        }
    }

    void follow_user() {
        // Checked again after every step, since a dispatched message may detach the bar or post a
        // quit. Queued gestures are used up before the loop presents and waits.
        while (!tracker_->result() && attached() && !window::quit_posted()) {
            if (gestures_.empty()) {
                canvas_->surface().present();
                window::wait_for_message();
                window::dispatch_pending();
            } else {
                const gesture_t gesture = gestures_.front();
                gestures_.pop_front();
                tracker_->follow(gesture);
            }
        }
    }

    window::handle_t window_ = window::handle_t::none;
    std::optional<canvas_t> canvas_;
    std::optional<menu_tracker_t> tracker_;
    /// A menu is open or about to open, and gets all gestures.
    bool busy_ = false;
    std::deque<gesture_t> gestures_;
    int hovered_title_ = -1;
};

menu_bar_t::menu_bar_t(menu_t menu) : state_(std::make_shared<state_t>(std::move(menu))) {}

menu_bar_t::~menu_bar_t() {
    // Detaching cannot be left to the state's own destructor, because a running track() may still
    // share ownership.
    state_->detach();
}

menu_t& menu_bar_t::menu() {
    return state_->menu;
}

void menu_bar_t::show(bool shown) {
    state_->shown = shown;
}

bool menu_bar_t::shown() const {
    return state_->shown;
}

void menu_bar_t::track_popup(menu_t& popup) {
    state_->track_popup(popup);
}

} // namespace dialog
