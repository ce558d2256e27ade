#pragma once

#include "device/sound/music_stream.h"
#include "platform/window/scoped_timer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

/// Music volumes are linear: a gain (settings/loudness.h) times 10000.
inline constexpr std::int32_t full_music_volume = 10000;

/// The one player of background music, which belongs to the main thread.
///
/// Most callers want the functions below it, which do nothing while there is no player.
class MusicWindow {
public:
    /// Replaces any earlier player. False when there is no sound device.
    static bool Create();
    static void Destroy();
    [[nodiscard]] static MusicWindow* Get();

    /// Starts a WAVE file in place of what is playing, unless that is the same file. While paused, it waits.
    void Play(std::u16string_view path, music_mode_t mode);
    /// Also ends a pause.
    void Stop();
    void Pause(bool paused);
    /// Since the piece first sounded, pauses included; 0 while paused or stopped.
    [[nodiscard]] std::chrono::milliseconds GetElapsed() const;
    /// Whether a piece has been started and not stopped. One that has played to its end still counts.
    [[nodiscard]] bool IsRunning() const { return stream_ && stream_->is_running(); }
    /// Null when stopped.
    [[nodiscard]] music_stream_t* GetStream() { return stream_.get(); }

    /// Changes what is heard now. A fade goes on from where it was.
    void SetVolume(std::int32_t volume);
    [[nodiscard]] std::int32_t GetVolume() const { return volume_; }
    /// Moves the volume to a target, in steps of 50 ms.
    void Fade(std::int32_t milliseconds, std::int32_t target);
    /// Ends a fade, and makes this both the volume and the target.
    void JumpToVolume(std::int32_t volume);
    [[nodiscard]] std::int32_t GetTargetVolume() const { return target_; }

    /// Caps what is heard from the next change of volume on, without changing the volume itself.
    void SetCeiling(std::int32_t ceiling) { ceiling_ = ceiling; }
    [[nodiscard]] std::int32_t GetCeiling() const { return ceiling_; }

private:
    MusicWindow() = default;

    void step_fade();

    std::unique_ptr<music_stream_t> stream_;
    bool paused_ = false;
    std::optional<std::uint32_t> start_time_;

    std::int32_t volume_ = full_music_volume;
    std::int32_t target_ = full_music_volume;
    std::int32_t ceiling_ = full_music_volume;
    float fade_step_ = 0;
    float fade_position_ = 0;
    window::scoped_timer_t fade_timer_;
};

/// Stops what is playing and starts a piece from its beginning, at a volume.
void PlayMusic(std::u16string_view path, music_mode_t mode, std::int32_t volume);
/// The next piece starts at the volume that a fade was heading for.
void StopMusic();
void PauseMusic(bool paused);
void FadeMusic(std::int32_t milliseconds, std::int32_t target);
/// At once, ending a fade.
void SetMusicVolume(std::int32_t volume);
