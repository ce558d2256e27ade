#pragma once

#include "platform/audio/mixer.h"
#include "platform/audio/pcm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

using samples_t = std::vector<std::int16_t>;

/// Both take 16-bit sounds.
[[nodiscard]] os::bytes_t encode_vorbis(const audio::pcm_t& sound);
[[nodiscard]] os::bytes_t encode_mp3(const audio::pcm_t& sound);

/// A sound's samples, on the 16-bit scale.
[[nodiscard]] samples_t samples_of(const audio::pcm_t& sound);
/// The mixer's next frames, left and right interleaved.
[[nodiscard]] samples_t mix(audio::mixer_t& mixer, std::size_t frames);

} // namespace test
