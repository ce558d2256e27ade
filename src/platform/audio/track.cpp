/*
 * Plays one sound at its own rate into a stereo sum at the output rate. The position is a whole
 * frame plus a fraction; add_to() reads an interpolated value for each output frame and moves on
 * through skip(). The clock's pace uses skip() alone, so looping and ending are decided in one
 * place.
 */
#include "platform/audio/track.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace audio {
namespace {

constexpr std::uint64_t output_rate = output_format.samples_per_second;

// Turns hundredths of a decibel into a factor: -600 gives 10^-0.3, about 0.5. Positive values
// count as 0 and give 1.
float amplitude_of(int attenuation) {
    if (attenuation <= silent_volume) {
        return 0;
    }
    return static_cast<float>(std::pow(10.0, std::min(attenuation, full_volume) / 2000.0));
}

} // namespace

track_t::track_t(pcm_t sound) : sound_(std::move(sound)), frame_count_(sound_.samples.size() / format().block_align) {
    // Cuts off a partial last frame, so that frames below frame_count_ can be read whole: 10 bytes
    // of 4-byte frames become 8.
    sound_.samples.resize(frame_count_ * format().block_align);
}

buffer_status_t track_t::status() const {
    return {playing_, playing_ && looping_, frame_ * format().block_align};
}

void track_t::play(bool looping) {
    playing_ = true;
    looping_ = looping;
}

void track_t::set_volume(int volume) {
    volume_ = amplitude_of(volume);
}

void track_t::set_pan(int pan) {
    pan = std::clamp(pan, pan_left, pan_right);
    // For a pan of -600 the left side gets 600, which is capped to full, and the right side -600,
    // about half.
    left_ = amplitude_of(-pan);
    right_ = amplitude_of(pan);
}

void track_t::add_to(std::span<float> sum) {
    const bool stereo = format().channels == 2;
    // Tested for each frame, as skip() may end the sound midway; the rest of the sum is then left
    // as it was.
    for (std::size_t i = 0; playing_ && i + 1 < sum.size(); i += 2) {
        const float left = interpolated(0);
        const float right = stereo ? interpolated(1) : left;
        sum[i] += left * volume_ * left_;
        sum[i + 1] += right * volume_ * right_;
        skip(1);
    }
}

void track_t::skip(std::uint64_t output_frames) {
    if (!playing_) {
        return;
    }
    // At 22050 Hz one output frame adds 22050, half of the output rate; the second makes it 44100,
    // which moves on one frame and leaves 0.
    phase_ += output_frames * format().samples_per_second;
    frame_ += phase_ / output_rate;
    phase_ %= output_rate;
    if (frame_ < frame_count_) {
        return;
    }
    if (looping_) {
        // A remainder rather than a subtraction, since one long skip may pass the end several
        // times.
        frame_ %= frame_count_;
    } else {
        playing_ = false;
        frame_ = 0;
        phase_ = 0;
    }
}

float track_t::sample(std::size_t frame, int channel) const {
    const std::size_t offset = frame * format().block_align + channel * (format().bits_per_sample / 8);
    return static_cast<float>(sample_at(format(), sound_.samples, offset));
}

float track_t::interpolated(int channel) const {
    const float here = sample(frame_, channel);
    if (phase_ == 0) {
        return here;
    }
    // Past the last frame a looping sound blends into its first one, and any other holds its last
    // value.
    const std::size_t after_last = looping_ ? 0 : frame_;
    const float next = sample(frame_ + 1 < frame_count_ ? frame_ + 1 : after_last, channel);
    return here + (next - here) * (static_cast<float>(phase_) / output_rate);
}

} // namespace audio
