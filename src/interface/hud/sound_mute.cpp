/*
 * Turns the lifetime of a shared token into a mute. On each running tick the node checks whether
 * the token has expired and steers two fade levels down or up to match, sending the music volume
 * on after moving its level. acquire_mute_token keeps only weak references to node and token, so
 * the holders' copies alone decide how long the mute lasts.
 */
#include "interface/hud/sound_mute.h"

#include "core/scene/core.h"
#include "device/sound/music.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

std::weak_ptr<sound_mute_t>& the_mute() {
    static std::weak_ptr<sound_mute_t> mute;
    return mute;
}

} // namespace

fade_channel_t::fade_channel_t(double volume, sound_fade_targets_t affects)
    : id_(AddSoundFade(volume, affects)), volume_(volume) {}

fade_channel_t::~fade_channel_t() {
    if (id_ != 0) {
        RemoveSoundFade(id_);
    }
}

void fade_channel_t::set(double volume) {
    if (volume == volume_) {
        return;
    }
    volume_ = volume;
    if (id_ == 0 || std::isnan(volume)) {
        return;
    }
    SetSoundFadeLevel(id_, std::clamp(volume, 0.0, 1.0));
}

sound_mute_t::sound_mute_t()
    : advancer::node_t(advance_priority), music_(1.0, {.music = true}), sound_(1.0, {.sound = true}) {}

sound_mute_t::~sound_mute_t() {
    // The battle may end while muted: the music comes back at once.
    if (music_.volume() < 1) {
        music_.set(1);
        send_music_volume();
    }
}

void sound_mute_t::send_music_volume() {
    SetMusicVolume(FadedMusicVolume());
}

void sound_mute_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    if (!token_.expired()) {
        if (sound_.volume() > 0) {
            sound_.set(0);
        }
        if (music_.volume() > 0) {
            music_.set(std::max(0.0, music_.volume() - state.step));
            send_music_volume();
        }
        return;
    }
    if (sound_.volume() < 1) {
        sound_.set(1);
    }
    // The uncapped sum decides the end: from 0.95 a step of 0.1 gives 1.05, so the level is set to
    // 1, sent, and the node leaves in this same tick.
    const double raised = music_.volume() + state.step;
    music_.set(std::min(raised, 1.0));
    send_music_volume();
    if (raised >= 1 && adopted()) {
        suicide();
    }
}

std::shared_ptr<int> acquire_mute_token(core::core_t& core) {
    std::shared_ptr<sound_mute_t> mute = the_mute().lock();
    // lock() may still yield a node that is no longer adopted; it is replaced like a missing one.
    if (!mute || !mute->adopted()) {
        mute = std::make_shared<sound_mute_t>();
        core.advancers().insert(mute);
        core.suiciders().adopt(mute);
        the_mute() = mute;
    } else if (std::shared_ptr<int> token = mute->token_.lock()) {
        return token;
    }
    // Reached with a new mute, or with one whose last token is gone while its music is still
    // rising: the new token turns that fade downwards again from its present level.
    auto token = std::make_shared<int>(0);
    mute->token_ = token;
    return token;
}

} // namespace velmora::Interface
