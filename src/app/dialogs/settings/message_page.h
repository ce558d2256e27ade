#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The rules of the message page, apart from its controls.
namespace app {

struct auto_speed_t {
    std::int32_t caption; ///< A system message.
    std::int32_t interval;
    std::int32_t unit;
};

inline constexpr auto_speed_t auto_speeds[] = {
    {37, 2000, 100}, {38, 1500, 80}, {39, 1000, 60}, {40, 700, 35}, {41, 300, 10},
};

/// The first speed whose unit is at most this one; the normal speed when there is none.
[[nodiscard]] int auto_speed_index(std::int32_t unit);
/// Positions outside the table count as its nearest end.
[[nodiscard]] const auto_speed_t& auto_speed_at(int position);

/// Seconds for each character at a text speed; speeds above the fastest count as the fastest.
[[nodiscard]] double seconds_per_character(std::int32_t text_speed);

/// Shows a sample message character by character at the current text speed, and starts again after a pause.
class speed_preview_t {
public:
    static constexpr double pause_seconds = 0.5;

    void restart() {
        shown_ = -1;
        time_ = 0;
    }
    /// Advances by the time since the last step, and returns how many characters show.
    int step(double seconds, std::int32_t text_speed, int sample_length);

private:
    int shown_ = -1;
    double time_ = 0;
};

/// The first characters of a text, counted as the reader sees them.
[[nodiscard]] std::u16string_view first_characters(std::u16string_view text, int count);
[[nodiscard]] int character_count(std::u16string_view text);

} // namespace app
