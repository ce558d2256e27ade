#pragma once

namespace velmora::camp {

/// Rounds to the nearest whole number, halves to the even one: 246.5 gives 246 and 247.5 gives 248.
[[nodiscard]] float round_half_even(float value);

/// Where the camp's panels lie on the logical screen, worked out once.
struct camp_layout_t {
    float status_spacing;
    float status_width;
    float status_left;
    float balloon_height;
    float balloon_width;
    float balloon_top;
    float balloon_left;
    float caption_spacing;
};

[[nodiscard]] const camp_layout_t& camp_layout();

} // namespace velmora::camp
