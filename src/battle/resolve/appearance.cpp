/*
 * Computes hit points, shake strength and sound volume for units that split off from or replace a
 * target.
 */
#include "battle/resolve/appearance.h"

#include "platform/os/format.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::logic {

namespace {

constexpr double full_hp_limit = 99999.0;

} // namespace

double split_hp(double target_hp) {
    // 5 hit points give floor(6 * 0.5) = 3, 4 give 2, and 0 is first raised to 1.
    return std::max(1.0, std::floor((std::max(target_hp, 1.0) + 1) * 0.5));
}

double arrival_shake(std::int32_t size) {
    // Sizes up to 2 give 0.5, larger ones 1.0.
    return std::clamp(size - 2, 0, 1) * 0.5 + 0.5;
}

replacement_sound_t replacement_sound(std::int32_t number, std::int32_t target_size) {
    // Size 1 gives 0.75, size 2 gives 0.875, size 3 and up 1.0.
    const double loudness = std::clamp((target_size - 1) * 0.5, 0.0, 1.0) * 0.25 + 0.75;
    return {os::format(u"sc%03d", number), static_cast<float>(loudness)};
}

double replacement_hp(double maximum, double factor) {
    const double hp = std::max(1.0, maximum * factor);
    return hp < full_hp_limit ? hp : maximum;
}

} // namespace velmora::battle::logic
