#pragma once

#include "platform/audio/mixer.h"
#include "platform/os/result.h"
#include "platform/window/scoped_timer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Creation flags. Every sound has a volume control, asked for or not.
inline constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x80;

inline constexpr std::uint32_t DSBPLAY_LOOPING = 1;

inline constexpr std::uint32_t DSBSTATUS_PLAYING = 1;
inline constexpr std::uint32_t DSBSTATUS_LOOPING = 4;

inline constexpr HRESULT DSERR_CONTROLUNAVAIL = os::make_result(0x8878001e);
inline constexpr HRESULT DSERR_UNINITIALIZED = os::make_result(0x88780032);
inline constexpr HRESULT DSERR_BADFORMAT = os::make_result(0x88780064);
inline constexpr HRESULT DSERR_NODRIVER = os::make_result(0x88780078);

/// The volume slider that a playing sound follows.
enum class sound_channel_t { none, effect, voice };

/// One playable sound, made by DirectSound. It stops when its last holder lets go.
///
/// Volumes are attenuations (settings/loudness.h), and what is heard never exceeds the device's ceiling.
/// A sound that outlives the device is harmless: it reports DSERR_UNINITIALIZED, or nothing.
/// Sounds belong to the main thread; others may only ask for status, position and duration, and write samples.
class DSSound : public std::enable_shared_from_this<DSSound> {
public:
    DSSound(const DSSound&) = delete;
    DSSound& operator=(const DSSound&) = delete;

    /// Goes on from where the sound stopped, or from its start when it played to the end.
    HRESULT Play(std::uint32_t flags = 0);
    HRESULT Stop();
    /// Plays once, and holds the sound until it has stopped. The caller may keep it or let go.
    HRESULT PlayAndRelease();
    /// The same, for a caller that is done with the sound.
    HRESULT PlayAndDelete();

    HRESULT SetVolume(std::int32_t attenuation);
    /// The volume last asked for.
    [[nodiscard]] std::int32_t GetVolume() const { return volume_; }
    /// Moves the volume to a target in a hundred steps, replacing a fade under way. False without a device.
    bool FadeVolume(std::int32_t target, std::uint32_t milliseconds);
    /// -10000 (left only) to 10000. Needs DSBCAPS_CTRLPAN.
    HRESULT SetPan(std::int32_t pan);

    /// DSBSTATUS_ bits.
    [[nodiscard]] std::uint32_t GetStatus() const;
    [[nodiscard]] bool IsPlaying() const { return (GetStatus() & DSBSTATUS_PLAYING) != 0; }
    /// The play cursor, in bytes.
    [[nodiscard]] std::optional<std::size_t> GetCurrentPosition() const;
    /// In seconds.
    [[nodiscard]] std::optional<double> GetDuration() const;
    /// In seconds: the whole duration while stopped, infinity while looping.
    [[nodiscard]] std::optional<double> GetRemainingTime() const;
    /// The mean size of the samples within 50 ms of the cursor, 0 to 32768. Lips move by it.
    [[nodiscard]] std::optional<std::uint32_t> GetCurrentLevel() const;

    /// Overwrites samples, wrapping round at the end.
    HRESULT Write(std::size_t offset, os::byte_view_t samples);

    void SetName(std::u16string_view name) { name_ = name; }
    [[nodiscard]] const std::u16string& GetName() const { return name_; }

    /// The owner's notes, by which the volume settings find the sounds that a slider changes.
    sound_channel_t channel = sound_channel_t::none;
    std::int32_t volume_percent = 0;

private:
    friend class DirectSound;

    struct fade_t {
        std::int32_t steps_left = 0;
        std::int32_t step = 0;
        std::int32_t target = 0;
    };

    DSSound(std::unique_ptr<audio::buffer_t> buffer, std::uint32_t flags, std::int32_t ceiling);

    void set_ceiling(std::int32_t ceiling);
    void apply_volume();
    /// Silences the sound for good, as the device goes.
    void detach();

    HRESULT play_holding_self(const char* operation);
    void OnPlayAndReleaseTimer();
    void OnFadeTimer();

    /// Keeps other threads out while the main thread takes the buffer away.
    mutable std::mutex buffer_mutex_;
    std::unique_ptr<audio::buffer_t> buffer_;
    std::uint32_t flags_;
    std::u16string name_;
    std::int32_t volume_ = 0;
    std::int32_t ceiling_;
    fade_t fade_;
    window::scoped_timer_t fade_timer_;
    window::scoped_timer_t release_timer_;
    /// The reference that a self-releasing play holds.
    std::shared_ptr<DSSound> self_;
};
