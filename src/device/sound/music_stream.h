#pragma once

#include "device/sound/music_source.h"
#include "device/sound/sound_buffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

/// One piece of music as it plays: a sound used as a ring, and the thread that keeps the ring filled.
/// A piece that fits in the ring and has no introduction is a plain sound, and needs no thread.
///
/// Everything that the game can see of it happens on the main thread, so that runs by a manual clock repeat.
class music_stream_t {
public:
    /// A second and a half of CD-quality sound.
    static constexpr std::size_t ring_size = 0x40000;

    /// A stream that is ready and paused; none when the file cannot be played.
    [[nodiscard]] static std::unique_ptr<music_stream_t> open(std::u16string_view path, music_mode_t mode);

    ~music_stream_t();

    /// False once the sound device has gone.
    [[nodiscard]] bool is_running() const { return IsMusicBufferAlive(); }
    /// Ignores case. A piece with an introduction goes by the path of its looping file.
    [[nodiscard]] bool has_path(std::u16string_view path) const;

    void pause();
    /// A piece that had played to its end stays there.
    void resume();
    void set_volume(std::int32_t attenuation) { ring_->SetVolume(attenuation); }

    /// Overwrites what has been played, when that is worth a read. The thread does this ten times a second;
    /// so must a caller that mixes faster than real time.
    void refill();

private:
    music_stream_t(std::u16string path, std::shared_ptr<DSSound> ring, bool looping, music_source_t source);

    /// Fills the ring up behind the bytes that it was made with, and starts the thread.
    void start_streaming(std::size_t bytes_in_ring);
    void MusicThread(const std::stop_token& stop);
    [[nodiscard]] bool IsMusicBufferAlive() const;

    std::u16string path_;
    std::shared_ptr<DSSound> ring_;
    bool looping_;
    bool streaming_ = false;
    bool held_by_pause_ = true;

    /// Guards the source and the write position.
    std::mutex fill_mutex_;
    music_source_t source_;
    std::size_t last_write_ = 0;

    /// Last, so that it is joined before the rest goes.
    std::jthread thread_;
};
