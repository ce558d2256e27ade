#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Who speaks a voice file, and how loud. The rows and their volumes are those of settings/speakers.h.
namespace scenario {

/// The first row whose prefix starts the name, in any case; else settings::other_speaker.
[[nodiscard]] std::size_t speaker_of(std::u16string_view voice);

/// In percent. A name that starts with '_' is always at 100, and one that starts with '*' is silent.
/// With `remember`, the voice becomes its speaker's entry in LastSpeakerVoices().
std::int32_t speaker_voice_volume(std::u16string_view voice, bool remember = false);

/// For the voice page's check box of this id. It changes the volume in memory, and stores nothing.
void SetSpeakerVoice(std::int32_t control_id, std::int32_t volume, bool enabled);

[[nodiscard]] std::size_t SpeakerCount();
/// A sample of each speaker that has one, by row.
[[nodiscard]] const std::map<std::size_t, std::u16string>& LastSpeakerVoices();
/// As at the start of the program.
void forget_speaker_voices();

} // namespace scenario
