/*
 * Gives each registered dialog a timer of its own, while all timers share one refresh time, so
 * several open dialogs refresh no more often than one.
 */
#include "process/dialog_keep_alive.h"

#include "foundation/strings/work_buffers.h"
#include "foundation/system/elapsed.h"
#include "platform/dialog/dialog.h"

#include <algorithm>

void dialog_keep_alive_table_t::add(dialog::panel_t& dialog) {
    const std::scoped_lock guard(lock_);
    // A second registration would start a second timer, while remove() stops and erases just one.
    if (std::ranges::find(entries_, &dialog, &std::pair<const dialog::panel_t*, window::timer_id_t>::first) !=
        entries_.end()) {
        return;
    }
    entries_.emplace_back(&dialog, dialog.every(timer_period, [this] { tick(); }));
}

void dialog_keep_alive_table_t::remove(dialog::panel_t& dialog) {
    bool last = false;
    {
        const std::scoped_lock guard(lock_);
        const auto entry =
            std::ranges::find(entries_, &dialog, &std::pair<const dialog::panel_t*, window::timer_id_t>::first);
        if (entry == entries_.end()) {
            return;
        }
        window::kill_timer(entry->second);
        entries_.erase(entry);
        last = entries_.empty();
    }
    // Runs after the lock is released: std::mutex is not recursive, so a callback that used the
    // table would deadlock.
    if (last) {
        refresh_();
    }
}

void dialog_keep_alive_table_t::tick() {
    {
        const std::scoped_lock guard(lock_);
        const double now = ElapsedSeconds();
        // With an interval of 0.1, a refresh at 5.00 makes another dialog's tick at 5.05 return
        // early.
        if (now - last_refresh_ < refresh_interval) {
            return;
        }
        last_refresh_ = now;
    }
    refresh_();
}

std::size_t dialog_keep_alive_table_t::size() const {
    const std::scoped_lock guard(lock_);
    return entries_.size();
}

dialog_keep_alive_table_t& dialog_keep_alive_table() {
    static dialog_keep_alive_table_t table(RefreshWorkStringBuffer);
    return table;
}

void RegisterDialogKeepAlive(dialog::panel_t& dialog) {
    dialog_keep_alive_table().add(dialog);
}

void UnregisterDialogKeepAlive(dialog::panel_t& dialog) {
    dialog_keep_alive_table().remove(dialog);
}
