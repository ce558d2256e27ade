/*
 * Keeps repeating timers in an unsorted list, identified by window and id, and finds the earliest
 * by a linear search. `take_due` turns a due timer into a WM_TIMER message and moves it on at
 * once; `callback_of` then finds what to run. It has no lock of its own, so callers must serialize
 * access.
 */
#include "platform/window/timer_table.h"

#include <algorithm>
#include <utility>

namespace window {
namespace {

auto named(handle_t window, timer_id_t id) {
    return [=](const auto& entry) { return entry.window == window && entry.id == id; };
}

} // namespace

void timer_table_t::set(handle_t window, timer_id_t id, time_t now, std::chrono::milliseconds period,
                        timer_callback_t callback) {
    // `take_due` divides by the period, so zero must not get past this floor.
    period = std::max(period, shortest_timer_period);
    entries_.push_back({window, id, period, now + period, std::move(callback)});
}

std::optional<timer_callback_t> timer_table_t::remove(handle_t window, timer_id_t id) {
    const auto entry = std::ranges::find_if(entries_, named(window, id));
    if (entry == entries_.end()) {
        return std::nullopt;
    }
    // Handed back to the caller, who decides when the callback and what it holds are destroyed.
    timer_callback_t callback = std::move(entry->callback);
    entries_.erase(entry);
    return callback;
}

std::vector<timer_id_t> timer_table_t::ids_of(handle_t window) const {
    std::vector<timer_id_t> ids;
    for (const entry_t& entry : entries_) {
        if (entry.window == window) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

std::optional<timer_table_t::time_t> timer_table_t::next_due() const {
    if (entries_.empty()) {
        return std::nullopt;
    }
    return std::ranges::min_element(entries_, {}, &entry_t::due)->due;
}

std::optional<message_t> timer_table_t::take_due(time_t now) {
    const auto entry = std::ranges::min_element(entries_, {}, &entry_t::due);
    if (entry == entries_.end() || entry->due > now) {
        return std::nullopt;
    }
    // Whole periods keep the beat, so that a fade lasts as long at any frame rate.
    entry->due += ((now - entry->due) / entry->period + 1) * entry->period;
    return message_t{entry->window, WM_TIMER, entry->id};
}

timer_callback_t timer_table_t::callback_of(handle_t window, timer_id_t id) const {
    const auto entry = std::ranges::find_if(entries_, named(window, id));
    return entry == entries_.end() ? timer_callback_t{} : entry->callback;
}

} // namespace window
