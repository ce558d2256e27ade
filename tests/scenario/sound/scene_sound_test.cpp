/*
 * Plays the scene's music and sounds on the test sound device and checks which files sound and how
 * loudly. Music is judged by the stream's path and the mixed samples, other sounds by a text that
 * lists the playing buffers.
 */
#include "device/sound/direct_sound.h"
#include "device/sound/music.h"
#include "device/support/sound_fixture.h"
#include "foundation/files/file_kinds.h"
#include "foundation/support/log_capture.h"
#include "platform/os/code_page.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/sound/voices.h"
#include "script/variables.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using namespace scenario;
using test::put_wave;
using test::steady_sound;

class SceneSound : public testing::Test {
protected:
    SceneSound() {
        // There is a rain among the sounds and another among the voices, so two sounds can share a
        // name.
        for (const char* path : {"music/bgm01a.wav", "music/bgm02a.wav", "sound/rain.wav", "voice/rain.wav"}) {
            put_wave(path, steady_sound(1000, 44100));
        }
    }

    ~SceneSound() override {
        // This body runs before the members are destroyed, so the scene lets go of its sounds
        // while the device still exists.
        reset_scene_sound();
        set_named_int(music_variable, 0);
    }

    /// Names of what is sounding, oldest first, with the volume in hundredths of a decibel.
    static std::string heard() {
        std::string all;
        for (const auto& sound : DirectSound::GetBufferList()) {
            if (sound->IsPlaying()) {
                all += os::to_utf8(sound->GetName()) + ':' + std::to_string(sound->GetVolume()) + ' ';
            }
        }
        return all;
    }

    static bool streams(std::int32_t number) {
        music_stream_t* stream = MusicWindow::Get()->GetStream();
        return stream && stream->has_path(CreateFileName(FILE_KIND::music, number));
    }

    test::sound_device_t sound;
    test::log_capture_t log;
};

TEST_F(SceneSound, APieceKeepsThePathItWasStartedWith) {
    // The path that the scene builds is gone when the call returns, and the music thread reads on.
    play_music(1, 1, 100);
    // The waves hold the steady value 1000, so a gap would show as another sample.
    EXPECT_THAT(sound.mix(100), testing::Each(1000));
    EXPECT_TRUE(streams(1));
    play_music(2, 1, 100);
    EXPECT_TRUE(streams(2));
    EXPECT_FALSE(streams(1));
    EXPECT_THAT(sound.mix(100), testing::Each(1000));
    EXPECT_EQ(get_named_int(music_variable), 2);
}

TEST_F(SceneSound, NamesReachOnlyTheScenesOwnSounds) {
    ASSERT_TRUE(PlayVoice(u"rain"));
    play_sound(u"rain", u"rain", 50, {});
    fade_sound(u"rain", 10, 0);
    stop_sound(u"rain");
    // Only the voice is left, still at 0: the fade and the stop reached the scene's sound alone.
    EXPECT_EQ(heard(), "rain:0 ");
}

} // namespace
