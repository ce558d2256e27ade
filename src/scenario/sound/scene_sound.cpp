/*
 * Plays a scene's music and its sound effects. During a fast-forward, music requests are recorded
 * in fast_forward().music() and one-shot sounds are dropped, but looping sounds do start, and
 * resume_scene_sounds() starts them over afterwards. looping_sounds keeps the looping ones
 * together with their file names for that purpose, while a sound is looked up by name in the
 * device's own buffer list.
 */
#include "scenario/sound/scene_sound.h"

#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "device/sound/music.h"
#include "foundation/files/file_kinds.h"
#include "scenario/flow/variable_list.h"
#include "scenario/sound/back_voices.h"
#include "scenario/sound/levels.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "script/variables.h"
#include "settings/sound_fades.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenario {
namespace {

struct looping_sound_t {
    std::u16string file;
    std::shared_ptr<DSSound> sound;
};

std::vector<looping_sound_t> looping_sounds;
bool restart_music = false;

/// Voices and back voices go by the names of their files, so only the scene's own sounds answer to a name.
std::shared_ptr<DSSound> find_named_sound(std::u16string_view name) {
    for (const std::shared_ptr<DSSound>& sound : DirectSound::GetBufferList()) {
        if (!name.empty() && sound->channel == sound_channel_t::effect && sound->GetName() == name) {
            return sound;
        }
    }
    return nullptr;
}

} // namespace

void play_music(std::int32_t number, std::uint32_t mode, std::int32_t volume) {
    // A fast-forward leaves the mark standing, so that the first real call after it still restarts
    // the piece. A real call uses the mark up, even if it asks for another piece.
    const bool restart = fast_forwarding() ? restart_music : std::exchange(restart_music, false);
    if (number == get_named_int(music_variable) && !restart) {
        return;
    }
    // Written during a fast-forward too, so a repeated request for the same number returns early
    // there as well.
    set_named_int(music_variable, number);
    if (fast_forwarding()) {
        fast_forward().music() = {number, mode, volume};
    } else if (number == 0) {
        stop_music();
    } else {
        PlayMusic(CreateFileName(FILE_KIND::music, number), music_mode_t{mode},
                  percent_of_level(volume, FadedMusicVolume()));
        refresh_variable_list();
    }
}

void stop_music() {
    set_named_int(music_variable, 0);
    if (fast_forwarding()) {
        fast_forward().music().number = 0;
    } else {
        StopMusic();
        refresh_variable_list();
    }
}

void set_music_volume(std::int32_t volume, double seconds) {
    if (fast_forwarding()) {
        fast_forward().music().volume = volume;
    } else if (skipping()) {
        // While pages are being skipped the volume jumps, and the seconds are ignored.
        SetMusicVolume(percent_of_level(volume, FadedMusicVolume()));
    } else {
        FadeMusic(fade_milliseconds(seconds), percent_of_level(volume, FadedMusicVolume()));
    }
}

void mark_music_for_restart() {
    restart_music = true;
}

void play_sound(std::u16string_view file, std::u16string_view name, std::int32_t volume, std::optional<bool> loop) {
    const std::int32_t level = velmora::sound::faded_sound_level();
    if (level == 0) {
        return;
    }
    if (!name.empty()) {
        stop_sound(name);
    }
    const bool looping = loop.value_or(!name.empty());
    std::shared_ptr<DSSound> sound;
    if ((fast_forwarding() && !looping) ||
        FAILED(DirectSound::CreateWaveBuffer(CreateFileName(FILE_KIND::sound, file), sound))) {
        return;
    }
    sound->SetName(name);
    sound->channel = sound_channel_t::effect;
    // The script's own percentage is kept, not the scaled one, because resume_scene_sounds() hands
    // it back to play_sound(), which applies the level again. At a level of 80, a volume of 50
    // plays at 40 and is kept as 50.
    sound->volume_percent = volume;
    sound->SetVolume(LevelToAttenuation(percent_of_level(volume, level)));
    if (looping) {
        sound->Play(DSBPLAY_LOOPING);
        looping_sounds.push_back({std::u16string(file), std::move(sound)});
    } else {
        sound->PlayAndDelete();
    }
}

void stop_sound(std::u16string_view name) {
    if (name.empty()) {
        // One-shot sounds are not in this list and are left to finish.
        looping_sounds.clear();
    } else if (const std::shared_ptr<DSSound> sound = find_named_sound(name)) {
        sound->Stop();
        // A one-shot sound lingers until its timer releases it, and must not be found in place of its successor.
        sound->SetName({});
        std::erase_if(looping_sounds, [&](const looping_sound_t& listed) { return listed.sound == sound; });
    }
}

void fade_sound(std::u16string_view name, std::int32_t volume, double seconds) {
    if (const std::shared_ptr<DSSound> sound = find_named_sound(name)) {
        // The target is recorded as the sound's volume_percent at once, so a sound resumed in the
        // middle of a fade comes back at the volume the fade was heading for.
        fade_sound_to(*sound, volume, velmora::sound::faded_sound_level(), seconds);
    }
}

void resume_scene_sounds() {
    // The list is taken out first, since play_sound() appends to looping_sounds and would
    // otherwise invalidate the loop.
    for (const auto& [file, sound] : std::exchange(looping_sounds, {})) {
        // Copied before the name is blanked below. The loop still holds the old sound while its
        // successor starts, so the old one must no longer answer to the name.
        const std::u16string name = sound->GetName();
        sound->Stop();
        sound->SetName({});
        play_sound(file, name, sound->volume_percent, true);
    }
    for (auto& [id, player] : back_voice_channels()) {
        player.start();
    }
}

void reset_scene_sound() {
    // Goes straight to the device: stop_music() would merely take a note during a fast-forward,
    // and would also write "MusicNo".
    StopMusic();
    restart_music = false;
    looping_sounds.clear();
    stop_all_voices();
    back_voice_channels().clear();
}

} // namespace scenario
