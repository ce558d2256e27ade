/*
 * Wraps one mixer buffer with volume, fades, a level meter and a way to outlive its caller. What
 * is asked for stays in volume_, and apply_volume() passes on the lower of that and the ceiling.
 * One timer steps a fade, and another drops the sound's reference to itself once playing ends.
 * After detach() has taken the buffer away, Play(), Write() and the like return an error.
 * buffer_mutex_ covers that removal against the queries and writes of other threads.
 */
#include "device/sound/sound_buffer.h"

#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

constexpr std::chrono::milliseconds release_check_period{1000};
constexpr std::int32_t fade_steps = 100;
/// How far to either side of the cursor the level is measured.
constexpr std::uint64_t level_reach_milliseconds = 50;

void log_failure(const char* operation, HRESULT result) {
    DebugPrint("%s: %s", operation, HResultName(result));
}

double seconds_of(const audio::buffer_t& buffer, std::size_t bytes) {
    return static_cast<double>(bytes) / static_cast<double>(buffer.format().bytes_per_second());
}

// There must be at least one whole sample, as the count divides the sum. Samples of -100 and 300
// give 200.
std::uint32_t mean_magnitude(const audio::format_t& format, os::byte_view_t samples) {
    const std::size_t sample_size = format.bits_per_sample / 8;
    std::uint64_t sum = 0;
    for (std::size_t offset = 0; offset < samples.size(); offset += sample_size) {
        sum += std::abs(audio::sample_at(format, samples, offset));
    }
    return static_cast<std::uint32_t>(sum / (samples.size() / sample_size));
}

} // namespace

DSSound::DSSound(std::unique_ptr<audio::buffer_t> buffer, std::uint32_t flags, std::int32_t ceiling)
    : buffer_(std::move(buffer)), flags_(flags), ceiling_(ceiling) {
    apply_volume();
}

HRESULT DSSound::Play(std::uint32_t flags) {
    if (!buffer_) {
        return DSERR_UNINITIALIZED;
    }
    buffer_->play((flags & DSBPLAY_LOOPING) != 0);
    return S_OK;
}

HRESULT DSSound::Stop() {
    if (!buffer_) {
        return DSERR_UNINITIALIZED;
    }
    buffer_->stop();
    return S_OK;
}

HRESULT DSSound::PlayAndRelease() {
    return play_holding_self("DSSound::PlayAndRelease");
}

HRESULT DSSound::PlayAndDelete() {
    return play_holding_self("DSSound::PlayAndDelete");
}

HRESULT DSSound::play_holding_self(const char* operation) {
    const HRESULT result = Play();
    if (FAILED(result)) {
        log_failure(operation, result);
        return result;
    }
    // From here the sound owns itself, so the caller's pointer may go while it plays. The timer or
    // detach() drops this reference again.
    self_ = shared_from_this();
    release_timer_.start(release_check_period, [this] { OnPlayAndReleaseTimer(); });
    return result;
}

void DSSound::OnPlayAndReleaseTimer() {
    if (!IsPlaying()) {
        release_timer_.stop();
        // The reference moves to a local so that, if it is the last, the sound is destroyed as
        // this block ends, when no member is used any more.
        const std::shared_ptr<DSSound> perhaps_the_last = std::move(self_);
    }
}

HRESULT DSSound::SetVolume(std::int32_t attenuation) {
    if (!buffer_) {
        return DSERR_UNINITIALIZED;
    }
    if (std::exchange(volume_, attenuation) != attenuation) {
        apply_volume();
    }
    return S_OK;
}

void DSSound::set_ceiling(std::int32_t ceiling) {
    ceiling_ = ceiling;
    apply_volume();
}

void DSSound::apply_volume() {
    // volume_ itself is not capped, so raising the ceiling brings back the volume asked for. With
    // volume -200 and ceiling -600, -600 is heard; with ceiling 0, -200 again.
    buffer_->set_volume(std::min(volume_, ceiling_));
}

bool DSSound::FadeVolume(std::int32_t target, std::uint32_t milliseconds) {
    if (!buffer_) {
        return false;
    }
    // The subtraction is done in 64 bits because the difference may not fit in 32. Division drops
    // the remainder: from 0 to -250 the step is -2, so 99 steps reach -198 and the last sets -250
    // exactly.
    const auto step = static_cast<std::int32_t>((std::int64_t{target} - volume_) / fade_steps);
    fade_ = {.steps_left = fade_steps, .step = step, .target = target};
    fade_timer_.start(std::chrono::milliseconds(milliseconds / fade_steps), [this] { OnFadeTimer(); });
    return true;
}

void DSSound::OnFadeTimer() {
    if (--fade_.steps_left > 0) {
        SetVolume(math::wrapping_add(volume_, fade_.step));
    } else {
        SetVolume(fade_.target);
        fade_timer_.stop();
    }
}

HRESULT DSSound::SetPan(std::int32_t pan) {
    if (!buffer_) {
        return DSERR_UNINITIALIZED;
    }
    if ((flags_ & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    buffer_->set_pan(pan);
    return S_OK;
}

std::uint32_t DSSound::GetStatus() const {
    const std::lock_guard held(buffer_mutex_);
    const audio::buffer_status_t status = buffer_ ? buffer_->status() : audio::buffer_status_t{};
    return (status.playing ? DSBSTATUS_PLAYING : 0) | (status.looping ? DSBSTATUS_LOOPING : 0);
}

std::optional<std::size_t> DSSound::GetCurrentPosition() const {
    const std::lock_guard held(buffer_mutex_);
    if (!buffer_) {
        log_failure("DSSound::GetCurrentPosition", DSERR_UNINITIALIZED);
        return std::nullopt;
    }
    return buffer_->status().cursor;
}

std::optional<double> DSSound::GetDuration() const {
    const std::lock_guard held(buffer_mutex_);
    return buffer_ ? std::optional(seconds_of(*buffer_, buffer_->size())) : std::nullopt;
}

std::optional<double> DSSound::GetRemainingTime() const {
    if (!buffer_) {
        return std::nullopt;
    }
    const audio::buffer_status_t status = buffer_->status();
    if (status.looping) {
        return std::numeric_limits<double>::infinity();
    }
    return seconds_of(*buffer_, buffer_->size() - (status.playing ? status.cursor : 0));
}

std::optional<std::uint32_t> DSSound::GetCurrentLevel() const {
    if (!buffer_) {
        return std::nullopt;
    }
    const audio::format_t& format = buffer_->format();
    const std::size_t cursor = buffer_->status().cursor;
    if (cursor + format.block_align >= buffer_->size()) {
        return 0;
    }
    // At 44100 frames a second the reach is 2205 frames, or 8820 bytes at 4 bytes a frame. The
    // next line keeps at least one frame, so that a very low rate does not make the window empty.
    const std::uint64_t reach_frames = format.samples_per_second * level_reach_milliseconds / 1000;
    const std::size_t reach = std::max<std::size_t>(reach_frames, 1) * format.block_align;
    // Near the start, the window begins at 0 and keeps its full length, so it reaches further
    // ahead of the cursor.
    return mean_magnitude(format, buffer_->read(cursor - std::min(cursor, reach), 2 * reach));
}

HRESULT DSSound::Write(std::size_t offset, os::byte_view_t samples) {
    const std::lock_guard held(buffer_mutex_);
    if (!buffer_) {
        return DSERR_UNINITIALIZED;
    }
    return buffer_->write(offset, samples) ? S_OK : E_INVALIDARG;
}

void DSSound::detach() {
    fade_timer_.stop();
    release_timer_.stop();
    // Declared before the lock, so it is destroyed after the lock is released. If this is the last
    // reference, the mutex goes with the sound, and must not be held then.
    const std::shared_ptr<DSSound> perhaps_the_last = std::move(self_);
    const std::lock_guard held(buffer_mutex_);
    buffer_.reset();
}
