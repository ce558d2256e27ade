#pragma once

#include <chrono>
#include <cstdint>

namespace os {

/// Seconds since the clock was first read. It never goes back, on any thread.
[[nodiscard]] double clock_seconds();
/// The same clock in milliseconds. It wraps after 49 days, so compare differences.
[[nodiscard]] std::uint32_t clock_milliseconds();

void sleep(std::chrono::milliseconds duration);

using wall_time_t = std::chrono::system_clock::time_point;

/// A moment on the user's calendar.
struct local_time_t {
    int year = 0;
    int month = 0;       ///< 1 to 12
    int day = 0;         ///< 1 to 31
    int day_of_week = 0; ///< 0 is Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

[[nodiscard]] wall_time_t wall_time();
[[nodiscard]] local_time_t local_time(wall_time_t time = wall_time());

/// Stands in for the real clock while it lives, for repeatable runs. There is one at a time.
///
/// It starts at 0 seconds, on the first of January 2024, and moves only by advance() and by sleep() on the thread
/// that made it. Other threads still sleep in real time.
class manual_clock_t {
public:
    manual_clock_t();
    ~manual_clock_t();
    manual_clock_t(const manual_clock_t&) = delete;
    manual_clock_t& operator=(const manual_clock_t&) = delete;

    void advance(double seconds);
    void advance(std::chrono::duration<double> duration) { advance(duration.count()); }
};

/// Whether a manual clock is in force: waiting for it in real time would then never end.
[[nodiscard]] bool clock_is_manual();

} // namespace os
