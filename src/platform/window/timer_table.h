#pragma once

#include "platform/window/timers.h"

#include <chrono>
#include <optional>
#include <vector>

namespace window {

/// The running timers and when each is due. The queue guards it with its lock.
class timer_table_t {
public:
    using time_t = std::chrono::microseconds;

    void set(handle_t window, timer_id_t id, time_t now, std::chrono::milliseconds period, timer_callback_t callback);
    /// Gives the callback to the caller, who lets go of it outside the lock.
    [[nodiscard]] std::optional<timer_callback_t> remove(handle_t window, timer_id_t id);
    [[nodiscard]] std::vector<timer_id_t> ids_of(handle_t window) const;

    [[nodiscard]] std::optional<time_t> next_due() const;
    /// The WM_TIMER of the timer that has been due the longest. Its next tick is the first one after `now`.
    [[nodiscard]] std::optional<message_t> take_due(time_t now);
    /// Empty when the timer has none, or is gone.
    [[nodiscard]] timer_callback_t callback_of(handle_t window, timer_id_t id) const;

private:
    struct entry_t {
        handle_t window;
        timer_id_t id;
        time_t period;
        time_t due;
        timer_callback_t callback;
    };

    std::vector<entry_t> entries_;
};

} // namespace window
