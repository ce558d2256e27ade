#pragma once

#include <cstdint>

/// The units of loudness.
///
/// A gain is a factor: 1 is full and 0 is silence. It counts as the ear does, so that a half is 10 dB down.
/// An attenuation is in hundredths of a decibel, from -10000 (silence) to 0. A level is an attenuation plus 10000.

inline constexpr std::int32_t silent_attenuation = -10000;
inline constexpr std::int32_t full_level = 10000;

/// Truncated toward full volume. NaN is silence.
[[nodiscard]] std::int32_t GainToAttenuation(double gain);
[[nodiscard]] double AttenuationToGain(std::int32_t attenuation);
/// The attenuation of a sound once its gain is multiplied by a factor.
[[nodiscard]] std::int32_t ScaleAttenuation(std::int32_t attenuation, double factor);

/// The level of a gain.
[[nodiscard]] std::int32_t VolumeToLevel(double gain);
/// Takes levels outside 0..10000 as the nearest end.
[[nodiscard]] std::int32_t LevelToAttenuation(std::int32_t level);
/// A gain as a music volume, which is linear from 0 to 10000.
[[nodiscard]] std::int32_t GainToMusicVolume(double gain);

// What a channel's volume and mute come to under the master's, at a percentage of that loudness.

/// A music volume; the other three are levels.
[[nodiscard]] std::int32_t MusicVolumeLevel(double percent = 100);
[[nodiscard]] std::int32_t SoundVolumeLevel(double percent = 100);
[[nodiscard]] std::int32_t VoiceVolumeLevel(double percent = 100);
[[nodiscard]] std::int32_t BackVolumeLevel(double percent = 100);
