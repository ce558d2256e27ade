/*
 * Plays small hand-made sounds through a mixer and compares the mixed 16-bit stereo output with
 * numbers worked out by hand. The fixture's mixer advances as the test asks for frames, so those
 * results do not depend on time. The silent mixer follows a manual clock instead, and the last
 * test lets an output device pull the sound in real time. Destroying a buffer takes its sound out
 * of the mix, so each test holds its buffers while it listens.
 */
#include "platform/audio/mixer.h"
#include "platform/audio/output.h"
#include "platform/os/clock.h"
#include "platform/support/sound_encoders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using test::mix;
using testing::Each;
using testing::ElementsAre;

audio::pcm_t sound_of(const test::samples_t& samples, std::uint16_t channels = 1, std::uint32_t rate = 44100) {
    os::byte_writer_t out;
    for (const std::int16_t sample : samples) {
        out.i16(sample);
    }
    return {audio::make_format(channels, rate, 16), out.take()};
}

class Mixer : public testing::Test {
protected:
    std::unique_ptr<audio::buffer_t> playing(audio::pcm_t sound, bool looping = false) {
        auto buffer = mixer.create_buffer(std::move(sound));
        buffer->play(looping);
        return buffer;
    }

    audio::mixer_t mixer{audio::pace_t::mixing};
};

TEST_F(Mixer, PlaysEverySampleFormatAtAnyRate) {
    // Four frames are eight output values, left before right. Eight-bit samples are centred on 128
    // and scaled by 256: 129 gives 256, 0 gives -32768. At 11025 Hz the cursor moves a quarter
    // sample a frame, so 0 to 400 passes through 100, 200 and 300; at 88200 Hz it skips every
    // second sample.
    const std::pair<audio::pcm_t, test::samples_t> cases[] = {
        {sound_of({100, -200}), {100, 100, -200, -200, 0, 0, 0, 0}},
        {sound_of({1, 2, 3, 4}, 2), {1, 2, 3, 4, 0, 0, 0, 0}},
        {{audio::make_format(1, 44100, 8), {129, 0, 255}}, {256, 256, -32768, -32768, 32512, 32512, 0, 0}},
        {{audio::make_format(2, 44100, 8), {130, 126}}, {512, -512, 0, 0, 0, 0, 0, 0}},
        {sound_of({0, 400}, 1, 11025), {0, 0, 100, 100, 200, 200, 300, 300}},
        {sound_of({10, 20, 30, 40, 50}, 1, 88200), {10, 10, 30, 30, 50, 50, 0, 0}},
    };
    for (const auto& [sound, expected] : cases) {
        const auto buffer = playing(sound);
        EXPECT_EQ(mix(mixer, 4), expected);
    }
}

TEST_F(Mixer, RefusesWhatItCannotPlay) {
    // Forty-eight bytes are whole frames for the first three formats, so the format itself is what
    // gets refused. The last one gives 1 where two 16-bit channels need 4 bytes a frame.
    for (const audio::format_t format : {audio::make_format(3, 44100, 16), audio::make_format(1, 0, 16),
                                         audio::make_format(1, 44100, 24), audio::format_t{2, 44100, 1, 16}}) {
        EXPECT_FALSE(mixer.create_buffer({format, os::bytes_t(48)}));
    }
    EXPECT_FALSE(mixer.create_buffer({audio::output_format, os::bytes_t(3)}));
}

TEST_F(Mixer, VolumeAndPanAreHundredthsOfADecibel) {
    const auto buffer = playing(sound_of({20000}), true);
    // Volume -2000 is -20 dB, a factor of 0.1, so 20000 becomes 2000. Positive pan weakens the
    // left side and negative the right, on top of the volume. A volume above 0 adds no gain.
    const int cases[][4] = {{-2000, 0, 2000, 2000},    {-600, 0, 10024, 10024}, {0, 2000, 2000, 20000},
                            {-2000, -2000, 2000, 200}, {500, 20000, 0, 20000},  {-10000, 0, 0, 0}};
    for (const auto& [volume, pan, left, right] : cases) {
        buffer->set_volume(volume);
        buffer->set_pan(pan);
        EXPECT_THAT(mix(mixer, 1), ElementsAre(left, right)) << volume << ' ' << pan;
    }
}

TEST_F(Mixer, SumsBeforeItClips) {
    const auto first = playing(sound_of({30000, -30000, 30000, 5}, 2));
    const auto second = playing(sound_of({30000, -30000, 30000, 5}, 2));
    auto third = playing(sound_of({0, 0, -32000, 5}, 2), true);
    // Clipping after the first two sounds would give 32767 - 32000 = 767 in the third value;
    // summing all three first gives 28000.
    EXPECT_THAT(mix(mixer, 2), ElementsAre(32767, -32768, 28000, 15));
    third.reset();
    EXPECT_THAT(mix(mixer, 2), Each(0));
}

TEST_F(Mixer, AStopKeepsTheCursorAndTheEndRewindsIt) {
    const auto buffer = playing(sound_of({1, 2, 3}));
    EXPECT_THAT(mix(mixer, 2), ElementsAre(1, 1, 2, 2));
    buffer->stop();
    EXPECT_THAT(mix(mixer, 2), Each(0));
    // The cursor counts bytes: two frames of one 16-bit channel are 4.
    EXPECT_EQ(buffer->status().cursor, 4u);
    buffer->play(false);
    EXPECT_THAT(mix(mixer, 2), ElementsAre(3, 3, 0, 0));
    EXPECT_FALSE(buffer->status().playing);
    EXPECT_EQ(buffer->status().cursor, 0u);
}

TEST_F(Mixer, ALoopJoinsSmoothlyAndCanBeRewrittenAcrossItsEnd) {
    const auto buffer = playing(sound_of({0, 100, 200}, 1, 22050), true);
    // The last step lies halfway between the final 200 and the first 0, hence 100.
    EXPECT_THAT(mix(mixer, 6), ElementsAre(0, 0, 50, 50, 100, 100, 150, 150, 200, 200, 100, 100));
    // The buffer holds 6 bytes, so 7 fills the last two and 9 wraps round to the first two.
    EXPECT_TRUE(buffer->write(4, sound_of({7, 9}).samples));
    EXPECT_EQ(buffer->read(0, 100), sound_of({9, 100, 7}).samples);
    EXPECT_FALSE(buffer->write(6, sound_of({1}).samples));
    EXPECT_FALSE(buffer->write(0, os::bytes_t(8)));
}

TEST(SilentMixer, SoundsTakeTheirTimeByTheClock) {
    os::manual_clock_t clock;
    audio::mixer_t mixer(audio::pace_t::clock);
    const auto once = mixer.create_buffer(sound_of(test::samples_t(8000), 1, 8000));
    const auto loop = mixer.create_buffer(sound_of(test::samples_t(3000), 1, 8000));
    // Time that passes before play must not count towards either sound.
    clock.advance(5.0);
    once->play(false);
    loop->play(true);
    for (int frame = 0; frame < 59; ++frame) {
        clock.advance(1.0 / 60);
        ASSERT_TRUE(once->status().playing);
    }
    clock.advance(1.0 / 60);
    EXPECT_FALSE(once->status().playing);
    // One second is 8000 samples, and 8000 modulo the loop's 3000 leaves 2000, at two bytes each.
    EXPECT_EQ(loop->status().cursor, 2000u * 2);
}

TEST_F(Mixer, AnOutputDevicePlaysItUntilClosed) {
    const auto buffer = playing(sound_of(test::samples_t(2000)));
    const auto output = audio::output_t::open(mixer);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->driver().driver_name, "dummy");
    while (buffer->status().playing) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace
