#pragma once

#include "platform/audio/mixer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace audio {

/// The samples and the play state behind one buffer. The mixer's lock guards it.
class track_t {
public:
    /// The format must be playable, and the sound at least one frame long.
    explicit track_t(pcm_t sound);

    [[nodiscard]] const format_t& format() const { return sound_.format; }
    [[nodiscard]] std::span<std::uint8_t> samples() { return sound_.samples; }
    [[nodiscard]] buffer_status_t status() const;

    void play(bool looping);
    void stop() { playing_ = false; }
    void set_volume(int volume);
    void set_pan(int pan);

    /// Adds the next frames to a stereo sum, and moves on by as many.
    void add_to(std::span<float> sum);
    /// Moves on by that many frames of output.
    void skip(std::uint64_t output_frames);

private:
    [[nodiscard]] float sample(std::size_t frame, int channel) const;
    [[nodiscard]] float interpolated(int channel) const;

    pcm_t sound_;
    std::size_t frame_count_;
    std::size_t frame_ = 0;
    /// How far play is between frame_ and the next, in parts of the output rate. Whole numbers never drift.
    std::uint64_t phase_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    float volume_ = 1;
    float left_ = 1;
    float right_ = 1;
};

} // namespace audio
