/*
 * Sounds are made in memory, written as wave, Ogg Vorbis or MP3 bytes, and handed to DecodeSound,
 * whose samples are compared with the source. Wave data must come back exactly, while the two
 * lossy formats are judged by their mean error in expect_close. Other tests hand over cut, wrongly
 * marked or damaged files and check the empty result and the text that reaches the log. The last
 * test checks the arithmetic of AmplifySound, which changes samples in place.
 */
#include "device/sound/decode.h"

#include "content/wave_writer.h"
#include "foundation/support/log_capture.h"
#include "platform/support/sound_encoders.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>

namespace {

using content::make_sound;
using content::write_wave;
using test::samples_of;
using test::samples_t;
using testing::ElementsAre;
using testing::HasSubstr;

/// A low tone on the left and a quieter, higher one on the right.
audio::pcm_t stereo_tones(double seconds) {
    const samples_t left = samples_of(content::make_tone(440, seconds, 0.5));
    const samples_t right = samples_of(content::make_tone(1000, seconds, 0.25));
    samples_t both;
    for (std::size_t i = 0; i < left.size(); ++i) {
        both.insert(both.end(), {left[i], right[i]});
    }
    return make_sound(both, 2);
}

// Lossy codecs do not return the exact samples, so the mean absolute difference is limited
// instead. A failed ASSERT leaves only this helper: the loop cannot index past a shorter list, and
// the calling test goes on.
void expect_close(const std::optional<audio::pcm_t>& decoded, const audio::pcm_t& source) {
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->format, source.format);
    ASSERT_EQ(decoded->samples.size(), source.samples.size());
    const samples_t got = samples_of(*decoded);
    const samples_t wanted = samples_of(source);
    double error = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        error += std::abs(got[i] - wanted[i]);
    }
    EXPECT_LT(error / static_cast<double>(got.size()), 700) << "the tones themselves average 5000 to 10000";
}

/// Sets the channel count to 0, on a first page that still passes its checksum.
os::bytes_t with_bad_header(os::bytes_t vorbis) {
    // The page is 28 bytes of header and one packet of 30 bytes. In the packet a type byte, six
    // letters and a four-byte version come before the channel count, hence index 11. The checksum
    // is redone last, so that the refusal comes from the Vorbis header and not from the page.
    ogg_page page{.header = vorbis.data(), .header_len = 28, .body = vorbis.data() + 28, .body_len = 30};
    page.body[11] = 0;
    ogg_page_checksum_set(&page);
    return vorbis;
}

TEST(SoundDecoding, CompressedFilesComeBackAsTheyWentIn) {
    for (const audio::pcm_t& source : {stereo_tones(0.3), content::make_tone(300, 0.3, 0.5, 22050)}) {
        expect_close(DecodeSound(test::encode_vorbis(source), u"a"), source);
        expect_close(DecodeSound(test::encode_mp3(source), u"a"), source);
    }
}

TEST(SoundDecoding, TagsAroundAnMp3AreSkipped) {
    const audio::pcm_t source = stereo_tones(0.2);
    os::byte_writer_t file;
    // 7 * 128 + 94 bytes, all looking like the start of a frame, follow the tag's own 10.
    file.text("ID3").u16(3).u8(0).bytes(os::bytes_t{0, 0, 7, 94}).bytes(os::bytes_t(990, 0xff));
    file.bytes(test::encode_mp3(source)).fixed_text("TAG", 128);
    expect_close(DecodeSound(file.view(), u"a"), source);
}

TEST(SoundDecoding, AWaveFileGivesNoMoreThanItHoldsOrClaims) {
    os::bytes_t file = write_wave(make_sound(samples_t{1, 2, 3}, 1, 8000));
    file.insert(file.end(), {9, 9});
    EXPECT_THAT(samples_of(DecodeSound(file, u"a").value()), ElementsAre(1, 2, 3));

    // 48 bytes are the 44 of the header and two of the three samples. The header still claims 6
    // bytes, which DecodeSoundHeader reports although only 4 are there.
    file.resize(48);
    EXPECT_THAT(samples_of(DecodeSound(file, u"a").value()), ElementsAre(1, 2));
    const wave_header_t header = DecodeSoundHeader(file, u"a").value();
    EXPECT_EQ(header.length, 6u);
    EXPECT_EQ(header.format, audio::make_format(1, 8000, 16));
}

TEST(SoundDecoding, ARequestedLengthIsCutOrFilledWithSilence) {
    const audio::pcm_t tone = content::make_tone(440, 0.1);
    for (const os::bytes_t& file : {write_wave(tone), test::encode_vorbis(tone), test::encode_mp3(tone)}) {
        const os::bytes_t whole = DecodeSound(file, u"a").value().samples;
        for (const std::uint32_t length : {1000, 65536}) {
            os::bytes_t expected = whole;
            expected.resize(length);
            EXPECT_EQ(DecodeSound(file, u"a", length).value().samples, expected);
        }
    }
    // Eight-bit samples are unsigned around 128, so the filling must be 128 here and not the zeros
    // that resize appends above.
    const os::bytes_t eight_bits = write_wave({audio::make_format(1, 8000, 8), {7}});
    EXPECT_THAT(DecodeSound(eight_bits, u"a", 3).value().samples, ElementsAre(7, 128, 128));
}

TEST(SoundDecoding, RefusesFilesWithoutSound) {
    const audio::pcm_t tone = content::make_tone(440, 0.1);
    const auto cut = [](os::bytes_t file, std::size_t size) {
        file.resize(size);
        return file;
    };
    os::bytes_t reserved_rate = test::encode_mp3(tone);
    // These two bits pick the sample rate in an MP3 frame header, and both set is a reserved
    // value.
    reserved_rate[2] |= 0x0c;
    // The file is named as this system spells it.
    const std::string error = "Error(" + (test::game_folder() / "sound/a.ogg").string() + "): ";
    const std::string mp3_error = "dslib:ACM " + error + "The requested operation cannot be performed.\n";
    // The cases without a message are refused silently: 43 bytes are one short of a wave header,
    // 44 hold a header and no samples, the third has a rate of 0, and the fourth is an empty tag
    // with nothing behind it.
    const std::pair<os::bytes_t, std::string> cases[] = {
        {cut(write_wave(tone), 43), ""},
        {cut(write_wave(tone), 44), ""},
        {write_wave(make_sound(samples_t{1}, 1, 0)), ""},
        {{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, ""},
        {cut(test::encode_mp3(tone), 100), mp3_error},
        {reserved_rate, mp3_error},
        {cut(test::encode_vorbis(tone), 44),
         "dslib:Ogg/Vorbis " + error + "Bitstream does not contain any Vorbis data.\n"},
        {with_bad_header(test::encode_vorbis(tone)),
         "dslib:Ogg/Vorbis " + error + "Invalid Vorbis bitstream header.\n"},
    };
    test::log_capture_t log;
    for (const auto& [file, message] : cases) {
        EXPECT_FALSE(DecodeSound(file, u"sound\\a.ogg"));
        EXPECT_EQ(log.take(), message);
    }
    EXPECT_FALSE(DecodeSoundHeader(test::encode_vorbis(tone), u"a"));
    EXPECT_THAT(log.take(), HasSubstr("Ogg/Vorbis Error"));
}

TEST(SoundDecoding, SurvivesDamagedFiles) {
    const audio::pcm_t tone = content::make_tone(440, 0.02, 0.5, 16000);
    test::log_capture_t log;
    for (const os::bytes_t& file : {write_wave(tone), test::encode_vorbis(tone), test::encode_mp3(tone)}) {
        // No result is checked; the test passes if no input crashes. What still decodes goes on to
        // gain and looped mixing, where an odd format or length could do its harm later.
        test::feed_damaged(file, [](os::byte_view_t damaged) {
            (void)DecodeSoundHeader(damaged, u"a");
            if (auto sound = DecodeSound(damaged, u"a")) {
                AmplifySound(*sound, 2);
                audio::mixer_t mixer(audio::pace_t::mixing);
                if (const auto buffer = mixer.create_buffer(*sound)) {
                    buffer->play(true);
                    (void)test::mix(mixer, 50);
                }
            }
        });
    }
}

TEST(SoundDecoding, GainTruncatesAndClips) {
    audio::pcm_t loud = make_sound(samples_t{20000, -20000, 5});
    // A lone byte behind the last whole 16-bit sample must stay as it is.
    loud.samples.push_back(77);
    AmplifySound(loud, 2);
    EXPECT_THAT(samples_of(loud), ElementsAre(32767, -32768, 10));
    EXPECT_EQ(loud.samples.back(), 77);

    audio::pcm_t soft = make_sound(samples_t{3, -3});
    // 1.5 becomes 1 and -1.5 becomes -1, so the fraction is cut towards zero.
    AmplifySound(soft, 0.5);
    EXPECT_THAT(samples_of(soft), ElementsAre(1, -1));

    audio::pcm_t eight_bits{audio::make_format(1, 8000, 8), {128, 138, 250, 3}};
    // The gain works on the distance from 128: 138 gives 128 + 10 * 2 = 148, 250 gives 372 and is
    // held at 255, and 3 gives -122 and is held at 0.
    AmplifySound(eight_bits, 2);
    EXPECT_THAT(eight_bits.samples, ElementsAre(128, 148, 255, 0));
}

} // namespace
