/*
 * Sounds are created on a device that is mixed by hand, so that volumes, pans, fades and ceilings
 * can be checked as exact sample values. Two things move time separately: device.mix advances the
 * playing cursors, and wait advances the clock and runs the timers behind fades and self-releasing
 * sounds. A sound that has played to its end therefore stays in the buffer list until a wait
 * follows. Volumes are hundredths of a decibel, so -2000 is a tenth of the amplitude. Two tests
 * call Initialize instead, for an opened output and a missing one.
 */
#include "device/sound/direct_sound.h"

#include "content/wave_writer.h"
#include "device/support/sound_fixture.h"
#include "foundation/files/file_kinds.h"
#include "foundation/support/log_capture.h"
#include "platform/os/clock.h"
#include "platform/window/queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using test::steady_sound;
using testing::ContainsRegex;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class SoundDevice : public testing::Test {
protected:
    static std::shared_ptr<DSSound> create(audio::pcm_t sound, std::uint32_t flags = DSBCAPS_CTRLVOLUME) {
        std::shared_ptr<DSSound> out;
        EXPECT_EQ(DirectSound::CreateBuffer(out, flags, std::move(sound)), S_OK);
        return out;
    }

    /// Lets timers run. Sounds move on only by mixing.
    void wait(int milliseconds) {
        // The queue is emptied after every 10 ms, so the steps of a fade run at their own times
        // instead of after one big jump.
        for (int passed = 0; passed < milliseconds; passed += 10) {
            clock.advance(0.01);
            window::dispatch_pending();
        }
    }

    os::manual_clock_t clock;
    test::log_capture_t log;
    test::sound_device_t device;
};

TEST_F(SoundDevice, PlaysAFileOnceAtAVolumeAndGainAndThenFreesIt) {
    test::put_wave("sound/se001.wav", steady_sound(10000));
    ASSERT_EQ(DirectSound::PlayWave(CreateFileName(FILE_KIND::sound, u"se001"), -2000, DSBCAPS_CTRLVOLUME, 2), S_OK);
    // Three seconds of timers must not end the sound, because none of it has been mixed yet. After
    // that, 10000 * 0.1 for the volume * 2 for the gain makes 2000.
    wait(3000);
    EXPECT_THAT(device.mix(4410), Each(2000));
    EXPECT_THAT(DirectSound::GetBufferList(), SizeIs(1));
    wait(1000);
    EXPECT_THAT(DirectSound::GetBufferList(), IsEmpty());
}

TEST_F(SoundDevice, LogsWhatItCannotMake) {
    // The pointer starts out filled, so that the failing call can be seen to empty it.
    std::shared_ptr<DSSound> sound = create(steady_sound(1));
    EXPECT_EQ(DirectSound::CreateWaveBuffer(u"missing.wav", sound), E_FAIL);
    EXPECT_FALSE(sound);
    EXPECT_THAT(log.take(), ContainsRegex("DirectSound::CreateWaveBuffer: .* \".*/missing.wav\""));

    test::put_wave("wide.wav", {audio::make_format(1, 44100, 24), os::bytes_t(30)});
    EXPECT_EQ(DirectSound::PlayWave(u"wide.wav", 0), DSERR_BADFORMAT);
    EXPECT_THAT(log.take(), HasSubstr("DirectSound::CreateBuffer: "));
}

TEST_F(SoundDevice, ASelfReleasingPlayDropsOnlyItsOwnReference) {
    // Both calls make the sound hold itself until it ends. Playing twice must not leave a second
    // reference behind: the count returns to the one in kept, and the sound can be played again.
    for (const auto play : {&DSSound::PlayAndDelete, &DSSound::PlayAndRelease}) {
        const std::shared_ptr<DSSound> kept = create(steady_sound(7, 10));
        (*kept.*play)();
        (*kept.*play)();
        device.mix(10);
        wait(1000);
        EXPECT_EQ(kept.use_count(), 1);
        EXPECT_EQ(kept->Play(), S_OK);
        EXPECT_THAT(device.mix(10), Each(7));
    }
}

TEST_F(SoundDevice, AFadeTakesAHundredStepsAndDoesNotKeepTheSoundAlive) {
    std::shared_ptr<DSSound> sound = create(steady_sound(10000, 10));
    sound->PlayAndDelete();
    // A step is 2000 / 100 = 20 ms and -2050 / 100 = -20 in whole numbers. So 50 steps give -1000,
    // 99 give -1980, and the last one sets the target itself, which makes up the remainder.
    sound->FadeVolume(-2050, 2000);
    wait(1000);
    EXPECT_EQ(sound->GetVolume(), -1000);
    EXPECT_THAT(device.mix(1), Each(3162));
    wait(980);
    EXPECT_EQ(sound->GetVolume(), -1980);
    wait(20);
    EXPECT_EQ(sound->GetVolume(), -2050);

    // The fade has most of its minute left when the sound ends, yet the list empties, so a pending
    // fade holds no owning reference.
    sound->FadeVolume(0, 60000);
    sound.reset();
    device.mix(10);
    wait(2000);
    EXPECT_THAT(DirectSound::GetBufferList(), IsEmpty());
}

TEST_F(SoundDevice, TheCeilingCapsOldAndNewSoundsUntilItIsLifted) {
    const auto before = create(steady_sound(10000));
    before->Play();
    set_sound_ceiling(-2000);
    const auto during = create(steady_sound(100));
    during->Play();
    EXPECT_EQ(SoundCeiling(), -2000);
    // Both sounds are held at -2000, which gives 1000 + 10. Below the ceiling a sound's own volume
    // counts, so -4000 gives 100 + 10. Lifting the ceiling gives 100 + 100, as it never replaced
    // the sounds' own volumes.
    EXPECT_THAT(device.mix(1), Each(1010));
    before->SetVolume(-4000);
    EXPECT_THAT(device.mix(1), Each(110));
    set_sound_ceiling(0);
    EXPECT_THAT(device.mix(1), Each(200));
}

TEST_F(SoundDevice, PanNeedsItsControl) {
    EXPECT_EQ(create(steady_sound(1))->SetPan(100), DSERR_CONTROLUNAVAIL);
    const auto sound = create(steady_sound(1000), DSBCAPS_CTRLPAN);
    // A negative pan lowers the right side, here by 20 dB from 1000 to 100.
    sound->SetPan(-2000);
    sound->Play();
    EXPECT_THAT(device.mix(1), ElementsAre(1000, 100));
}

TEST_F(SoundDevice, TellsTheTimeLeft) {
    const auto sound = create(steady_sound(1, 44100));
    sound->Play();
    // 11025 of 44100 frames are a quarter of a second. The cursor counts bytes, two to a frame.
    device.mix(11025);
    EXPECT_EQ(sound->GetStatus(), DSBSTATUS_PLAYING);
    EXPECT_EQ(sound->GetCurrentPosition(), 22050u);
    EXPECT_EQ(sound->GetDuration(), 1.0);
    EXPECT_EQ(sound->GetRemainingTime(), 0.75);
    sound->Play(DSBPLAY_LOOPING);
    EXPECT_EQ(sound->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(sound->GetRemainingTime(), INFINITY);
    sound->Stop();
    EXPECT_EQ(sound->GetRemainingTime(), 1.0);
}

TEST_F(SoundDevice, TheLevelIsTheMeanSizeAroundTheCursor) {
    // A tenth of a second of silence, and then as long with 1000 on the left and -3000 on the right.
    test::samples_t samples(4410 * 2);
    for (int frame = 0; frame < 4410; ++frame) {
        samples.insert(samples.end(), {1000, -3000});
    }
    const auto sound = create(content::make_sound(samples, 2));
    sound->Play();
    // The steps add up to cursors at 0, 4410, 8410 and 8819. At 4410 half of the measured stretch
    // is silent and half has a mean size of (1000 + 3000) / 2, which makes 1000. One frame before
    // the end the level is 0, although the samples there are loud.
    const std::pair<std::size_t, std::uint32_t> steps[] = {{0, 0}, {4410, 1000}, {4000, 2000}, {409, 0}};
    for (const auto& [frames, level] : steps) {
        device.mix(frames);
        EXPECT_EQ(sound->GetCurrentLevel(), level) << frames;
    }
    // Eight-bit samples are scaled up to the 16-bit range: 10 away from 128 counts as 10 * 256.
    EXPECT_EQ(create({audio::make_format(1, 8000, 8), {138, 118, 138, 118}})->GetCurrentLevel(), 2560u);
}

TEST_F(SoundDevice, FindsTheOldestSoundOfAName) {
    const std::shared_ptr<DSSound> sounds[] = {create(steady_sound(1)), create(steady_sound(1)),
                                               create(steady_sound(1))};
    sounds[1]->SetName(u"rain");
    sounds[2]->SetName(u"rain");
    EXPECT_EQ(find_scene_sound(u"rain"), sounds[1]);
    EXPECT_FALSE(find_scene_sound(u"Rain"));
    // The first sound was given no name, but an empty name must not find it.
    EXPECT_FALSE(find_scene_sound(u""));
}

TEST_F(SoundDevice, SoundsThatOutliveTheDeviceAreHarmless) {
    const auto kept = create(steady_sound(1));
    kept->PlayAndRelease();
    kept->FadeVolume(-100, 100);
    create(steady_sound(1))->PlayAndDelete();
    DirectSound::Release();
    // Timers left over from the fade and the self-releasing plays get their chance to run here,
    // after the device is gone.
    wait(2000);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(kept->GetStatus(), 0u);
    EXPECT_EQ(kept->SetVolume(-5), DSERR_UNINITIALIZED);
    EXPECT_FALSE(kept->GetRemainingTime());
    EXPECT_EQ(kept->PlayAndDelete(), DSERR_UNINITIALIZED);
    EXPECT_THAT(log.take(), HasSubstr("DSSound::PlayAndDelete: "));
    EXPECT_EQ(DirectSound::PlayWave(u"any.wav", 0), E_FAIL);
}

TEST_F(SoundDevice, ReportsTheCardThatItOpens) {
    ASSERT_EQ(DirectSound::Initialize(), S_OK);
    EXPECT_TRUE(DirectSound::Get()->IsAudible());
    EXPECT_THAT(DirectSound::Get()->GetDrivers(), SizeIs(1));
    EXPECT_THAT(log.take(), ContainsRegex("Sound Driver Name: .+\nDriver File Name: dummy\n"
                                          "Driver Version: 2\\.[0-9]{2}\\.[0-9]{2}\\.0000\n"));
}

TEST(SoundDriverReport, NamesTheModuleOrElseTheHardware) {
    struct case_t {
        audio::driver_info_t driver;
        const char* hardware_id;
        const char* file;
        const char* version;
        const char* lines;
    };
    // Without a module name the hardware id takes its place and the label of the line changes with
    // it. The version pads its middle parts to two digits and the last to four.
    const case_t cases[] = {
        {{"Speakers", "pulseaudio", {2, 30, 5, 0}},
         "",
         "pulseaudio",
         "2.30.05.0000",
         "Sound Driver Name: Speakers\nDriver File Name: pulseaudio\nDriver Version: 2.30.05.0000\n"},
        {{"Speakers", "", {}},
         "usb:0d8c:0014",
         "usb:0d8c:0014",
         "0.00.00.0000",
         "Sound Driver Name: Speakers\nHardware ID: usb:0d8c:0014\nDriver Version: 0.00.00.0000\n"},
    };
    test::log_capture_t log;
    for (const auto& [driver, hardware_id, file, version, lines] : cases) {
        const SoundDriverInfo info = ReportSoundDriver(driver, hardware_id);
        EXPECT_EQ(info.driver_file, file);
        EXPECT_EQ(info.version_text(), version);
        EXPECT_EQ(log.take(), lines);
    }
}

TEST_F(SoundDevice, WithoutACardSoundsStillEndInTime) {
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    ASSERT_EQ(DirectSound::Initialize(), S_FALSE);
    EXPECT_FALSE(DirectSound::Get()->IsAudible());
    EXPECT_THAT(log.take(), HasSubstr("DirectSound::Initialize: "));

    // 66150 frames last 1.5 seconds. Nothing is mixed here: without a card the clock alone moves
    // the sound, so half a second is left after the first wait.
    create(steady_sound(1, 66150))->PlayAndDelete();
    wait(1000);
    EXPECT_EQ(DirectSound::GetBufferList().at(0)->GetRemainingTime(), 0.5);
    wait(1000);
    EXPECT_THAT(DirectSound::GetBufferList(), IsEmpty());
}

} // namespace
