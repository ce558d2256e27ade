/*
 * Plays sounds and voices by name, in two stages. First get_buffer finds the decoded file in the
 * cache or decodes it, all under cache_mutex; then buffer_t::play works out a gain from the
 * volume, the faded levels and, for voices, the speaker hook, and makes fresh DSSound instances
 * from the shared samples. The levels live in the settings, where volume_scope_t lowers them for a
 * while. The hook and the gain kept in a buffer are not covered by the mutex.
 */
#include "device/sound/game_sound.h"

#include "device/sound/direct_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "platform/os/unicode.h"
#include "settings/loudness.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace velmora::sound {
namespace {

/// The buffers that were used last, by name.
class buffer_cache_t {
public:
    [[nodiscard]] std::shared_ptr<buffer_t> find(const std::u16string& name) {
        const auto found = entries_.find(name);
        if (found == entries_.end()) {
            return nullptr;
        }
        // A hit counts as a use, which moves the entry away from eviction.
        found->second.last_use = ++uses_;
        return found->second.buffer;
    }

    void add(const std::shared_ptr<buffer_t>& buffer) {
        entries_[buffer->name()] = {++uses_, buffer};
        // The entry just added has the highest count, so an older one is evicted. Only the cache's
        // reference goes; whoever still holds that buffer can go on using it.
        if (entries_.size() > capacity) {
            entries_.erase(
                std::ranges::min_element(entries_, {}, [](const auto& entry) { return entry.second.last_use; }));
        }
    }

    void clear() { entries_.clear(); }

private:
    static constexpr std::size_t capacity = 128;

    struct entry_t {
        std::uint64_t last_use = 0;
        std::shared_ptr<buffer_t> buffer;
    };

    std::map<std::u16string, entry_t> entries_;
    /// Orders the uses better than the clock, which may stand still for a whole frame.
    std::uint64_t uses_ = 0;
};

buffer_cache_t cache;
/// Held across a decode, so that two threads that ask for one name decode it once.
std::mutex cache_mutex;
speaker_volume_hook_t speaker_volume;

std::optional<audio::pcm_t> decode_quietly(kind_t kind, std::u16string_view name) {
    const bool is_voice = kind == kind_t::voice;
    const std::u16string path = CreateFileName(is_voice ? FILE_KIND::voice : FILE_KIND::sound, name);
    const quiet_debug_scope_t quiet;
    // The voice boost is multiplied into the samples here, so a change of that setting reaches a
    // cached voice only after clear_buffers.
    return DirectSound::DecodeFile(path, 0, is_voice ? settings::volume().voice_gain() : 1);
}

/// The far side is turned down to what is left of 1.
std::int32_t pan_attenuation(float pan) {
    // A pan of -0.25 gives GainToAttenuation(0.75), and 0.25 gives the same value with its sign
    // turned. The sign thus tells the side.
    return pan < 0 ? GainToAttenuation(1.0 + pan) : -GainToAttenuation(1.0 - pan);
}

} // namespace

buffer_t::buffer_t(kind_t kind, std::u16string name, bool speaker_flag, audio::pcm_t sound)
    : kind_(kind), name_(std::move(name)), speaker_flag_(speaker_flag), sound_(std::move(sound)) {}

double buffer_t::duration() const {
    const std::uint64_t rate = sound_.format.bytes_per_second();
    // A format without a byte rate would mean a division by zero, so it gets the smallest normal
    // positive double instead.
    return rate == 0 ? std::numeric_limits<double>::min()
                     : static_cast<double>(sound_.samples.size()) / static_cast<double>(rate);
}

bool buffer_t::update_gain(float volume) {
    last_volume_ = volume;
    if (kind_ == kind_t::voice) {
        gain_ = voice_gain(name_, speaker_flag_, volume);
    } else {
        gain_ = volume > 0 && faded_sound_level() > 0 && !name_.empty() ? volume : 0;
    }
    return *gain_ > 0;
}

bool buffer_t::play(float volume, float pan, std::int32_t level, instance_list_t* instances) {
    // Silence is never remembered: the fade that caused it may be over.
    const bool gain_holds = volume == last_volume_ && gain_ > 0;
    // An optional without a value compares as less than 0, so the first play works out the gain
    // even at volume 1, where last_volume_ starts. While the gain holds, the speaker hook is not
    // asked again.
    if (!gain_holds && !update_gain(volume)) {
        return false;
    }
    // No sound can be louder than its samples, so two play together.
    const int count = *gain_ > 1 ? 2 : 1;
    bool started = false;
    for (int i = 0; i < count; ++i) {
        // A gain of 1.5 makes two sounds of 0.75 each; a gain of 0.8 makes one of 0.8.
        const auto instance = create_instance(pan, LevelToAttenuation(level), *gain_ / static_cast<float>(count));
        // If one of two sounds fails, the other is still tried, and one that starts is enough for
        // success. Only started sounds enter the caller's list.
        if (!instance || FAILED(instances ? instance->Play() : instance->PlayAndRelease())) {
            continue;
        }
        started = true;
        if (instances) {
            instances->push_back(instance);
        }
    }
    return started;
}

std::shared_ptr<DSSound> buffer_t::create_instance(float pan, std::int32_t base, float gain) const {
    const bool panned = pan < 0 || pan > 0;
    std::shared_ptr<DSSound> instance;
    // CreateBuffer takes its samples by value, so sound_ stays here for the next play.
    if (FAILED(DirectSound::CreateBuffer(instance, DSBCAPS_CTRLVOLUME | (panned ? DSBCAPS_CTRLPAN : 0), sound_))) {
        return nullptr;
    }
    if (panned) {
        instance->SetPan(pan_attenuation(pan));
    }
    instance->SetVolume(gain == 1 ? base : ScaleAttenuation(base, gain));
    // The live sounds tell which files are playing by their names.
    instance->SetName(name_);
    return instance;
}

std::shared_ptr<buffer_t> play(std::u16string_view name, float volume, float pan, instance_list_t* instances) {
    const bool is_voice = name.starts_with(u'*');
    const std::int32_t level = faded_sound_level();
    // Written as a negation so that a NaN volume ends here too. Voices named with '*' have to pass
    // this sound-effect level and then the voice level in voice_gain.
    if (!(volume > 0) || level <= 0) {
        return nullptr;
    }
    const auto buffer =
        is_voice ? get_buffer(kind_t::voice, name.substr(1), false) : get_buffer(kind_t::sound, name, false);
    return buffer && buffer->play(volume, pan, level, instances) ? buffer : nullptr;
}

std::shared_ptr<buffer_t> play_file(kind_t kind, std::u16string_view name, bool speaker_flag, float volume, float pan) {
    const auto buffer = get_buffer(kind, name, speaker_flag);
    return buffer && buffer->play(volume, pan, faded_voice_level()) ? buffer : nullptr;
}

std::shared_ptr<buffer_t> get_buffer(kind_t kind, std::u16string_view name, bool speaker_flag) {
    if (name.empty()) {
        return nullptr;
    }
    // Names that differ only in case share one entry. The key is moved into the buffer only after
    // the decode has read it.
    std::u16string key = os::to_upper(name);
    const std::lock_guard held(cache_mutex);
    if (auto cached = cache.find(key)) {
        return cached;
    }
    std::optional<audio::pcm_t> sound = decode_quietly(kind, key);
    // A failure is not remembered, so the next request for this name tries the file again.
    if (!sound) {
        return nullptr;
    }
    auto buffer = std::make_shared<buffer_t>(kind, std::move(key), speaker_flag, std::move(*sound));
    cache.add(buffer);
    return buffer;
}

// Buffers that callers still hold live on with their old samples and gain; only later requests
// decode afresh.
void clear_buffers() {
    const std::lock_guard held(cache_mutex);
    cache.clear();
}

std::int32_t faded_sound_level() {
    return FadedSoundVolume(settings::sound_levels().sound);
}

std::int32_t faded_voice_level() {
    return FadedSoundVolume(settings::sound_levels().voice);
}

void set_speaker_volume_hook(speaker_volume_hook_t hook) {
    speaker_volume = std::move(hook);
}

float voice_gain(std::u16string_view name, bool speaker_flag, float volume) {
    if (!(volume > 0) || faded_voice_level() <= 0 || name.empty()) {
        return 0;
    }
    const std::int32_t percent = speaker_volume ? speaker_volume(name, speaker_flag) : 100;
    // A speaker at 80 percent and a volume of 1.5 give 1.2, which buffer_t::play then splits
    // between two sounds.
    return percent > 0 ? static_cast<float>(percent) * volume / 100 : 0;
}

volume_scope_t::volume_scope_t(double factor)
    : saved_sound_level_(settings::sound_levels().sound), saved_voice_level_(settings::sound_levels().voice) {
    // A factor of 1 or more changes nothing, so a scope can only be used to turn down. 0.25
    // becomes 25 percent, and a negative factor becomes 0.
    if (factor < 1) {
        const double percent = std::max(factor, 0.0) * 100;
        settings::sound_levels().sound = SoundVolumeLevel(percent);
        settings::sound_levels().voice = VoiceVolumeLevel(percent);
    }
}

// Puts back the levels found at construction, even over a change made in the meantime. Nested
// scopes must therefore end in reverse order.
volume_scope_t::~volume_scope_t() {
    settings::sound_levels().sound = saved_sound_level_;
    settings::sound_levels().voice = saved_voice_level_;
}

void release_fade(std::int32_t key) {
    if (key != 0) {
        RemoveSoundFade(key);
    }
}

} // namespace velmora::sound
