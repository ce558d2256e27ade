/*
 * Plays a sample at a channel's level and carries level changes to sounds that already exist. A
 * player keeps pointers to the level and the boost switch, not copies, so after a slider has
 * changed the setting a call of apply() is enough, and the pointed-to values must outlive the
 * player. The three players are function-local statics that their callers share.
 */
#include "app/dialogs/settings/sample_player.h"

#include "device/sound/direct_sound.h"
#include "foundation/files/file_kinds.h"
#include "settings/loudness.h"
#include "settings/settings.h"
#include "settings/speakers.h"

namespace app {
namespace {

constexpr std::int32_t whole_percent = 100;
constexpr std::u16string_view sound_effect_sample = u"se076";

} // namespace

float VolumeSamplePlayer::current_factor() const {
    return config_.boost && config_.boost_factor && *config_.boost ? *config_.boost_factor : 1.0F;
}

bool VolumeSamplePlayer::play() {
    // The factor is handed over when the buffer is created, so a changed factor drops the old
    // buffer and the block below makes a new one.
    if (const float factor = current_factor(); factor != sample_factor_) {
        sample_factor_ = factor;
        sample_.reset();
    }
    if (!sample_ && !sample_name_.empty() && DirectSound::Get()) {
        const FILE_KIND kind = config_.channel == sound_channel_t::voice ? FILE_KIND::voice : FILE_KIND::sound;
        std::shared_ptr<DSSound> made;
        if (SUCCEEDED(DirectSound::CreateWaveBuffer(CreateFileName(kind, sample_name_), made, DSBCAPS_CTRLVOLUME, 0,
                                                    sample_factor_)) &&
            made) {
            made->channel = config_.channel;
            made->volume_percent = whole_percent;
            made->SetVolume(LevelToAttenuation(*config_.volume));
            made->Play(config_.loop ? DSBPLAY_LOOPING : 0);
            sample_ = std::move(made);
        }
    }
    // A player without a sample name, such as back_voice_player(), reports false here, yet apply()
    // still sets the level of its channel.
    playing_ = sample_ != nullptr;
    apply();
    return playing_;
}

void VolumeSamplePlayer::stop() {
    sample_.reset();
    playing_ = false;
    apply();
}

void VolumeSamplePlayer::apply() {
    if (!DirectSound::Get()) {
        return;
    }
    if (config_.whole_channel) {
        for (const std::shared_ptr<DSSound>& sound : DirectSound::GetBufferList()) {
            if (sound->channel == config_.channel) {
                apply_level(*sound, *config_.volume);
            }
        }
    } else if (sample_) {
        apply_level(*sample_, *config_.volume);
    }
}

// A level equal to full_level gives attenuation 0, the loudest in DirectSound, and lower levels
// give negative values. A sound started at 50 percent has its attenuation scaled with 0.5; at 100
// percent the scaling is skipped.
void apply_level(DSSound& sound, std::int32_t level) {
    std::int32_t attenuation = level - full_level;
    if (sound.volume_percent < whole_percent) {
        attenuation = ScaleAttenuation(attenuation, sound.volume_percent / 100.0);
    }
    if (attenuation != sound.GetVolume()) {
        sound.SetVolume(attenuation);
    }
}

VolumeSamplePlayer& sound_effect_player() {
    static VolumeSamplePlayer player(
        {.channel = sound_channel_t::effect, .sample = sound_effect_sample, .volume = &settings::sound_levels().sound});
    return player;
}

VolumeSamplePlayer& voice_player() {
    // Static because the player keeps its address for as long as it lives.
    static constexpr float boost_factor = settings::volume_t::voice_power_gain;
    static VolumeSamplePlayer player({.channel = sound_channel_t::voice,
                                      .sample = settings::default_voice_sample,
                                      .volume = &settings::sound_levels().voice,
                                      .boost = &settings::volume().voice_power,
                                      .boost_factor = &boost_factor});
    return player;
}

VolumeSamplePlayer& back_voice_player() {
    static VolumeSamplePlayer player(
        {.channel = sound_channel_t::voice, .volume = &settings::sound_levels().back_voice});
    return player;
}

} // namespace app
