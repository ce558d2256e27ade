#pragma once

#include "device/sound/sound_buffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace app {

/// Plays a sample of one channel while the player drags that channel's volume slider, and keeps the sounds of the
/// channel at the slider's volume.
class VolumeSamplePlayer {
public:
    struct config_t {
        sound_channel_t channel = sound_channel_t::effect;
        /// Of the sound folder, or the voice folder for voices. Empty for none.
        std::u16string_view sample;
        /// The channel's level, 0 to 10000.
        const std::int32_t* volume = nullptr;
        /// Either both or neither: while the switch is on, the sample is decoded louder by the factor.
        const bool* boost = nullptr;
        const float* boost_factor = nullptr;
        bool loop = true;
        /// Every live sound of the channel follows the volume, not only the sample.
        bool whole_channel = true;
    };

    explicit VolumeSamplePlayer(const config_t& config) : config_(config), sample_name_(config.sample) {}
    VolumeSamplePlayer(const VolumeSamplePlayer&) = delete;
    VolumeSamplePlayer& operator=(const VolumeSamplePlayer&) = delete;
    virtual ~VolumeSamplePlayer() = default;

    /// Starts the sample unless it plays; true while it plays.
    bool play();
    /// Lets the sample go.
    void stop();
    /// Gives the sample, or the channel, the current volume.
    void apply();

    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] const std::shared_ptr<DSSound>& sample() const { return sample_; }

private:
    [[nodiscard]] float current_factor() const;

    config_t config_;
    std::u16string sample_name_;
    float sample_factor_ = 1;
    bool playing_ = false;
    std::shared_ptr<DSSound> sample_;
};

/// Gives a sound the volume of a level, at the share of it that the sound was started with.
void apply_level(DSSound& sound, std::int32_t level);

// The players of the volume page, made on first use.
[[nodiscard]] VolumeSamplePlayer& sound_effect_player();
[[nodiscard]] VolumeSamplePlayer& voice_player();
[[nodiscard]] VolumeSamplePlayer& back_voice_player();

} // namespace app
