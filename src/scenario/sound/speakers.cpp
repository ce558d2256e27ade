/*
 * Finds the speaker of a voice by the prefix of its name, and derives the voice's volume from that
 * speaker's settings. Alongside, it keeps one sample voice for each speaker, read from the
 * registry on first use and replaced in memory whenever speaker_voice_volume() is told to
 * remember. Rows are indices into settings::speakers throughout.
 */
#include "scenario/sound/speakers.h"

#include "device/sound/game_sound.h"
#include "foundation/system/registry.h"
#include "platform/os/unicode.h"
#include "settings/speakers.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace scenario {
namespace {

using samples_t = std::map<std::size_t, std::u16string>;

constexpr std::int32_t full_percent = 100;

// No value means that the registry has not been read yet, which differs from having read it and
// found no samples.
std::optional<samples_t> known_samples;

samples_t stored_samples() {
    samples_t samples;
    for (std::size_t row = 0; row < SpeakerCount(); ++row) {
        const std::u16string value_name = u"S_" + std::u16string(settings::speakers[row].value_name);
        if (auto voice = RegistryReadText(settings::voice_section, value_name); voice && !voice->empty()) {
            samples[row] = std::move(*voice);
        }
    }
    return samples;
}

samples_t& samples() {
    if (!known_samples) {
        known_samples = stored_samples();
    }
    return *known_samples;
}

bool gender_is_off(std::size_t row) {
    return !settings::is_gender_enabled(settings::gender_of(row));
}

} // namespace

std::size_t speaker_of(std::u16string_view voice) {
    // The order of the table matters: a prefix "ab" listed before "abc" would also take "abc01". A
    // name shorter than a prefix cannot match it.
    const auto found = std::ranges::find_if(settings::speakers, [voice](const settings::speaker_t& speaker) {
        return os::equal_ignoring_case(voice.substr(0, speaker.prefix.size()), speaker.prefix);
    });
    return static_cast<std::size_t>(found - settings::speakers.begin());
}

std::int32_t speaker_voice_volume(std::u16string_view voice, bool remember) {
    if (voice.empty()) {
        return 0;
    }
    // Leaves before the row is looked up, so such a voice ignores muting and the voice level, and
    // is not remembered.
    if (voice.starts_with(u'_')) {
        return full_percent;
    }
    const std::size_t row = speaker_of(voice);
    if (remember) {
        samples()[row] = voice;
    }
    settings::speaker_volume_t& volume = settings::speaker_volume(row);
    // The first query for a speaker without a stored volume creates and stores one, so even a
    // plain query can write settings.
    if (volume.unstored) {
        volume = {.gender_off = gender_is_off(row)};
        settings::store_speaker_volume(row);
    }
    const bool silent =
        velmora::sound::faded_voice_level() == 0 || voice.starts_with(u'*') || volume.muted || volume.gender_off;
    return silent ? 0 : volume.percent;
}

void SetSpeakerVoice(std::int32_t control_id, std::int32_t volume, bool enabled) {
    for (std::size_t row = 0; row < SpeakerCount(); ++row) {
        // The loop runs on after a match, so rows that share a control id all change. An unknown
        // id changes nothing.
        if (settings::speakers[row].control_id == control_id) {
            settings::speaker_volume_t& value = settings::speaker_volume(row);
            // Clamped before the cast, as a large value would not fit into 16 bits.
            value.percent = static_cast<std::int16_t>(std::clamp(volume, 0, full_percent));
            value.muted = !enabled;
            value.gender_off = gender_is_off(row);
        }
    }
}

std::size_t SpeakerCount() {
    return settings::speakers.size();
}

const samples_t& LastSpeakerVoices() {
    return samples();
}

void forget_speaker_voices() {
    known_samples.reset();
}

} // namespace scenario
