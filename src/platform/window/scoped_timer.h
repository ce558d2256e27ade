#pragma once

#include "platform/window/timers.h"

#include <chrono>
#include <functional>
#include <utility>

namespace window {

/// A repeating timer that ends with its owner. Its callback may stop it or destroy it.
class scoped_timer_t {
public:
    scoped_timer_t() = default;
    scoped_timer_t(const scoped_timer_t&) = delete;
    scoped_timer_t& operator=(const scoped_timer_t&) = delete;
    ~scoped_timer_t() { stop(); }

    /// Starts anew when it is running already.
    void start(std::chrono::milliseconds period, std::function<void()> tick) {
        stop();
        id_ = set_timer(period, [tick = std::move(tick)](timer_id_t) { tick(); });
    }

    void stop() {
        if (id_ != 0) {
            kill_timer(std::exchange(id_, 0));
        }
    }

private:
    timer_id_t id_ = 0;
};

} // namespace window
