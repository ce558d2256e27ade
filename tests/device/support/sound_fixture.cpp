/*
 * Brings sound up and down around a test, and makes the constant sounds and WAVE files it plays.
 * Volumes and levels return to their defaults before the device starts. The destructor takes
 * things down in reverse, the music player before the device, and then clears fades, buffers,
 * speaker hook and voices, which would otherwise carry over into the next test.
 */
#include "device/support/sound_fixture.h"

#include "content/wave_writer.h"
#include "device/sound/game_sound.h"
#include "device/sound/music.h"
#include "device/sound/voices.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"
#include "support/sandbox.h"

namespace test {

sound_device_t::sound_device_t(sound_output_t output) {
    settings::volume() = {};
    settings::sound_levels() = {};
    DirectSound::Initialize(output);
    MusicWindow::Create();
}

sound_device_t::~sound_device_t() {
    MusicWindow::Destroy();
    DirectSound::Release();
    ResetSoundFades();
    velmora::sound::clear_buffers();
    velmora::sound::set_speaker_volume_hook({});
    velmora::sound::reset_voices();
    velmora::sound::voice_table.fld_reset();
}

samples_t sound_device_t::mix(std::size_t frames) {
    return test::mix(DirectSound::Get()->GetMixer(), frames);
}

audio::pcm_t steady_sound(std::int16_t value, std::size_t frames) {
    return content::make_sound(samples_t(frames, value));
}

void put_wave(std::string_view path, const audio::pcm_t& sound) {
    write_file(game_folder() / path, content::write_wave(sound));
}

} // namespace test
