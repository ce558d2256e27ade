/*
 * Times each frame within fixed limits and counts frames in windows; the clock takes a new reading
 * even when the time does not count, so that uncounted time is not added to a later frame.
 */
#include "app/frame/frame_clock.h"

#include "foundation/system/elapsed.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace app {

double frame_clock_t::measure(bool counts) {
    const double now = ElapsedSeconds();
    const double before = std::exchange(last_, now).value_or(now);
    return counts ? now - before : 0;
}

double frame_clock_t::tick(bool running, bool discard) {
    double elapsed = measure(running && !discard);
    if (elapsed < shortest_frame) {
        os::sleep(std::chrono::milliseconds(1));
        // Only `running` matters here: a frame whose time is discarded still moves the game on by
        // the sleep.
        elapsed += measure(running);
    }
    return elapsed > 0 ? std::clamp(elapsed, shortest_frame, longest_frame) : 0;
}

void frame_rate_t::count_frame(double now) {
    window_start_ = window_start_.value_or(now);
    if (now - *window_start_ > 1) {
        last_frames_ = std::exchange(frames_, 0);
        last_length_ = now - *std::exchange(window_start_, now);
    }
    ++frames_;
}

double frame_rate_t::per_second() const {
    // Before the first window closes this is 0 / 0.01, so 0.
    return last_frames_ / std::max(0.01, last_length_);
}

} // namespace app
