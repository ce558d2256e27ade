#pragma once

#include "device/sound/sound_buffer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The spoken lines of a scene. They go by the names of their files in the voice folder.
namespace scenario {

struct loaded_voice_t {
    HRESULT result = S_OK;
    /// Also null, without a failure, for a silenced speaker and while skipping.
    std::shared_ptr<DSSound> sound{};
    /// The speaker's, in percent.
    std::int32_t volume = 0;
};

[[nodiscard]] loaded_voice_t LoadVoice(std::u16string_view name);
/// The attenuation of a level at so many percent of its loudness, 100 at the most.
[[nodiscard]] std::int32_t voice_attenuation(std::int32_t level, double percent);

/// Joins those that are sounding, and ends the scene's timed waits. True when it has started.
bool PlayVoice(std::u16string_view name);
/// For the back-log. The sounds are named "@@" and the voice's name, so that no lips move, and the next voice stops
/// them.
void replay_voices(std::span<const std::u16string> names);

void stop_all_voices();
/// Those with the same speaker's prefix as this voice.
void StopSpeakerVoices(std::u16string_view name);
/// Takes them all to a share of the level at which the last one started.
void fade_voices(std::int32_t percent, double seconds);

/// Oldest first. Some may have come to their end.
[[nodiscard]] std::span<const std::shared_ptr<DSSound>> playing_voices();
/// Some voice is still sounding.
[[nodiscard]] bool voice_playing();
/// The same, of those with the same speaker's prefix as this voice.
[[nodiscard]] bool speaker_is_talking(std::u16string_view name);
/// A voice has been asked for, audible or not, since they were last stopped.
[[nodiscard]] bool voice_was_played();

/// The length in seconds; 0 for a voice that would not be heard.
[[nodiscard]] double get_voice_time(std::u16string_view name);
/// Until the last of those that are sounding ends.
[[nodiscard]] double get_voice_time();

/// The frame's step, for every channel of back_voices.h.
void StepBackVoices(double seconds);

} // namespace scenario
