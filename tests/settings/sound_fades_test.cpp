/*
 * Checks the step from volumes and fades to the levels that sound is played at. Loudness tests
 * cover the logarithmic scale and the channel volumes; the others add fades on top and read the
 * faded volumes. Records and fades are shared state, so the fixture clears both when a test ends.
 */
#include "settings/loudness.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

class SoundFades : public testing::Test {
protected:
    SoundFades() { settings::reset_records(); }
    ~SoundFades() override {
        ResetSoundFades();
        settings::reset_records();
    }
};

using Loudness = SoundFades;

TEST_F(Loudness, TenTimesTheGainIs3320Louder) {
    // The result is 3320 x log10(gain), cut towards zero and held between -10000 and 0: a gain of
    // 0.5 gives -999.4 and so -999. Zero, negative gains and NAN are silence.
    const std::pair<double, int> cases[] = {{2, 0},         {1, 0},      {0.8, -321},  {0.5, -999},  {0.1, -3320},
                                            {1e-9, -10000}, {0, -10000}, {-1, -10000}, {NAN, -10000}};
    for (const auto& [gain, attenuation] : cases) {
        EXPECT_EQ(GainToAttenuation(gain), attenuation) << gain;
        EXPECT_EQ(VolumeToLevel(gain), attenuation + 10000) << gain;
    }
    EXPECT_EQ(ScaleAttenuation(-1000, 0.5), -1999);
    // A start above 0 counts as 0. A gain of 2 does raise -500, by 999, and the sum is then held
    // at 0.
    EXPECT_EQ(ScaleAttenuation(500, 0.5), -999);
    EXPECT_EQ(ScaleAttenuation(-500, 2), 0);
    // Silence stays silent: the gain alone would lift it by 9960.
    EXPECT_EQ(ScaleAttenuation(-10000, 1000), -10000);
}

TEST_F(Loudness, ChannelsFollowTheirVolumeTheMasterAndBothMutes) {
    settings::volume_t& volume = settings::volume();
    volume.voice.volume = 50;
    volume.back.volume = 10;
    // Music is linear, 35 x 100, while the other channels use the logarithmic scale.
    EXPECT_EQ(MusicVolumeLevel(), 3500);
    EXPECT_EQ(SoundVolumeLevel(), 9927);
    EXPECT_EQ(VoiceVolumeLevel(), 9001);
    EXPECT_EQ(BackVolumeLevel(), 6680);
    // The argument is a percentage of the voice volume: 20% of 50 is 10%, as loud as the back
    // volume above.
    EXPECT_EQ(VoiceVolumeLevel(20), 6680);

    volume.master.volume = 150;
    volume.music.volume = 100;
    volume.sound.mute = true;
    volume.back.volume = -5;
    EXPECT_EQ(MusicVolumeLevel(), 10000);
    EXPECT_EQ(SoundVolumeLevel(), 0);
    EXPECT_EQ(BackVolumeLevel(), 0);

    volume.master.mute = true;
    EXPECT_EQ(MusicVolumeLevel(), 0);
    EXPECT_EQ(VoiceVolumeLevel(), 0);
}

TEST_F(SoundFades, AFadeLowersOnlyWhatItAffects) {
    settings::sound_levels().music = 8000;
    // A level of 7 counts as full, so nothing is lowered.
    const sound_fade_id_t id = AddSoundFade(7, {.music = true});
    EXPECT_EQ(RefreshSoundFades(), sound_fade_targets_t{});
    EXPECT_EQ(FadedMusicVolume(), 8000);

    SetSoundFadeLevel(id, 0.5);
    // NAN is ignored and the 0.5 stays, which halves the music linearly to 4000.
    SetSoundFadeLevel(id, NAN);
    EXPECT_EQ(RefreshSoundFades(), sound_fade_targets_t{.music = true});
    EXPECT_EQ(FadedMusicVolume(), 4000);
    EXPECT_EQ(FadedSoundVolume(9000), 9000);

    // A fade without a usable level gets no id, only 0, and changes nothing.
    EXPECT_EQ(AddSoundFade(NAN, {true, true}), 0);
    RemoveSoundFade(id);
    SetSoundFadeLevel(id, 0);
    EXPECT_EQ(FadedMusicVolume(), 8000);
}

TEST_F(SoundFades, TheLowestFadeCounts) {
    const sound_fade_id_t quarter = AddSoundFade(0.25, {.sound = true});
    const sound_fade_id_t half = AddSoundFade(0.5, {.sound = true});
    // The quarter alone lowers by 1998; both gains multiplied would give 7002.
    EXPECT_EQ(FadedSoundVolume(10000), 8002);
    RemoveSoundFade(quarter);
    EXPECT_EQ(FadedSoundVolume(9000), 8001);
    EXPECT_EQ(FadedSoundVolume(0), 0);
    // A negative level counts as 0, which is silence.
    SetSoundFadeLevel(half, -3);
    EXPECT_EQ(FadedSoundVolume(10000), 0);
}

} // namespace
