/*
 * Holds a dialog's state and carries it from run to a result. A responder answers if one is set;
 * otherwise a window opens and the loop waits, dispatches messages and updates until the dialog
 * ends or the program quits. Without a window the texts go to the debug output. Each way leads to
 * the same closing steps. The focus is kept as an id and looked up again when needed, in the
 * dialog first and then in its page.
 */
#include "platform/dialog/dialog.h"

#include "platform/dialog/dialog_window.h"
#include "platform/dialog/user.h"
#include "platform/os/code_page.h"
#include "platform/os/debug_output.h"
#include "platform/window/main_window.h"
#include "platform/window/video.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dialog {
namespace {

/// Lets someone who started the game without a desktop read what it would have said.
void print_unseen(dialog_t& dialog) {
    std::u16string text = dialog.title + u"\n";
    for (const control_t& control : dialog.controls()) {
        if (control.visible && (control.kind == kind_t::label || control.kind == kind_t::text_view)) {
            text += control.text + u"\n";
        }
    }
    os::debug_output(text);
}

} // namespace

panel_t::~panel_t() {
    close();
}

control_t& panel_t::add(kind_t kind, int id, place_t place, std::u16string_view text) {
    return controls_.emplace_back(control_t{kind, id, place, std::u16string(text)});
}

control_t* panel_t::find(int id) {
    const auto control = std::ranges::find(controls_, id, &control_t::id);
    // Several controls may carry no_id, so asking for it finds none of them.
    return id == no_id || control == controls_.end() ? nullptr : &*control;
}

control_t& panel_t::operator[](int id) {
    if (control_t* const control = find(id)) {
        return *control;
    }
    throw std::out_of_range("the dialog has no control " + std::to_string(id));
}

window::timer_id_t panel_t::every(std::chrono::milliseconds period, task_t task) {
    // The queue calls a copy of a callback; the task must keep its own state from tick to tick.
    auto shared = std::make_shared<task_t>(std::move(task));
    return timers_.emplace_back(window::set_timer(period, [shared](window::timer_id_t) { (*shared)(); }));
}

std::function<void(panel_t::task_t)> panel_t::poster() const {
    // The function shares the flag, not the panel, so it may outlive the panel. The flag is read
    // when the task's turn comes, not when it is posted.
    return [open = open_](task_t task) {
        window::post_task([open, task = std::move(task)] {
            if (*open) {
                task();
            }
        });
    };
}

void panel_t::close() {
    *open_ = false;
    // Taking the timers and on_close out of their members makes a second close, such as the
    // destructor's, do nothing.
    for (const window::timer_id_t timer : std::exchange(timers_, {})) {
        window::kill_timer(timer);
    }
    if (const task_t task = std::exchange(on_close, {})) {
        task();
    }
}

dialog_t::dialog_t(int id, std::u16string_view title, math::extent_t size) : id(id), title(title), size(size) {}

dialog_t::~dialog_t() {
    // The base destructor would close the panel too late for on_close to use the dialog's own
    // members.
    close_all();
}

int dialog_t::run() {
    if (focused_ == no_id) {
        user_t(*this).move_focus(1);
    }
    if (!ended() && responder_scope_t::is_set()) {
        const window::modal_scope_t modal;
        responder_scope_t::answer(*this);
    } else if (!ended()) {
        run_in_window();
    }
    // Counts only if there is no result yet.
    end(IDCANCEL);
    close_all();
    return *result_;
}

void dialog_t::run_in_window() {
    const auto shown = window::has_desktop() ? dialog_window_t::open(*this) : nullptr;
    if (!shown) {
        print_unseen(*this);
        return;
    }
    while (!ended() && !window::quit_posted()) {
        shown->wait();
        window::dispatch_pending();
        shown->update();
        // No handler of a closed page is still running here, so the pages can be freed.
        closed_pages_.clear();
    }
}

void dialog_t::end(int result) {
    result_ = result_.value_or(result);
}

void dialog_t::close_all() {
    // The focus goes first, so that on_leave still finds the page and its controls.
    focus(no_id);
    close_page();
    close();
}

panel_t& dialog_t::open_page(math::point_t origin) {
    close_page();
    page_origin_ = origin;
    page_ = std::make_unique<panel_t>();
    return *page_;
}

void dialog_t::close_page() {
    if (page_ && page_->find(focused_)) {
        focus(no_id);
    }
    if (page_) {
        // page_ is already null when on_close runs, so a handler that calls close_page again finds
        // nothing to close.
        closed_pages_.emplace_back(std::move(page_))->close();
    }
}

control_t* dialog_t::find_anywhere(int wanted) {
    control_t* const own = find(wanted);
    return own || !page_ ? own : page_->find(wanted);
}

std::vector<control_t*> dialog_t::all_controls() {
    std::vector<control_t*> all;
    for (control_t& control : controls()) {
        all.push_back(&control);
    }
    if (page_) {
        // With tabs and OK in the dialog and a and b in the page, the order is tabs, a, b, OK.
        // Without tabs the page's controls come last.
        auto place = std::ranges::find(all, kind_t::tabs, &control_t::kind);
        place += place == all.end() ? 0 : 1;
        for (control_t& control : page_->controls()) {
            place = all.insert(place, &control) + 1;
        }
    }
    return all;
}

void dialog_t::focus(int wanted) {
    const control_t* const left = find_anywhere(std::exchange(focused_, wanted));
    if (left && left->id != wanted && left->on_leave) {
        // A copy is called, because the handler may replace on_leave while it runs. By now
        // focused_ holds the new id.
        control_t::handler_t{left->on_leave}();
    }
}

} // namespace dialog
