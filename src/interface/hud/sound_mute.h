#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "settings/sound_fades.h"

#include <memory>

namespace velmora::core {
class core_t;
}

namespace velmora::Interface {

/// A fade of the music or of the sound effects that the mute keeps its own level of.
class fade_channel_t {
public:
    fade_channel_t(double volume, sound_fade_targets_t affects);
    fade_channel_t(const fade_channel_t&) = delete;
    fade_channel_t& operator=(const fade_channel_t&) = delete;
    ~fade_channel_t();

    [[nodiscard]] double volume() const { return volume_; }
    /// NaN is stored but changes nothing; the fade takes the volume within 0 to 1.
    void set(double volume);

private:
    sound_fade_id_t id_;
    double volume_;
};

/// While a mute token lives, sound effects are silent and the music fades out in a second; afterwards both come back,
/// the music over a second, and the mute leaves. There is one at a time, in the battle scene it was made in.
class sound_mute_t final : public advancer::node_t, public suicider::node_t {
public:
    static constexpr std::int32_t advance_priority = -1;

    sound_mute_t();
    ~sound_mute_t() override;

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const fade_channel_t& music() const { return music_; }
    [[nodiscard]] const fade_channel_t& sound() const { return sound_; }

private:
    friend std::shared_ptr<int> acquire_mute_token(core::core_t& core);

    void send_music_volume();

    std::weak_ptr<int> token_;
    fade_channel_t music_;
    fade_channel_t sound_;
};

/// The token of the live mute, or a new one, making the mute in the scene when there is none. All who hold a token at
/// the same time share it; the mute lasts until the last of them lets it go.
[[nodiscard]] std::shared_ptr<int> acquire_mute_token(core::core_t& core);

} // namespace velmora::Interface
