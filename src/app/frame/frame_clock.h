#pragma once

#include <cstdint>
#include <optional>

namespace app {

/// Measures the time between frames.
class frame_clock_t {
public:
    static constexpr double shortest_frame = 1.0 / 990;
    /// However long the program stalls, the game moves on by no more than this.
    static constexpr double longest_frame = 1.0 / 15;

    /// The time since the last call, within the limits above; 0 unless `running`. A frame that comes too soon, or
    /// whose time is discarded, sleeps for a millisecond.
    [[nodiscard]] double tick(bool running, bool discard);
    /// The clock's reading at the last tick.
    [[nodiscard]] double now() const { return last_.value_or(0); }

private:
    double measure(bool counts);

    std::optional<double> last_;
};

/// Counts frames in windows of a second.
class frame_rate_t {
public:
    void count_frame(double now);
    /// Over the last whole window.
    [[nodiscard]] double per_second() const;

private:
    std::optional<double> window_start_;
    std::int32_t frames_ = 0;
    std::int32_t last_frames_ = 0;
    double last_length_ = 0;
};

} // namespace app
