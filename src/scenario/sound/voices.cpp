/*
 * Loads voices, starts them and keeps track of those that were started. PlayVoice() and
 * replay_voices() both go through start_voice(), which loads the sound, sets its volume and name,
 * and adds it to the shared list that the fades and queries walk. Ended voices stay in that list
 * until another one starts, which is why the queries ask each sound whether it is playing. A
 * separate mark tells a back-log replay from the scene's own lines.
 */
#include "scenario/sound/voices.h"

#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "scenario/sound/levels.h"
#include "scenario/sound/speakers.h"
#include "scenario/state/flags.h"
#include "scenario/state/waits.h"
#include "settings/loudness.h"
#include "settings/settings.h"
#include "settings/speakers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scenario {
namespace {

using sound_ptr = std::shared_ptr<DSSound>;

constexpr std::u16string_view replay_prefix = u"@@";

std::vector<sound_ptr> voices;
bool voice_played = false;
bool replay_running = false;

bool has_speaker_of(const DSSound& sound, std::u16string_view name) {
    // Names without a known prefix all fall into the same row, and must not pass for one speaker.
    const std::size_t row = speaker_of(name);
    return row != settings::other_speaker && speaker_of(sound.GetName()) == row;
}

bool start_voice(std::u16string_view name, std::u16string_view prefix) {
    const loaded_voice_t voice = LoadVoice(name);
    // A voice that does not load leaves a running replay alone.
    if (voice.sound && replay_running) {
        stop_all_voices();
    }
    // Set after stop_all_voices(), which clears it, and before the test below, so that a silenced
    // voice counts as well.
    voice_played = true;
    if (!voice.sound) {
        return false;
    }
    const std::int32_t attenuation = voice_attenuation(velmora::sound::faded_voice_level(), voice.volume);
    // Turns the attenuation back into a level, 0 becoming full_level, for fade_voices() to take
    // its percentages of.
    settings::sound_levels().current_voice = attenuation + full_level;
    voice.sound->SetName(std::u16string(prefix).append(name));
    voice.sound->channel = sound_channel_t::voice;
    voice.sound->volume_percent = voice.volume;
    voice.sound->SetVolume(attenuation);
    voice.sound->Play();
    cancel_timed_waits();

    // Each holds a whole decoded file, and a reader who never stops voices would keep those of the entire story.
    std::erase_if(voices, [](const sound_ptr& sound) { return !sound->IsPlaying(); });
    voices.push_back(voice.sound);
    return true;
}

} // namespace

loaded_voice_t LoadVoice(std::u16string_view name) {
    loaded_voice_t voice{.volume = speaker_voice_volume(name)};
    // The result stays S_OK here, so callers can tell a silenced speaker from a broken file. Back
    // voices rely on this to keep the item in their list.
    if (voice.volume <= 0) {
        return voice;
    }
    const std::u16string path = CreateFileName(FILE_KIND::voice, name);
    // While skipping, a voice whose path resolves is not loaded. One whose path does not resolve
    // still goes on to CreateWaveBuffer(), so that its result reaches the caller.
    if (!skipping() || !ResolveFilePath(path)) {
        voice.result =
            DirectSound::CreateWaveBuffer(path, voice.sound, DSBCAPS_CTRLVOLUME, 0, settings::volume().voice_gain());
    }
    return voice;
}

std::int32_t voice_attenuation(std::int32_t level, double percent) {
    const std::int32_t attenuation = LevelToAttenuation(level);
    // A percentage of 50 scales by 0.5. From 100 upwards nothing is scaled, so a voice never
    // exceeds its level.
    return percent < 100 ? ScaleAttenuation(attenuation, percent / 100) : attenuation;
}

bool PlayVoice(std::u16string_view name) {
    return start_voice(name, {});
}

void replay_voices(std::span<const std::u16string> names) {
    bool started = false;
    for (const std::u16string& name : names) {
        if (!name.empty() && start_voice(name, replay_prefix)) {
            started = true;
        }
    }
    // Marked only after the loop, or each voice of this replay would stop the one before it. If
    // none has started, an earlier replay keeps its mark.
    replay_running = replay_running || started;
}

void stop_all_voices() {
    voices.clear();
    voice_played = false;
    replay_running = false;
}

void StopSpeakerVoices(std::u16string_view name) {
    std::erase_if(voices, [name](const sound_ptr& sound) { return has_speaker_of(*sound, name); });
}

void fade_voices(std::int32_t percent, double seconds) {
    for (const sound_ptr& sound : voices) {
        fade_sound_to(*sound, percent, settings::sound_levels().current_voice, seconds);
    }
}

std::span<const sound_ptr> playing_voices() {
    return voices;
}

bool voice_playing() {
    return std::ranges::any_of(voices, &DSSound::IsPlaying);
}

bool speaker_is_talking(std::u16string_view name) {
    return std::ranges::any_of(
        voices, [name](const sound_ptr& sound) { return sound->IsPlaying() && has_speaker_of(*sound, name); });
}

bool voice_was_played() {
    return voice_played;
}

double get_voice_time(std::u16string_view name) {
    // Loads the sound just to measure it, and lets go of it on return.
    const loaded_voice_t voice = LoadVoice(name);
    return voice.sound ? voice.sound->GetDuration().value_or(0) : 0;
}

double get_voice_time() {
    double longest = 0;
    for (const sound_ptr& sound : voices) {
        // An unknown remaining time counts as 0, and one that is not finite is passed over. With
        // 1.5 and 4 seconds left, the result is 4.
        if (const double left = sound->GetRemainingTime().value_or(0); sound->IsPlaying() && std::isfinite(left)) {
            longest = std::max(longest, left);
        }
    }
    return longest;
}

} // namespace scenario
