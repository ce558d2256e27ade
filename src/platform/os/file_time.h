#pragma once

#include <compare>
#include <cstdint>

namespace os {

/// A moment as archives and save lists store it: ticks of 100 ns since 1 January 1601, UTC.
struct file_time_t {
    std::uint64_t ticks = 0;

    static constexpr std::int64_t ticks_per_second = 10'000'000;
    static constexpr std::int64_t nanoseconds_per_tick = 100;
    static constexpr std::int64_t seconds_before_1970 = 11'644'473'600;

    [[nodiscard]] static constexpr file_time_t from_unix(std::int64_t seconds, std::int64_t nanoseconds = 0) {
        return {(static_cast<std::uint64_t>(seconds) + seconds_before_1970) * ticks_per_second +
                static_cast<std::uint64_t>(nanoseconds / nanoseconds_per_tick)};
    }

    [[nodiscard]] constexpr std::int64_t unix_seconds() const {
        return static_cast<std::int64_t>(ticks / ticks_per_second) - seconds_before_1970;
    }

    /// The part below one second.
    [[nodiscard]] constexpr std::int64_t nanoseconds() const {
        return static_cast<std::int64_t>(ticks % ticks_per_second) * nanoseconds_per_tick;
    }

    friend constexpr auto operator<=>(file_time_t, file_time_t) = default;
};

} // namespace os
