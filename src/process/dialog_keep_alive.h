#pragma once

#include "platform/window/timers.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace dialog {
class panel_t;
}

/// While a modal dialog runs, the main loop makes no frames, and so nothing takes the text work buffers back. A
/// dialog registered here does it instead, on a timer of its own. Main thread only.
class dialog_keep_alive_table_t {
public:
    static constexpr std::chrono::milliseconds timer_period{100};
    /// However many dialogs are open, the buffers are refreshed no more often than this.
    static constexpr double refresh_interval = 0.1;

    explicit dialog_keep_alive_table_t(std::function<void()> refresh) : refresh_(std::move(refresh)) {}

    void add(dialog::panel_t& dialog);
    /// The last dialog to go refreshes once more, as the main loop takes over again.
    void remove(dialog::panel_t& dialog);
    /// What the timers call.
    void tick();
    [[nodiscard]] std::size_t size() const;

private:
    std::function<void()> refresh_;
    mutable std::mutex lock_;
    std::vector<std::pair<const dialog::panel_t*, window::timer_id_t>> entries_;
    double last_refresh_ = -refresh_interval;
};

/// The table of the program, which refreshes the work buffers.
[[nodiscard]] dialog_keep_alive_table_t& dialog_keep_alive_table();

void RegisterDialogKeepAlive(dialog::panel_t& dialog);
void UnregisterDialogKeepAlive(dialog::panel_t& dialog);

/// Keeps a dialog registered for as long as it lives.
class dialog_keep_alive_scope_t {
public:
    explicit dialog_keep_alive_scope_t(dialog::panel_t& dialog) : dialog_(dialog) { RegisterDialogKeepAlive(dialog); }
    dialog_keep_alive_scope_t(const dialog_keep_alive_scope_t&) = delete;
    dialog_keep_alive_scope_t& operator=(const dialog_keep_alive_scope_t&) = delete;
    ~dialog_keep_alive_scope_t() { UnregisterDialogKeepAlive(dialog_); }

private:
    dialog::panel_t& dialog_;
};
