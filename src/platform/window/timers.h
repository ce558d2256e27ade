#pragma once

#include "platform/window/messages.h"

#include <chrono>
#include <cstdint>
#include <functional>

/// Repeating timers, delivered through the message queue and measured by the clock of os/clock.h.
///
/// A timer fires only when no other message waits, and ticks that were missed are not made up. Timers may be set
/// and killed from any thread, and from a callback, including their own.
namespace window {

using timer_id_t = std::uintptr_t;
using timer_callback_t = std::function<void(timer_id_t)>;

/// Shorter periods count as this one.
inline constexpr std::chrono::milliseconds shortest_timer_period{10};

/// Starts the window's timer `id`, in place of one with the same id. Without a callback the window receives WM_TIMER
/// with the id in wparam. False when there is no such window.
bool set_timer(handle_t window, timer_id_t id, std::chrono::milliseconds period, timer_callback_t callback = {});
bool kill_timer(handle_t window, timer_id_t id);

/// Starts a timer that belongs to no window. Its id is never 0, and is not used again.
timer_id_t set_timer(std::chrono::milliseconds period, timer_callback_t callback);
bool kill_timer(timer_id_t id);

} // namespace window
