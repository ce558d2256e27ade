#pragma once

#include "platform/window/timers.h"

#include <chrono>
#include <utility>

/// Has the message loop call back every 10 ms. Returns the timer's id, or 0 for an empty callback.
/// A callback may add and remove timers, its own too.
[[nodiscard]] inline window::timer_id_t AddTimerCallback(window::timer_callback_t callback) {
    constexpr std::chrono::milliseconds period{10};
    return callback ? window::set_timer(period, std::move(callback)) : 0;
}

/// Ends the timer: not even a tick that is due already arrives. Returns whether there was such a timer.
inline bool RemoveTimerCallbackEntry(window::timer_id_t id) {
    return window::kill_timer(id);
}
