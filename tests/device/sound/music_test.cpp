/*
 * Music is written with samples that number their frames, played through MusicWindow and compared
 * with what the hand-mixed device gives out. It runs through a ring that a thread refills in the
 * background; expect_to_hear outruns that thread and so calls refill itself after every block.
 * Elapsed time and fades follow the manual clock through wait, while the place in the piece
 * follows mixing. Other tests cover restarts, pauses, ceilings, release of the device and changes
 * while a card is playing.
 */
#include "device/sound/music.h"

#include "content/archive_writer.h"
#include "content/wave_writer.h"
#include "device/support/sound_fixture.h"
#include "foundation/files/archives.h"
#include "foundation/files/file_kinds.h"
#include "foundation/support/log_capture.h"
#include "platform/os/clock.h"
#include "platform/window/queue.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using test::put_wave;
using test::samples_t;
using test::steady_sound;
using testing::Each;
using testing::IsEmpty;

/// Of stereo music.
constexpr std::size_t ring_frames = music_stream_t::ring_size / 4;

/// Stereo samples in which no frame is silent or like another, so that any gap, repeat or slip shows.
samples_t numbered_frames(std::size_t count, int mark) {
    samples_t samples;
    // The left side counts to 29999 and starts again, and the right side counts those rounds up
    // from mark: frame 70000 with mark 1 is (10000, 3). A mark above 0 keeps frame 0 from being
    // silent, and marks far apart tell an introduction from its loop.
    for (std::size_t frame = 0; frame < count; ++frame) {
        samples.push_back(static_cast<std::int16_t>(frame % 30000));
        samples.push_back(static_cast<std::int16_t>(frame / 30000 + mark));
    }
    return samples;
}

/// The first frames of an introduction followed by endless repeats, or by silence when there is nothing to repeat.
samples_t sequence(samples_t intro, const samples_t& repeated, std::size_t frames) {
    // Without the check for an empty list this loop would never end. The resize below then cuts
    // the surplus or fills up with silence.
    while (!repeated.empty() && intro.size() < frames * 2) {
        intro.insert(intro.end(), repeated.begin(), repeated.end());
    }
    intro.resize(frames * 2);
    return intro;
}

os::bytes_t stereo_file(const samples_t& samples) {
    return content::write_wave(content::make_sound(samples, 2));
}

class Music : public testing::Test {
protected:
    // A mounted archive would otherwise stay in place for the tests that follow.
    ~Music() override { UnmountPakFiles(); }

    static std::u16string path() { return CreateFileName(FILE_KIND::music, 3); }
    static MusicWindow& player() { return *MusicWindow::Get(); }

    static void put(const char* name, const os::bytes_t& file) {
        test::write_file(test::game_folder() / "music" / name, file);
    }

    /// Mixes far faster than the thread would keep up with.
    void expect_to_hear(const samples_t& expected) {
        // The uneven size makes blocks end at ever different places in the ring and the piece.
        constexpr std::size_t block_frames = 7001;
        samples_t heard;
        while (heard.size() < expected.size()) {
            const samples_t block = device.mix(std::min(block_frames, (expected.size() - heard.size()) / 2));
            heard.insert(heard.end(), block.begin(), block.end());
            player().GetStream()->refill();
        }
        const auto first_wrong = std::ranges::mismatch(heard, expected).in1;
        EXPECT_TRUE(first_wrong == heard.end()) << "wrong from frame " << (first_wrong - heard.begin()) / 2;
    }

    void wait(std::chrono::milliseconds time) {
        for (; time > 0ms; time -= 10ms) {
            clock.advance(10ms);
            window::dispatch_pending();
        }
    }

    os::manual_clock_t clock;
    test::log_capture_t log;
    test::sound_device_t device;
};

TEST_F(Music, PiecesOfAnyLengthPlayOnceOrLoopWithoutAGap) {
    // A piece as long as the ring, and one a frame longer, test the edge where both ends meet.
    // Played once, a piece is followed for more than a whole ring of silence, so that old contents
    // coming round again would show.
    for (const std::size_t length : {std::size_t{25000}, ring_frames, ring_frames + 1, std::size_t{100003}}) {
        SCOPED_TRACE(length);
        const samples_t piece = numbered_frames(length, 1);
        put("bgm03a.wav", stereo_file(piece));
        PlayMusic(path(), music_mode_t::loop, 10000);
        expect_to_hear(sequence({}, piece, 2 * length + 1000));
        PlayMusic(path(), music_mode_t::once, 10000);
        expect_to_hear(sequence(piece, {}, length + ring_frames + 1000));
    }
}

TEST_F(Music, AnIntroductionLeadsIntoItsLoopWithoutAGap) {
    // The pair without a loop file must come first, because the bgm03b.wav of a later round stays
    // in the folder. In that round the introduction itself repeats.
    const std::pair<std::size_t, std::size_t> lengths[] = {{80000, 0}, {80000, 70001}, {100, 90000}, {60000, 777}};
    for (const auto& [intro_length, loop_length] : lengths) {
        SCOPED_TRACE(loop_length);
        const samples_t intro = numbered_frames(intro_length, 1);
        const samples_t loop = loop_length == 0 ? intro : numbered_frames(loop_length, 100);
        put("bgm03a.wav", stereo_file(intro));
        if (loop_length != 0) {
            put("bgm03b.wav", stereo_file(loop));
        }
        PlayMusic(path(), music_mode_t::intro_then_loop, 10000);
        expect_to_hear(sequence(intro, loop, 230000));
    }
    EXPECT_EQ(log.take(), "");
}

TEST_F(Music, PackedMusicPlaysThrough) {
    const samples_t intro = numbered_frames(80000, 1);
    const samples_t loop = numbered_frames(30000, 100);
    test::write_file(
        test::game_folder() / "music.pak",
        content::write_archive({{u"music/bgm03a.wav", stereo_file(intro)}, {u"music/bgm03b.wav", stereo_file(loop)}}));
    ASSERT_TRUE(MountPakFiles(CreateFileName(FILE_KIND::plain, u"music.pak")));
    PlayMusic(path(), music_mode_t::intro_then_loop, 10000);
    expect_to_hear(sequence(intro, loop, 180000));
}

TEST_F(Music, WhatACutFileLacksIsSilence) {
    samples_t piece = numbered_frames(120000, 1);
    os::bytes_t file = stereo_file(piece);
    // The header still claims 120000 frames, so the missing 50000 are heard as silence and the
    // repeat starts at 120000, not at 70000.
    file.resize(44 + 70000 * 4);
    put("bgm03a.wav", file);
    std::fill(piece.begin() + 70000 * 2, piece.end(), 0);
    PlayMusic(path(), music_mode_t::loop, 10000);
    expect_to_hear(sequence({}, piece, 130000));
}

TEST_F(Music, SurvivesDamagedFiles) {
    // Four frames of introduction are over well within the 100 mixed, so a damaged file that still
    // plays also goes through the change to the undamaged loop.
    test::feed_damaged(
        stereo_file(numbered_frames(4, 1)),
        [&](os::byte_view_t damaged) {
            put("bgm03a.wav", {damaged.begin(), damaged.end()});
            put("bgm03b.wav", stereo_file(numbered_frames(500, 1)));
            PlayMusic(path(), music_mode_t::intro_then_loop, 10000);
            device.mix(100);
        },
        100);
}

TEST_F(Music, ItsThreadKeepsTheRingFilledAndEndsWithTheDevice) {
    // The piece is one ring of silence and then one ring of 1000. While the first ring plays, a
    // 1000 behind the cursor can only have been written by the thread.
    samples_t piece(ring_frames * 2);
    piece.resize(ring_frames * 4, 1000);
    put("bgm03a.wav", stereo_file(piece));
    PlayMusic(path(), music_mode_t::loop, 10000);
    constexpr std::size_t refill_frames = 0x8000 / 4;
    for (std::size_t played = 0; played < ring_frames - refill_frames; played += refill_frames) {
        EXPECT_THAT(device.mix(refill_frames), Each(0));
        // Half of what the level measures lies behind the cursor, where the thread writes.
        while (DirectSound::GetBufferList().at(0)->GetCurrentLevel() != 500u) {
            // The level is (1000 + 0) / 2 = 500 once the part just played has been overwritten.
            // Waiting for that keeps the mixing from overtaking the thread.
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_THAT(device.mix(refill_frames), Each(0));
    // The part played last may not be refilled yet, so this stops one refill short of a full ring.
    EXPECT_THAT(device.mix(ring_frames - refill_frames), Each(1000));

    DirectSound::Release();
    EXPECT_FALSE(player().IsRunning());
    // With the device gone, these calls and the timers that run in wait have nothing to act on and
    // must simply return.
    FadeMusic(0, 0);
    wait(100ms);
    EXPECT_FALSE(MusicWindow::Create());
    PlayMusic(path(), music_mode_t::loop, 10000);
}

TEST_F(Music, CanBeChangedAtAnyMomentWhileACardPlaysIt) {
    put("bgm03a.wav", stereo_file(numbered_frames(100000, 1)));
    ASSERT_EQ(DirectSound::Initialize(), S_OK);
    for (int round = 0; round < 3; ++round) {
        PlayMusic(path(), music_mode_t::intro_then_loop, 10000);
        // The position is in bytes. Round 0 goes on to the next start at once, the other two after
        // 30000 and 60000 bytes, so the music is replaced at different stages.
        for (int volume = 0; DirectSound::GetBufferList().at(0)->GetCurrentPosition() < 30000u * round; ++volume) {
            PauseMusic(true);
            SetMusicVolume(volume);
            PauseMusic(false);
            std::this_thread::sleep_for(1ms);
        }
    }
    StopMusic();
    EXPECT_THAT(DirectSound::GetBufferList(), IsEmpty());
}

TEST_F(Music, ThePiecePlayingIsNotRestarted) {
    const samples_t piece = numbered_frames(1000, 1);
    put("bgm03a.wav", stereo_file(piece));
    const auto next_frame = [&] { return device.mix(1).front(); };
    player().Play(u"music\\bgm03a.wav", music_mode_t::loop);
    device.mix(10);
    // The same path in other letter case counts as the same piece, so frame 10 follows the ten
    // already played.
    player().Play(u"MUSIC\\BGM03A.WAV", music_mode_t::loop);
    EXPECT_EQ(next_frame(), 10);

    StopMusic();
    player().Play(u"music\\bgm03a.wav", music_mode_t::intro_then_loop);
    device.mix(5);
    EXPECT_EQ(next_frame(), 5);
    player().Play(u"music\\bgm03a.wav", music_mode_t::intro_then_loop);
    EXPECT_EQ(next_frame(), 0) << "it goes by the name of its loop";

    // A file that cannot be played still ends the piece before it.
    player().Play(u"music\\missing.wav", music_mode_t::loop);
    EXPECT_FALSE(player().IsRunning());
    EXPECT_THAT(DirectSound::GetBufferList(), IsEmpty());
}

TEST_F(Music, APauseHoldsThePlaceButNotTheElapsedTime) {
    put("bgm03a.wav", stereo_file(numbered_frames(1000, 1)));
    wait(500ms);
    PlayMusic(path(), music_mode_t::once, 10000);
    device.mix(10);
    wait(200ms);
    PauseMusic(true);
    EXPECT_THAT(device.mix(10), Each(0));
    // The elapsed time reads 0 during a pause but goes on counting: after the pause it is 200 +
    // 300 ms. The half second before the start is not part of it.
    EXPECT_EQ(player().GetElapsed(), 0ms);
    wait(300ms);
    PauseMusic(false);
    EXPECT_EQ(device.mix(1000).front(), 10);
    EXPECT_EQ(player().GetElapsed(), 500ms);

    PauseMusic(true);
    PauseMusic(false);
    EXPECT_THAT(device.mix(10), Each(0)) << "a piece that has ended stays ended";
}

TEST_F(Music, FadesStepEvery50MillisecondsUnderTheCeiling) {
    put_wave("music/bgm03a.wav", steady_sound(10000));
    PlayMusic(path(), music_mode_t::loop, 10000);
    // 1000 ms are 20 steps of 500 each, so 500 ms leave 5000 and 950 ms leave 500.
    FadeMusic(1000, 0);
    wait(500ms);
    EXPECT_EQ(player().GetVolume(), 5000);
    EXPECT_THAT(device.mix(1), Each(3166));
    wait(450ms);
    EXPECT_EQ(player().GetVolume(), 500);
    wait(50ms);
    EXPECT_THAT(device.mix(1), Each(0));

    // The ceiling limits what is heard and not what GetVolume tells: 8000 is reported while 5000
    // sounds, 9.99 dB down.
    player().SetCeiling(5000);
    FadeMusic(0, 8000);
    wait(50ms);
    EXPECT_EQ(player().GetVolume(), 8000);
    EXPECT_THAT(device.mix(1), Each(3166));

    // Two steps of (8000 - 1000) / 20 = 350 bring the volume to 7300 before the stop, yet the next
    // piece starts at the target of 1000.
    FadeMusic(1000, 1000);
    wait(100ms);
    StopMusic();
    wait(100ms);
    player().Play(path(), music_mode_t::loop);
    EXPECT_THAT(device.mix(1), Each(219)) << "33.2 dB down, where the fade was heading";
}

} // namespace
