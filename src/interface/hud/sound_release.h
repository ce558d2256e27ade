#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DSSound;

// Sounds that may still be playing when their owner is done with them, such as the alert's siren, fade out over about
// a second before they are let go.
namespace velmora::Interface {

/// The next volume of a fading sound, in hundredths of a decibel: its gain less 0.1 a tick, truncated toward 0
/// decibels. None when the sound is to stop.
[[nodiscard]] std::optional<std::int32_t> next_release_volume(std::int32_t volume);

/// Hands the sounds over to fade out, or lets them go at once while the list is off. The vector is left empty.
void release_sounds_later(std::vector<std::shared_ptr<DSSound>>& sounds);

/// One step of every fading sound; the list's timer calls it every 100 ms.
void sound_release_tick();

/// Whether the list takes sounds. At exit it is turned off, and what it holds is let go at once.
void enable_sound_release(bool enabled);

/// How many groups of sounds are fading.
[[nodiscard]] std::size_t fading_sound_groups();

} // namespace velmora::Interface
