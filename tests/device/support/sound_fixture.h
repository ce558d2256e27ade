#pragma once

#include "device/sound/direct_sound.h"
#include "platform/audio/pcm.h"
#include "platform/support/sound_encoders.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace test {

/// A sound device and a music player for as long as it lives, with all levels full and nothing cached.
class sound_device_t {
public:
    explicit sound_device_t(sound_output_t output = sound_output_t::by_hand);
    sound_device_t(const sound_device_t&) = delete;
    sound_device_t& operator=(const sound_device_t&) = delete;
    ~sound_device_t();

    /// What is heard next, left and right interleaved.
    samples_t mix(std::size_t frames);
};

/// A mono sound at the mixer's rate that holds one value, so that its loudness can be read off any sample.
[[nodiscard]] audio::pcm_t steady_sound(std::int16_t value, std::size_t frames = 4410);
/// Writes a WAVE file below the game folder, as in "sound/se001.wav".
void put_wave(std::string_view path, const audio::pcm_t& sound);

} // namespace test
