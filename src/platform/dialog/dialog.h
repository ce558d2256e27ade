#pragma once

#include "platform/dialog/control.h"
#include "platform/window/timers.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Modal dialogs, described as controls with numeric ids. See docs/windows-and-dialogs.md. Main thread only.
namespace dialog {

/// A set of controls with its timers: a dialog, or the page in one.
class panel_t {
public:
    using task_t = std::function<void()>;

    panel_t() = default;
    panel_t(const panel_t&) = delete;
    panel_t& operator=(const panel_t&) = delete;
    ~panel_t();

    /// Controls are drawn, and reached by Tab, in the order of adding. The reference lasts as long as the panel. An
    /// id must not occur twice in a dialog and its page.
    control_t& add(kind_t kind, int id, place_t place, std::u16string_view text = {});

    /// Null when the panel has no such control.
    [[nodiscard]] control_t* find(int id);
    /// Throws std::out_of_range when it has none.
    control_t& operator[](int id);
    [[nodiscard]] std::deque<control_t>& controls() { return controls_; }

    /// Repeats the task until window::kill_timer, or until the panel closes.
    window::timer_id_t every(std::chrono::milliseconds period, task_t task);

    /// A function that any thread may keep and call. It has the main thread run a task, if the panel is still open.
    [[nodiscard]] std::function<void(task_t)> poster() const;

    /// Runs once as the panel closes, while its controls can still be read.
    task_t on_close;

private:
    friend class dialog_t;

    void close();

    std::deque<control_t> controls_;
    std::vector<window::timer_id_t> timers_;
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
};

class dialog_t : public panel_t {
public:
    /// `id` tells a responder which dialog this is; `size` is in dialog units.
    dialog_t(int id, std::u16string_view title, math::extent_t size);
    ~dialog_t();

    /// Shows the dialog, and handles messages until it ends. It needs no main window, and a handler may run another
    /// dialog. The result is IDCANCEL when the program quits meanwhile, or when there is nobody to answer.
    int run();
    /// The first result stands. Called before `run`, it keeps the dialog from being shown.
    void end(int result);
    [[nodiscard]] bool ended() const { return result_.has_value(); }

    /// Closes the page, if there is one, and begins an empty one whose places count from `origin`.
    panel_t& open_page(math::point_t origin);
    void close_page();
    [[nodiscard]] panel_t* page() { return page_.get(); }
    [[nodiscard]] math::point_t page_origin() const { return page_origin_; }

    /// Looks in the page too.
    [[nodiscard]] control_t* find_anywhere(int id);
    /// The controls of both, in the order of Tab: the page's come after the tabs.
    [[nodiscard]] std::vector<control_t*> all_controls();

    /// It starts on the first control that takes it.
    void focus(int id);
    [[nodiscard]] int focused() const { return focused_; }

    const int id;
    std::u16string title;
    const math::extent_t size;
    /// It opens under the pointer rather than in the middle.
    bool at_pointer = false;
    /// For Esc and the close box. Without it they press the button IDCANCEL, or else end the dialog with that id.
    task_t on_cancel;
    /// Sees every key press first. True takes it.
    std::function<bool(std::uint8_t key)> on_key;

private:
    void run_in_window();
    void close_all();

    std::unique_ptr<panel_t> page_;
    /// A page may be closed by one of its own handlers, so it is freed later.
    std::vector<std::unique_ptr<panel_t>> closed_pages_;
    math::point_t page_origin_;
    int focused_ = no_id;
    std::optional<int> result_;
};

} // namespace dialog
