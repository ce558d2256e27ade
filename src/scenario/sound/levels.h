#pragma once

#include "device/sound/sound_buffer.h"
#include "platform/math/convert.h"
#include "settings/loudness.h"

#include <algorithm>
#include <cstdint>

// From the percentages and seconds of scripts, which may be anything, to the units of the sound device.
namespace scenario {

/// Of a level or a music volume.
[[nodiscard]] inline std::int32_t percent_of_level(std::int32_t percent, std::int32_t level) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{percent} * level / 100, 0, full_level));
}

[[nodiscard]] inline std::int32_t fade_milliseconds(double seconds) {
    return std::max(math::to_int(seconds * 1000), 0);
}

inline void fade_sound_to(DSSound& sound, std::int32_t percent, std::int32_t level, double seconds) {
    sound.volume_percent = percent;
    sound.FadeVolume(LevelToAttenuation(percent_of_level(percent, level)),
                     static_cast<std::uint32_t>(fade_milliseconds(seconds)));
}

} // namespace scenario
