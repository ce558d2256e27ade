/*
 * Works out the camp's panel positions once, on first use, from the logical screen size, with
 * halves rounded to even.
 */
#include "camp/scene/layout.h"

#include "settings/screen.h"

#include <cmath>

namespace velmora::camp {

float round_half_even(float value) {
    // Halves first move away from zero, then an odd result steps back: 2.5 becomes 3, then 2,
    // while 3.5 becomes 4 and stays.
    const float rounded = std::trunc(value >= 0 ? value + 0.5F : value - 0.5F);
    const bool half = std::fabs(value - std::trunc(value)) == 0.5F;
    if (half && std::fmod(rounded, 2.0F) != 0) {
        return rounded >= 0 ? rounded - 1 : rounded + 1;
    }
    // Adding zero turns a negative zero into a positive one.
    return rounded + 0.0F;
}

const camp_layout_t& camp_layout() {
    static const camp_layout_t layout = [] {
        const auto width = static_cast<float>(settings::logical_screen.width);
        const auto height = static_cast<float>(settings::logical_screen.height);
        constexpr float status_right = 1216;
        constexpr float balloon_margin = 16.2F;
        camp_layout_t made{};
        made.status_spacing = round_half_even(20.4F);
        made.status_width = round_half_even(246.5F);
        // 246.5 has become 246, so the left edge is 1216 - 246 = 970.
        made.status_left = round_half_even(status_right - made.status_width);
        made.balloon_height = 144;
        made.balloon_width = round_half_even(448) * 2;
        made.balloon_top = round_half_even(height - made.balloon_height - balloon_margin);
        made.balloon_left = round_half_even((width - made.balloon_width) / 2);
        made.caption_spacing = round_half_even(20.4F);
        return made;
    }();
    return layout;
}

} // namespace velmora::camp
