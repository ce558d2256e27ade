/*
 * Mixes sounds into one 16-bit stereo stream. A mixer and its buffers share one track set; a
 * buffer owns its track and keeps it listed in the set for as long as the buffer lives. Play state
 * is touched under the set's lock, and under the clock's pace taking that lock also moves the
 * cursors. Under the mixing pace they move as mix() pulls frames out of the tracks.
 */
#include "platform/audio/mixer.h"

#include "platform/audio/track.h"
#include "platform/os/clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace audio {

/// The tracks of one mixer, and the lock over them.
class track_set_t {
public:
    explicit track_set_t(pace_t pace) : pace_(pace), clock_frames_(frames_on_clock()) {}

    /// Takes the lock. Under the clock's pace, the cursors are then brought up to the present.
    [[nodiscard]] std::unique_lock<std::mutex> lock() {
        std::unique_lock held(mutex_);
        if (pace_ == pace_t::clock) {
            follow_clock();
        }
        // The guard leaves still locked, so the mutex stays held until the caller's own variable
        // goes out of scope.
        return held;
    }

    void add(track_t& track) { tracks_.push_back(&track); }
    void remove(track_t& track) { std::erase(tracks_, &track); }

    void add_to(std::span<float> sum) {
        // Under the clock's pace the sum is left at zero, so mix() gives silence and the cursors
        // are not moved twice.
        if (pace_ == pace_t::mixing) {
            for (track_t* track : tracks_) {
                track->add_to(sum);
            }
        }
    }

private:
    static std::int64_t frames_on_clock() {
        return std::llround(os::clock_seconds() * output_format.samples_per_second);
    }

    void follow_clock() {
        // Whole clock readings are rounded and then subtracted, so rounding errors do not pile up.
        // From 1.0 s to 1.5 s the step is 66150 - 44100 = 22050 frames. A lower reading is stored
        // too: the cursors stand still for that call and go on from the new base.
        const std::int64_t before = std::exchange(clock_frames_, frames_on_clock());
        // Time jumps back when a manual clock takes over.
        if (clock_frames_ > before) {
            for (track_t* track : tracks_) {
                track->skip(static_cast<std::uint64_t>(clock_frames_ - before));
            }
        }
    }

    const pace_t pace_;
    std::mutex mutex_;
    // Not owned. A buffer takes its track out under the lock before the track is destroyed.
    std::vector<track_t*> tracks_;
    std::int64_t clock_frames_;
};

namespace {

std::int16_t clip(float sample) {
    using limits = std::numeric_limits<std::int16_t>;
    // Clamping comes before the cast, which would otherwise wrap: a sum of 40000 becomes 32767,
    // not -25536.
    return static_cast<std::int16_t>(std::lrint(std::clamp<float>(sample, limits::min(), limits::max())));
}

} // namespace

buffer_t::buffer_t(std::shared_ptr<track_set_t> tracks, pcm_t sound)
    : tracks_(std::move(tracks)), track_(std::make_unique<track_t>(std::move(sound))) {
    const auto held = tracks_->lock();
    tracks_->add(*track_);
}

// The guard is released at the end of this body, before the members go, so the mutex still exists
// when it is unlocked even if this buffer holds the last reference to the set.
buffer_t::~buffer_t() {
    const auto held = tracks_->lock();
    tracks_->remove(*track_);
}

const format_t& buffer_t::format() const {
    return track_->format();
}

std::size_t buffer_t::size() const {
    return track_->samples().size();
}

buffer_status_t buffer_t::status() const {
    const auto held = tracks_->lock();
    return track_->status();
}

void buffer_t::play(bool looping) {
    const auto held = tracks_->lock();
    track_->play(looping);
}

void buffer_t::stop() {
    const auto held = tracks_->lock();
    track_->stop();
}

void buffer_t::set_volume(int volume) {
    const auto held = tracks_->lock();
    track_->set_volume(volume);
}

void buffer_t::set_pan(int pan) {
    const auto held = tracks_->lock();
    track_->set_pan(pan);
}

bool buffer_t::write(std::size_t offset, os::byte_view_t bytes) {
    if (offset >= size() || bytes.size() > size()) {
        return false;
    }
    // What does not fit before the end goes to the start. With a size of 8, an offset of 6 and 4
    // bytes, two land at 6 and 7 and two at 0 and 1.
    const std::size_t before_end = std::min(bytes.size(), size() - offset);
    const auto held = tracks_->lock();
    std::ranges::copy(bytes.first(before_end), track_->samples().subspan(offset).begin());
    std::ranges::copy(bytes.subspan(before_end), track_->samples().begin());
    return true;
}

os::bytes_t buffer_t::read(std::size_t offset, std::size_t count) const {
    // Clamped first, so that the subtraction below cannot wrap; an offset past the end gives an
    // empty result.
    offset = std::min(offset, size());
    const auto range = track_->samples().subspan(offset, std::min(count, size() - offset));
    const auto held = tracks_->lock();
    return {range.begin(), range.end()};
}

mixer_t::mixer_t(pace_t pace) : tracks_(std::make_shared<track_set_t>(pace)) {}

std::unique_ptr<buffer_t> mixer_t::create_buffer(pcm_t sound) {
    const std::size_t size = sound.samples.size();
    // These checks meet the preconditions of track_t, which divides by the frame size.
    if (!sound.format.is_playable() || size < sound.format.block_align || size > max_sound_bytes) {
        return nullptr;
    }
    return std::unique_ptr<buffer_t>(new buffer_t(tracks_, std::move(sound)));
}

void mixer_t::mix(std::span<std::int16_t> out) {
    // The sum lives on the stack, as the device's thread must not wait for the allocator.
    constexpr std::size_t block_samples = 2048;
    // The lock is taken anew for each block of at most 1024 stereo frames, so other threads can
    // get in between blocks. The block size is even, which keeps left and right paired.
    while (!out.empty()) {
        std::array<float, block_samples> block{};
        const std::span sum = std::span(block).first(std::min(out.size(), block_samples));
        {
            const auto held = tracks_->lock();
            tracks_->add_to(sum);
        }
        std::ranges::transform(sum, out.begin(), clip);
        out = out.subspan(sum.size());
    }
}

} // namespace audio
