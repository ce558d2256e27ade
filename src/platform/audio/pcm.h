#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>

namespace audio {

/// How samples lie in memory: channels interleaved, 8 bits unsigned or 16 bits signed.
/// A format read from a file may be anything; is_playable() says whether the mixer takes it.
struct format_t {
    std::uint16_t channels = 0;
    std::uint32_t samples_per_second = 0;
    /// The bytes of one frame, which is one sample of every channel.
    std::uint16_t block_align = 0;
    std::uint16_t bits_per_sample = 0;

    [[nodiscard]] constexpr std::uint64_t bytes_per_second() const {
        return std::uint64_t{samples_per_second} * block_align;
    }

    [[nodiscard]] constexpr bool is_playable() const {
        return (channels == 1 || channels == 2) && (bits_per_sample == 8 || bits_per_sample == 16) &&
               block_align == channels * bits_per_sample / 8 && samples_per_second > 0;
    }

    /// The byte that silence is made of.
    [[nodiscard]] constexpr std::uint8_t silence() const { return bits_per_sample == 8 ? 128 : 0; }

    friend bool operator==(const format_t&, const format_t&) = default;
};

[[nodiscard]] constexpr format_t make_format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    return {channels, rate, static_cast<std::uint16_t>(channels * bits / 8), bits};
}

/// A whole sound in memory.
struct pcm_t {
    format_t format;
    os::bytes_t samples;
};

/// The most bytes of samples that one sound may have.
inline constexpr std::size_t max_sound_bytes = 0x0fffffff;

/// The sample that starts at a byte offset, on the 16-bit scale whatever its own size.
[[nodiscard]] inline int sample_at(const format_t& format, os::byte_view_t samples, std::size_t offset) {
    if (format.bits_per_sample == 8) {
        return (samples[offset] - 128) * 256;
    }
    return static_cast<std::int16_t>(samples[offset] | samples[offset + 1] << 8);
}

} // namespace audio
