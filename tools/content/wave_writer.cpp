/*
 * Wraps PCM samples in a WAVE container, and makes such samples from 16-bit values or as a sine
 * tone. make_tone computes its values and hands them to make_sound, whose result write_wave can
 * store.
 */
#include "content/wave_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {

os::bytes_t write_wave(const audio::pcm_t& sound) {
    // What follows the RIFF size field besides the samples: 4 for "WAVE", 8 + 16 for the format
    // chunk and 8 for the head of the data chunk. 101 bytes of samples give 36 + 101 + 1 = 138.
    constexpr std::uint32_t header_bytes_after_size = 36;
    constexpr std::uint32_t format_chunk_bytes = 16;
    constexpr std::uint16_t pcm_tag = 1;
    const audio::format_t& format = sound.format;
    const auto length = static_cast<std::uint32_t>(sound.samples.size());
    // Chunks start at even offsets.
    const std::uint32_t padding = length % 2;

    os::byte_writer_t out;
    out.text("RIFF").u32(header_bytes_after_size + length + padding).text("WAVE");
    out.text("fmt ").u32(format_chunk_bytes).u16(pcm_tag).u16(format.channels).u32(format.samples_per_second);
    out.u32(static_cast<std::uint32_t>(format.bytes_per_second())).u16(format.block_align).u16(format.bits_per_sample);
    // The chunk's own length leaves out the padding byte, while the RIFF size includes it.
    out.text("data").u32(length).bytes(sound.samples).zeros(padding);
    return out.take();
}

audio::pcm_t make_sound(std::span<const std::int16_t> samples, std::uint16_t channels, std::uint32_t rate) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(samples.data());
    return {audio::make_format(channels, rate, 16), os::bytes_t(first, first + samples.size_bytes())};
}

audio::pcm_t make_tone(double hertz, double seconds, double amplitude, std::uint32_t rate) {
    constexpr double edge_seconds = 0.005;
    constexpr double full_scale = 32767;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double time = static_cast<double>(i) / rate;
        // Rises from 0 over the first 5 ms and falls over the last 5 ms, about 220 samples each at
        // 44100. A tone shorter than 10 ms never reaches its full amplitude.
        const double envelope = std::min({1.0, time / edge_seconds, (seconds - time) / edge_seconds});
        const double wave = std::sin(2 * std::numbers::pi * hertz * time);
        samples[i] = static_cast<std::int16_t>(std::lround(wave * envelope * amplitude * full_scale));
    }
    return make_sound(samples, 1, rate);
}

} // namespace content
