#pragma once

#include "platform/audio/pcm.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace audio {

/// What the mixer puts out.
inline constexpr format_t output_format = make_format(2, 44100, 16);

/// Volumes and pans are in hundredths of a decibel. This much attenuation is silence.
inline constexpr int silent_volume = -10000;
inline constexpr int full_volume = 0;
inline constexpr int pan_left = -10000;
inline constexpr int pan_right = 10000;

/// What moves the play cursors of a mixer.
enum class pace_t {
    /// Calls of mixer_t::mix(), made by an output device or by a test.
    mixing,
    /// The clock, which may be a manual one. Nothing is heard, but sounds take their time and end.
    clock,
};

struct buffer_status_t {
    bool playing = false;
    bool looping = false;
    /// The byte offset of the frame that is mixed next.
    std::size_t cursor = 0;
};

class track_t;
class track_set_t;

/// One sound in a mixer. Any thread may use it, and it may outlive the mixer.
class buffer_t {
public:
    buffer_t(const buffer_t&) = delete;
    buffer_t& operator=(const buffer_t&) = delete;
    ~buffer_t();

    [[nodiscard]] const format_t& format() const;
    /// In bytes; always whole frames.
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] buffer_status_t status() const;

    /// Goes on from the cursor. A sound that reaches its end without looping stops and rewinds.
    void play(bool looping);
    /// Leaves the cursor where it is.
    void stop();
    /// Clamped to silent_volume..full_volume.
    void set_volume(int volume);
    /// Attenuates the right channel when negative and the left one when positive. Clamped.
    void set_pan(int pan);

    /// Overwrites samples while the mixer is locked out, wrapping round at the end of the buffer.
    /// False when the offset lies outside the buffer or the bytes are more than it holds.
    bool write(std::size_t offset, os::byte_view_t bytes);
    /// Copies samples out; fewer when the buffer ends first.
    [[nodiscard]] os::bytes_t read(std::size_t offset, std::size_t count) const;

private:
    friend class mixer_t;
    buffer_t(std::shared_ptr<track_set_t> tracks, pcm_t sound);

    std::shared_ptr<track_set_t> tracks_;
    std::unique_ptr<track_t> track_;
};

/// Adds up any number of buffers, each at its own rate. Thread-safe.
class mixer_t {
public:
    explicit mixer_t(pace_t pace);

    /// A stopped buffer at full volume; none when the format is not playable or there is no whole frame.
    [[nodiscard]] std::unique_ptr<buffer_t> create_buffer(pcm_t sound);

    /// Produces the next frames, left and right interleaved, clipped to 16 bits.
    void mix(std::span<std::int16_t> out);

private:
    std::shared_ptr<track_set_t> tracks_;
};

} // namespace audio
