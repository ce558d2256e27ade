/*
 * Converts between gains, attenuations and levels, and works out how loud each channel is from the
 * current volume settings. Sound, voice and back go through the logarithmic scale, while music
 * stays linear: a gain of 0.25 is 2500 as a music volume but 8002 as a level.
 */
#include "settings/loudness.h"

#include "platform/math/convert.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace {

/// A gain ten times as large is this many decibels louder.
constexpr double decibels_per_decade = 33.2;

// Volumes and the percentage all count to 100: a channel at 50 under a master at 50 gives 50 * 50
// * 100 / 1000000 = 0.25. The mute of either one silences it.
double channel_gain(const settings::channel_t& channel, double percent) {
    const settings::channel_t& master = settings::volume().master;
    if (master.mute || channel.mute) {
        return 0;
    }
    constexpr double three_percentages = 1'000'000;
    return static_cast<double>(channel.volume) * master.volume * percent / three_percentages;
}

} // namespace

std::int32_t GainToAttenuation(double gain) {
    // Negated so that NaN, which fails every comparison, ends here as well.
    if (!(gain > 0)) {
        return silent_attenuation;
    }
    if (gain >= 1) {
        return 0;
    }
    // A gain of 0.5 gives -0.30103 * 3320, truncated to -999. One of 0.0001 would give -13280 and
    // is held at -10000.
    return std::max(math::to_int(std::log10(gain) * (100 * decibels_per_decade)), silent_attenuation);
}

double AttenuationToGain(std::int32_t attenuation) {
    if (attenuation <= silent_attenuation) {
        return 0;
    }
    return attenuation >= 0 ? 1 : std::pow(10.0, attenuation / 100.0 / decibels_per_decade);
}

std::int32_t ScaleAttenuation(std::int32_t attenuation, double factor) {
    return GainToAttenuation(AttenuationToGain(attenuation) * factor);
}

std::int32_t VolumeToLevel(double gain) {
    return GainToAttenuation(gain) + full_level;
}

std::int32_t LevelToAttenuation(std::int32_t level) {
    return std::clamp(level, 0, full_level) - full_level;
}

std::int32_t GainToMusicVolume(double gain) {
    return gain > 0 ? math::to_int(std::min(gain, 1.0) * full_level) : 0;
}

std::int32_t MusicVolumeLevel(double percent) {
    return GainToMusicVolume(channel_gain(settings::volume().music, percent));
}

std::int32_t SoundVolumeLevel(double percent) {
    return VolumeToLevel(channel_gain(settings::volume().sound, percent));
}

std::int32_t VoiceVolumeLevel(double percent) {
    return VolumeToLevel(channel_gain(settings::volume().voice, percent));
}

std::int32_t BackVolumeLevel(double percent) {
    return VolumeToLevel(channel_gain(settings::volume().back, percent));
}
