/*
 * Plays effect sounds and voices through a replaceable player function, and keeps one name from
 * starting again too soon. A sound without delay is scaled and played at once; a delayed one
 * becomes a CSoundEffect that does the same work in its Update. Both paths claim the name in one
 * shared table of remaining seconds, which CountDownSoundHoldOffs must keep running down, or a
 * name once played stays blocked until the table is cleared.
 */
#include "effect/sound.h"

#include "device/sound/direct_sound.h"
#include "device/sound/sound_buffer.h"
#include "foundation/files/file_kinds.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"

#include <algorithm>
#include <map>

namespace {

constexpr double hold_off_seconds = 0.05;
constexpr std::int32_t full_volume = 10000;
// DirectSound allows volume and pan changes only on buffers created with these flags.
constexpr std::uint32_t buffer_flags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// The transparent comparison lets find take a string view without building a string.
std::map<std::u16string, double, std::less<>>& hold_offs() {
    static std::map<std::u16string, double, std::less<>> table;
    return table;
}

std::int32_t scaled_volume(std::int32_t tree_percent, std::int32_t percent, std::int32_t master) {
    // Percentages of 50 and 80 with a master of 10000 give 40, then 4000. The first division drops
    // its remainder before the master is applied; 64 bits keep the products from overflowing.
    const std::int64_t v = (std::int64_t{tree_percent} * percent / 100 * master) / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, full_volume));
}

void play(FILE_KIND kind, std::u16string_view name, std::int32_t volume) {
    // Turns a volume from 0 to 10000 into an attenuation from -10000 to 0, so 4000 becomes -6000,
    // or -60 dB.
    SoundEffectPlayer()(CreateFileName(kind, name), volume - full_volume);
}

} // namespace

std::function<void(std::u16string_view, std::int32_t)>& SoundEffectPlayer() {
    static std::function<void(std::u16string_view, std::int32_t)> player = [](std::u16string_view path,
                                                                              std::int32_t attenuation) {
        (void)DirectSound::PlayWave(path, attenuation, buffer_flags);
    };
    return player;
}

// A true result also claims the name, so ask only when the sound is about to be played; a second
// call at once gives false.
bool CheckSoundHoldOff(std::u16string_view name) {
    auto& table = hold_offs();
    if (table.find(name) != table.end()) {
        return false;
    }
    table.emplace(std::u16string(name), hold_off_seconds);
    return true;
}

void CountDownSoundHoldOffs(double seconds) {
    auto& table = hold_offs();
    for (auto it = table.begin(); it != table.end();) {
        it->second -= seconds;
        // Erasing returns the next entry, so the loop must not advance again. With frames of 0.02
        // s, an entry of 0.05 goes in the third.
        it = it->second <= 0 ? table.erase(it) : std::next(it);
    }
}

void ClearSoundHoldOffs() {
    hold_offs().clear();
}

bool PlaySoundEffect(std::u16string_view name, std::int32_t volume_percent, double delay) {
    // Volume, mute and hold-off are left for the moment the delay ends, not judged now.
    if (delay > 0) {
        new CSoundEffect(std::u16string(name), volume_percent, delay);
        return true;
    }
    // A sound started with the sound off holds nothing off: the stage starts muted copies of an effect before the
    // one that is to be heard.
    const std::int32_t master = FadedSoundVolume(settings::sound_levels().sound);
    if (master == 0 || CEffect::VolumePercent == 0) {
        return true;
    }
    if (!CheckSoundHoldOff(name)) {
        return true;
    }
    play(FILE_KIND::sound, name, scaled_volume(CEffect::VolumePercent, volume_percent, master));
    return true;
}

bool PlaySoundEffect(std::string_view name, std::int32_t volume_percent, double delay) {
    // Widens byte by byte, which suits ASCII names only.
    return PlaySoundEffect(std::u16string(name.begin(), name.end()), volume_percent, delay);
}

CSoundEffect::CSoundEffect(std::u16string name_, std::int32_t volume_percent, double delay)
    : CEffect(never_drawn_group, 1, 1, -delay, newest_free_slot), name(std::move(name_)), percent(volume_percent) {}

bool CSoundEffect::Update(double) {
    const std::int32_t master =
        FadedSoundVolume(sound ? settings::sound_levels().sound : settings::sound_levels().voice);
    // The mute test comes first so that a silent sound does not claim the name. Every path returns
    // false, so the effect ends with its first Update.
    if (master == 0 || !CheckSoundHoldOff(name)) {
        return false;
    }
    if (sound) {
        play(FILE_KIND::sound, name, scaled_volume(CEffect::VolumePercent, percent, master));
        return false;
    }
    // A voice ignores percent and follows only the tree's volume and the voice master.
    play(FILE_KIND::voice, name, static_cast<std::int32_t>(std::int64_t{CEffect::VolumePercent} * master / 100));
    return false;
}
