#pragma once

#include "platform/audio/pcm.h"
#include "platform/os/byte_io.h"

#include <cstdint>
#include <span>

namespace content {

/// A WAVE file with the plain 44-byte header, the only layout that the game reads.
[[nodiscard]] os::bytes_t write_wave(const audio::pcm_t& sound);

/// A 16-bit sound of these samples, channels interleaved.
[[nodiscard]] audio::pcm_t make_sound(std::span<const std::int16_t> samples, std::uint16_t channels = 1,
                                      std::uint32_t rate = 44100);

/// A mono sine tone. The amplitude is 0 to 1; both ends fade over a few milliseconds, so that it does not click.
[[nodiscard]] audio::pcm_t make_tone(double hertz, double seconds, double amplitude = 0.5, std::uint32_t rate = 44100);

} // namespace content
