#pragma once

#include "device/sound/sound_buffer.h"
#include "platform/audio/pcm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Sound effects and voice files, played by name under the player's volume settings and the fades.
/// Playing belongs to the main thread; the cache of decoded files may be used from any thread.
///
/// A volume is a gain: 1 is normal, and up to 2 is louder. A pan goes from -1 (left) to 1 (right).
/// Whatever cannot be heard or found is not played and gives an empty result, without a message.
namespace velmora::sound {

/// The folder that a file is in.
enum class kind_t { sound = 1, voice = 2 };

using instance_list_t = std::vector<std::shared_ptr<DSSound>>;

/// One decoded file, shared by the cache and by those who played it. Every play makes sounds of its own.
class buffer_t {
public:
    buffer_t(kind_t kind, std::u16string name, bool speaker_flag, audio::pcm_t sound);

    [[nodiscard]] kind_t kind() const { return kind_; }
    /// In upper case.
    [[nodiscard]] const std::u16string& name() const { return name_; }
    /// In seconds; never 0.
    [[nodiscard]] double duration() const;

    /// Works out the gain for a volume, which for a voice takes in its speaker's. False when that is silence.
    bool update_gain(float volume);
    /// Plays at a level of 0 to 10000. The sounds are handed to the list, or without one release themselves; each
    /// bears the file's name (`DSSound::GetName`), so that the live sounds tell what is playing.
    bool play(float volume, float pan, std::int32_t level, instance_list_t* instances = nullptr);

private:
    [[nodiscard]] std::shared_ptr<DSSound> create_instance(float pan, std::int32_t base, float gain) const;

    kind_t kind_;
    std::u16string name_;
    bool speaker_flag_;
    audio::pcm_t sound_;
    /// The gain for last_volume_, once it has been worked out.
    std::optional<float> gain_;
    float last_volume_ = 1;
};

/// Plays a file of the sound folder or, after a leading '*', of the voice folder; both at the sound-effect level.
std::shared_ptr<buffer_t> play(std::u16string_view name, float volume = 1, float pan = 0,
                               instance_list_t* instances = nullptr);
/// Plays a file at the voice level.
std::shared_ptr<buffer_t> play_file(kind_t kind, std::u16string_view name, bool speaker_flag, float volume, float pan);

/// A file from the cache, which decodes it when need be and keeps the 128 last used. It goes by the name alone.
[[nodiscard]] std::shared_ptr<buffer_t> get_buffer(kind_t kind, std::u16string_view name, bool speaker_flag);
/// Empties the cache. Its buffers remember the voice boost and the speakers' volumes, so do this when those change.
void clear_buffers();

/// The levels of the settings, under the fades.
[[nodiscard]] std::int32_t faded_sound_level();
[[nodiscard]] std::int32_t faded_voice_level();

/// The volume, in percent, of whoever speaks the voice file of this name. With remember set, the file becomes that
/// speaker's latest line.
using speaker_volume_hook_t = std::function<std::int32_t(std::u16string_view name, bool remember)>;
/// Without a hook, everyone speaks at 100.
void set_speaker_volume_hook(speaker_volume_hook_t hook);
/// The gain of a file of the voice folder at a volume; 0 when it would not be heard.
[[nodiscard]] float voice_gain(std::u16string_view name, bool speaker_flag, float volume);

/// While it lives, sounds and voices start at a share of their loudness.
class volume_scope_t {
public:
    explicit volume_scope_t(double factor);
    volume_scope_t(const volume_scope_t&) = delete;
    volume_scope_t& operator=(const volume_scope_t&) = delete;
    ~volume_scope_t();

private:
    std::int32_t saved_sound_level_;
    std::int32_t saved_voice_level_;
};

/// Ends a fade of settings/sound_fades.h. The key 0 is no fade.
void release_fade(std::int32_t key);

} // namespace velmora::sound
