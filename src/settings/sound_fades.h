#pragma once

#include <cstdint>

/// Fades lower the music, the sounds or both for a while, each to a level between 0 and 1. The lowest of those that
/// apply counts. A fade does not touch what is playing: it acts on the volumes that are asked for while it lasts.
/// Any thread may add, change and remove fades.

struct sound_fade_targets_t {
    bool music = false;
    bool sound = false;

    friend bool operator==(const sound_fade_targets_t&, const sound_fade_targets_t&) = default;
};

/// Never 0, which stands for no fade.
using sound_fade_id_t = std::int32_t;

/// Levels are clamped to 0..1. NaN adds nothing and gives 0.
[[nodiscard]] sound_fade_id_t AddSoundFade(double level, sound_fade_targets_t affects);
/// An unknown id, or NaN, changes nothing.
void SetSoundFadeLevel(sound_fade_id_t id, double level);
void RemoveSoundFade(sound_fade_id_t id);
/// Removes all fades, for a new run of the game in the same process.
void ResetSoundFades();

/// Brings the combined fade up to date, and tells what it lowers.
sound_fade_targets_t RefreshSoundFades();

/// The music volume of the settings, 0 to 10000, under the fades.
[[nodiscard]] std::int32_t FadedMusicVolume();
/// A level, 0 to 10000, under the fades.
[[nodiscard]] std::int32_t FadedSoundVolume(std::int32_t level);
