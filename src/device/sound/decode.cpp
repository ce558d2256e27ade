/*
 * Decodes a sound file held in memory into PCM samples, or reads just its header, and can change
 * the loudness of decoded samples. DecodeSound strips a leading tag, picks a decoder by the first
 * bytes and fits the result to the requested length. Decoder failures are logged and, like an
 * unreadable wave header, come back as an empty optional.
 */
#include "device/sound/decode.h"

#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/audio/codecs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <variant>

namespace {

enum class file_type_t { wave, mpeg, vorbis };

bool starts_with(os::byte_view_t bytes, std::string_view text) {
    return os::as_text(bytes).starts_with(text);
}

/// A tag that claims more than there is counts as no tag.
os::byte_view_t without_leading_tag(os::byte_view_t file) {
    constexpr std::size_t tag_header_size = 10;
    constexpr std::size_t size_field_size = 4;
    if (!starts_with(file, "ID3") || file.size() < tag_header_size) {
        return file;
    }
    std::size_t size = 0;
    // The size is the last four bytes of the header, seven bits in each, high part first. Bytes 0,
    // 0, 2, 1 give 2 * 128 + 1 = 257, and with the header 267 bytes are skipped.
    for (const std::uint8_t seven_bits : file.first(tag_header_size).last(size_field_size)) {
        size = size << 7 | (seven_bits & 0x7f);
    }
    size += tag_header_size;
    return size <= file.size() ? file.subspan(size) : file;
}

os::byte_view_t without_trailing_tag(os::byte_view_t frames) {
    constexpr std::size_t tag_size = 128;
    // The size is tested first, because last() needs that many bytes to be there.
    const bool tagged = frames.size() >= tag_size && starts_with(frames.last(tag_size), "TAG");
    return tagged ? frames.first(frames.size() - tag_size) : frames;
}

file_type_t type_of(os::byte_view_t file) {
    // An MPEG frame begins with eleven set bits: a full byte and the top three of the next. What
    // is neither this nor Ogg is taken for a wave file.
    if (file.size() >= 2 && file[0] == 0xff && (file[1] & 0xe0) == 0xe0) {
        return file_type_t::mpeg;
    }
    return starts_with(file, "Ogg") ? file_type_t::vorbis : file_type_t::wave;
}

/// The fields are taken from where a plain header has them. Chunk names and the format tag are not looked at.
std::optional<wave_header_t> read_wave_header(os::byte_view_t file) {
    constexpr std::size_t channels_offset = 22;
    constexpr std::size_t block_align_offset = 32;
    constexpr std::size_t length_offset = 40;
    os::byte_reader_t in(file);
    wave_header_t header;
    in.seek(channels_offset);
    header.format.channels = in.u16();
    header.format.samples_per_second = in.u32();
    // The rate ends at offset 28, so this skips the four bytes before the block alignment.
    in.seek(block_align_offset);
    header.format.block_align = in.u16();
    header.format.bits_per_sample = in.u16();
    in.seek(length_offset);
    header.length = in.u32();
    // One check at the end covers all the reads. A rate of zero is refused as well.
    return in.ok() && header.format.samples_per_second > 0 ? std::optional(header) : std::nullopt;
}

std::optional<audio::pcm_t> read_wave(os::byte_view_t file, std::size_t byte_limit) {
    const std::optional<wave_header_t> header = read_wave_header(file);
    if (!header) {
        return std::nullopt;
    }
    os::byte_view_t samples = file.subspan(wave_header_size);
    // The shortest of the three wins, so a header that claims more data than the file holds cannot
    // lead past its end.
    samples = samples.first(std::min({samples.size(), std::size_t{header->length}, byte_limit}));
    return audio::pcm_t{header->format, {samples.begin(), samples.end()}};
}

const char* text_of(audio::vorbis_error_t error) {
    switch (error) {
    case audio::vorbis_error_t::version: return "Vorbis version mismatch.";
    case audio::vorbis_error_t::bad_header: return "Invalid Vorbis bitstream header.";
    case audio::vorbis_error_t::not_vorbis: return "Bitstream does not contain any Vorbis data.";
    case audio::vorbis_error_t::fault: return "Internal logic fault; indicates a bug or heap/stack corruption.";
    case audio::vorbis_error_t::read: return "A read from media returned an error.";
    case audio::vorbis_error_t::unsupported: return "The bitstream uses an unsupported feature.";
    case audio::vorbis_error_t::invalid: break;
    }
    return "Invalid Vorbis bitstream.";
}

const char* text_of(audio::mpeg_error_t error) {
    return error == audio::mpeg_error_t::no_decoder ? "no device driver present."
                                                    : "The requested operation cannot be performed.";
}

template <class Error>
std::optional<audio::pcm_t> sound_or_log(std::variant<audio::pcm_t, Error> decoded, const char* decoder,
                                         std::u16string_view name) {
    if (const Error* error = std::get_if<Error>(&decoded)) {
        DebugPrintW(u"%S:%S Error(%s): %S", "dslib", decoder, ShownPath(name), text_of(*error));
        return std::nullopt;
    }
    return std::get<audio::pcm_t>(std::move(decoded));
}

std::optional<audio::pcm_t> read_any(os::byte_view_t file, std::u16string_view name, std::size_t byte_limit) {
    switch (type_of(file)) {
    case file_type_t::mpeg:
        return sound_or_log(audio::decode_mpeg(without_trailing_tag(file), byte_limit), "ACM", name);
    case file_type_t::vorbis: return sound_or_log(audio::decode_vorbis(file, byte_limit), "Ogg/Vorbis", name);
    case file_type_t::wave: break;
    }
    return read_wave(file, byte_limit);
}

/// A signed sample times the gain, within -limit..limit-1.
int amplified(int sample, float gain, float limit) {
    const float product = static_cast<float>(sample) * gain;
    // Clamped while still a float, because converting an out-of-range value or NaN to int is
    // undefined. With a limit of 128, a sample of 100 at gain 2 gives 127.
    return std::isnan(product) ? 0 : static_cast<int>(std::clamp(product, -limit, limit - 1));
}

} // namespace

std::optional<audio::pcm_t> DecodeSound(os::byte_view_t file, std::u16string_view name,
                                        std::uint32_t requested_length) {
    if (requested_length > audio::max_sound_bytes) {
        return std::nullopt;
    }
    // A requested length of 0 means the whole sound, up to the general maximum.
    const std::size_t byte_limit = requested_length == 0 ? audio::max_sound_bytes : requested_length;
    std::optional<audio::pcm_t> sound = read_any(without_leading_tag(file), name, byte_limit);
    if (sound && requested_length != 0) {
        // Pads a short sound with silence, which depends on the format, so that the caller gets
        // exactly the length asked for.
        sound->samples.resize(requested_length, sound->format.silence());
    }
    // A sound without samples counts as a failure.
    return sound && !sound->samples.empty() ? std::move(sound) : std::nullopt;
}

std::optional<wave_header_t> DecodeSoundHeader(os::byte_view_t file, std::u16string_view name) {
    const os::byte_view_t head = file.first(std::min<std::size_t>(file.size(), wave_header_size));
    if (type_of(head) != file_type_t::wave) {
        // No decoder gets anywhere on so little, and it says so in the log.
        read_any(head, name, wave_header_size);
        return std::nullopt;
    }
    return read_wave_header(head);
}

void AmplifySound(audio::pcm_t& sound, float gain) {
    if (gain == 1) {
        return;
    }
    if (sound.format.bits_per_sample == 8) {
        constexpr int middle = 128;
        for (std::uint8_t& sample : sound.samples) {
            // Eight-bit samples are unsigned around 128, so they are shifted to be signed and
            // back: 200 at gain 2 becomes 72, 144, clamped 127, and finally 255.
            sample = static_cast<std::uint8_t>(amplified(sample - middle, gain, 0x80) + middle);
        }
    } else if (sound.format.bits_per_sample == 16) {
        // An odd last byte is no full sample and stays as it is. Sounds of other sample sizes are
        // not changed at all.
        for (std::size_t offset = 0; offset + 1 < sound.samples.size(); offset += 2) {
            const int sample = audio::sample_at(sound.format, sound.samples, offset);
            const auto result = static_cast<std::int16_t>(amplified(sample, gain, 0x8000));
            // The buffer holds bytes, so the result is copied in rather than written through a
            // 16-bit pointer.
            std::memcpy(&sound.samples[offset], &result, sizeof result);
        }
    }
}
