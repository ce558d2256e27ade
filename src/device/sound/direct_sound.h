#pragma once

#include "device/sound/decode.h"
#include "device/sound/driver_report.h"
#include "device/sound/sound_buffer.h"
#include "platform/audio/mixer.h"
#include "platform/audio/output.h"
#include "platform/os/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

enum class sound_output_t {
    /// The sound card; silent when there is none.
    device,
    /// Nothing is heard, but sounds take their time by the clock.
    silent,
    /// Sounds move on only as the caller mixes them. For tests.
    by_hand,
};

/// The one sound device, which belongs to the main thread.
///
/// The static operations that make sounds can be called without a device, and then fail with E_FAIL.
/// Paths are full ones, as CreateFileName builds them.
class DirectSound {
public:
    /// Replaces any earlier device. Sounds are released and faded by timers of the message queue.
    /// When no sound card opens, this logs the fact, returns S_FALSE and runs silent.
    static HRESULT Initialize(sound_output_t output = sound_output_t::device);
    /// Silences every sound for good, whoever holds it. Destroy the music window first.
    static void Release();
    /// Null before Initialize and after Release.
    [[nodiscard]] static DirectSound* Get();

    /// Makes a stopped sound. On failure, out is empty.
    static HRESULT CreateBuffer(std::shared_ptr<DSSound>& out, std::uint32_t flags, audio::pcm_t sound);
    /// The same from a file, as DecodeFile reads it. A failure is logged.
    static HRESULT CreateWaveBuffer(std::u16string_view path, std::shared_ptr<DSSound>& out,
                                    std::uint32_t flags = DSBCAPS_CTRLVOLUME, std::uint32_t requested_length = 0,
                                    float gain = 1);
    /// Plays a file once and forgets it.
    static HRESULT PlayWave(std::u16string_view path, std::int32_t attenuation,
                            std::uint32_t flags = DSBCAPS_CTRLVOLUME, float gain = 1);

    /// The samples of a loose or archived file, times a gain. See DecodeSound for the requested length.
    [[nodiscard]] static std::optional<audio::pcm_t> DecodeFile(std::u16string_view path,
                                                                std::uint32_t requested_length = 0, float gain = 1);
    /// Format and length alone, of a WAVE file.
    [[nodiscard]] static std::optional<wave_header_t> DecodeFileHeader(std::u16string_view path);

    /// The live sounds, oldest first.
    [[nodiscard]] static std::vector<std::shared_ptr<DSSound>> GetBufferList();

    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;
    ~DirectSound();

    /// Whether a sound card is playing.
    [[nodiscard]] bool IsAudible() const { return output_ != nullptr; }
    /// The drivers of the card in use, for the system information.
    [[nodiscard]] const std::vector<SoundDriverInfo>& GetDrivers() const { return drivers_; }
    [[nodiscard]] audio::mixer_t& GetMixer() { return mixer_; }

    /// The attenuation that no sound rises above.
    [[nodiscard]] std::int32_t GetCeiling() const { return ceiling_; }
    void SetCeiling(std::int32_t ceiling);

private:
    explicit DirectSound(audio::pace_t pace) : mixer_(pace) {}

    [[nodiscard]] static std::unique_ptr<DirectSound> open_sound_card();
    [[nodiscard]] std::vector<std::shared_ptr<DSSound>> live_sounds() const;

    audio::mixer_t mixer_;
    std::unique_ptr<audio::output_t> output_;
    std::vector<SoundDriverInfo> drivers_;
    std::vector<std::weak_ptr<DSSound>> sounds_;
    std::int32_t ceiling_ = 0;
};

/// The device's ceiling or, while there is no device, the one last set then. A new device starts at 0.
[[nodiscard]] std::int32_t SoundCeiling();
void set_sound_ceiling(std::int32_t ceiling);

/// The oldest live sound of exactly this name, if any.
[[nodiscard]] std::shared_ptr<DSSound> find_scene_sound(std::u16string_view name);
