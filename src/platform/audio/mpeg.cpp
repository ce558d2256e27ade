/*
 * Decodes an MPEG stream held in memory with mpg123. The first header is checked before the
 * library sees any data; then the whole input is fed at once and samples are read until the
 * library reports something other than success or the byte limit is reached.
 */
#include "platform/audio/codecs.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <memory>

namespace audio {
namespace {

using decoder_t = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

/// The library would search on for something that looks like a frame, and play noise if it found one.
bool starts_with_frame_header(os::byte_view_t frames) {
    constexpr int reserved_rate = 3;
    constexpr int reserved_bit_rate = 15;
    // Eleven set sync bits, then the two fields of the third byte. A third byte of 0x90 has bit
    // rate index 9 and rate index 0 and passes; 0xf0 has bit rate index 15 and fails.
    return frames.size() >= 4 && frames[0] == 0xff && (frames[1] & 0xe0) == 0xe0 &&
           (frames[2] >> 2 & 3) != reserved_rate && frames[2] >> 4 != reserved_bit_rate;
}

/// A decoder that is fed from memory and gives 16-bit samples at the stream's own rate.
decoder_t open_decoder() {
    decoder_t decoder(mpg123_new(nullptr, nullptr), mpg123_delete);
    if (!decoder) {
        return decoder;
    }
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    // Clears the accepted formats, so that the call below leaves signed 16-bit as the one encoding
    // the library may choose.
    mpg123_format_none(decoder.get());
    constexpr long any_rate = 0;
    if (mpg123_format2(decoder.get(), any_rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(decoder.get()) != MPG123_OK) {
        decoder.reset();
    }
    return decoder;
}

format_t current_format(mpg123_handle* decoder) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(decoder, &rate, &channels, &encoding);
    return make_format(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate), 16);
}

pcm_t read_samples(mpg123_handle* decoder, std::size_t byte_limit) {
    // Asking for the format first also clears the library's new-format notice, which would
    // otherwise end the loop at its first read. If no frame can be parsed, the zeros stay and
    // decode_mpeg() rejects the format.
    pcm_t sound{current_format(decoder), {}};
    std::array<std::uint8_t, 8192> block;
    for (int result = MPG123_OK; result == MPG123_OK && sound.samples.size() < byte_limit;) {
        std::size_t count = 0;
        result = mpg123_read(decoder, block.data(), block.size(), &count);
        count = std::min(count, byte_limit - sound.samples.size());
        // Appended whatever the result was, as the read that runs out of input can still deliver
        // the last samples.
        sound.samples.insert(sound.samples.end(), block.data(), block.data() + count);
    }
    return sound;
}

} // namespace

std::variant<pcm_t, mpeg_error_t> decode_mpeg(os::byte_view_t frames, std::size_t byte_limit) {
    if (!starts_with_frame_header(frames)) {
        return mpeg_error_t::bad_stream;
    }
    const decoder_t decoder = open_decoder();
    if (!decoder || mpg123_feed(decoder.get(), frames.data(), frames.size()) != MPG123_OK) {
        return mpeg_error_t::no_decoder;
    }
    pcm_t sound = read_samples(decoder.get(), byte_limit);
    if (!sound.format.is_playable() || sound.samples.empty()) {
        return mpeg_error_t::bad_stream;
    }
    return sound;
}

} // namespace audio
