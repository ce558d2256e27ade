/*
 * Tells the time from one of two sources: the system's clocks, or a count of seconds that a manual
 * clock moves by hand. The count, its owner and the switch between the sources are shared atomics.
 * Milliseconds derive from clock_seconds(), and so does the wall time under a manual clock, so
 * these agree with one another.
 */
#include "platform/os/clock.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace os {
namespace {

using namespace std::chrono;

constexpr wall_time_t manual_start = sys_days(year(2024) / January / 1) + hours(12);

std::atomic<bool> manual = false;
std::atomic<double> manual_seconds = 0.0;
std::atomic<std::thread::id> manual_owner;

/// Rounded, so that ten steps of 0.01 s make 100 ms and not 99.
microseconds clock_microseconds() {
    return round<microseconds>(duration<double>(clock_seconds()));
}

} // namespace

double clock_seconds() {
    if (manual) {
        return manual_seconds;
    }
    // Set by the first real reading, which is therefore about 0.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

std::uint32_t clock_milliseconds() {
    // The cast keeps the low 32 bits, which makes the count wrap.
    return static_cast<std::uint32_t>(floor<milliseconds>(clock_microseconds()).count());
}

void sleep(milliseconds length) {
    if (length <= milliseconds::zero()) {
        std::this_thread::yield();
    } else if (manual && manual_owner == std::this_thread::get_id()) {
        manual_seconds += duration<double>(length).count();
    } else {
        std::this_thread::sleep_for(length);
    }
}

wall_time_t wall_time() {
    return manual ? manual_start + clock_microseconds() : system_clock::now();
}

local_time_t local_time(wall_time_t time) {
    // Rounding down keeps the milliseconds from 0 to 999 before 1970 too: -1 ms is second -1 and
    // 999 ms.
    const auto whole = floor<seconds>(time);
    const std::time_t stamp = whole.time_since_epoch().count();
    std::tm fields{};
    // localtime_r() need not look at the time zone setting by itself.
    tzset();
    localtime_r(&stamp, &fields);
    return {.year = fields.tm_year + 1900,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .day_of_week = fields.tm_wday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec,
            .millisecond = static_cast<int>(floor<milliseconds>(time - whole).count())};
}

manual_clock_t::manual_clock_t() {
    if (manual) {
        throw std::logic_error("there is a manual clock already");
    }
    manual_seconds = 0.0;
    manual_owner = std::this_thread::get_id();
    // Switched on last, so that a thread that sees it finds the count and owner set.
    manual = true;
}

manual_clock_t::~manual_clock_t() {
    manual = false;
}

void manual_clock_t::advance(double seconds) {
    // A negative step, or a NaN, adds nothing.
    manual_seconds += std::max(0.0, seconds);
}

bool clock_is_manual() {
    return manual;
}

} // namespace os
