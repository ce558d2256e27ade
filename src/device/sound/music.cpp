/*
 * Runs at most one music player, which can be created only while a sound device exists and holds
 * one stream at a time. Volume, pause state and fade belong to the player and not to the stream,
 * so they can be set before a stream is opened. The free functions at the end do nothing when
 * there is no player.
 */
#include "device/sound/music.h"

#include "device/sound/direct_sound.h"
#include "platform/math/convert.h"
#include "platform/os/clock.h"
#include "settings/loudness.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds fade_period{50};

std::unique_ptr<MusicWindow>& the_player() {
    // Left alone at exit, as the sound device is.
    static auto& player = *new std::unique_ptr<MusicWindow>;
    return player;
}

std::int32_t attenuation_of(std::int32_t volume) {
    return GainToAttenuation(static_cast<double>(volume) / full_music_volume);
}

} // namespace

bool MusicWindow::Create() {
    Destroy();
    if (DirectSound::Get()) {
        the_player().reset(new MusicWindow);
    }
    return Get() != nullptr;
}

void MusicWindow::Destroy() {
    the_player().reset();
}

MusicWindow* MusicWindow::Get() {
    return the_player().get();
}

void MusicWindow::Play(std::u16string_view path, music_mode_t mode) {
    if (IsRunning() && stream_->has_path(path)) {
        return;
    }
    // The old stream is let go before the next is opened, so the two never exist together. If
    // opening fails, no music is left.
    stream_.reset();
    stream_ = music_stream_t::open(path, mode);
    if (!stream_) {
        return;
    }
    stream_->set_volume(attenuation_of(volume_));
    if (!paused_) {
        stream_->resume();
        start_time_ = os::clock_milliseconds();
    }
}

void MusicWindow::Stop() {
    stream_.reset();
    paused_ = false;
    start_time_.reset();
}

void MusicWindow::Pause(bool paused) {
    if (IsRunning() && paused != paused_) {
        if (paused) {
            stream_->pause();
        } else {
            stream_->resume();
        }
    }
    // Kept even without a stream, since Play reads it to decide whether a new stream may start.
    // PlayMusic relies on this.
    paused_ = paused;
    if (!start_time_) {
        start_time_ = os::clock_milliseconds();
    }
}

std::chrono::milliseconds MusicWindow::GetElapsed() const {
    const bool counting = IsRunning() && !paused_ && start_time_;
    return std::chrono::milliseconds(counting ? os::clock_milliseconds() - *start_time_ : 0);
}

void MusicWindow::SetVolume(std::int32_t volume) {
    // The wanted volume is stored without the ceiling, which limits only what the stream gets.
    // Otherwise a fade to a target above the ceiling would never see volume_ reach it and would
    // not stop.
    volume_ = volume;
    if (stream_) {
        stream_->set_volume(attenuation_of(std::min(volume, ceiling_)));
    }
}

void MusicWindow::Fade(std::int32_t milliseconds, std::int32_t target) {
    // Fading from 80 to 0 in 1000 milliseconds takes 20 steps of -4. Anything shorter than one
    // period becomes a single step, which also avoids a division by zero.
    const auto steps = std::max<std::int64_t>(std::chrono::milliseconds(milliseconds) / fade_period, 1);
    target_ = target;
    fade_step_ = static_cast<float>(std::int64_t{target} - volume_) / static_cast<float>(steps);
    // The position keeps its fraction between ticks, because steps smaller than 1 could be lost in
    // the whole-numbered volume_.
    fade_position_ = static_cast<float>(volume_);
    fade_timer_.start(fade_period, [this] { step_fade(); });
}

void MusicWindow::step_fade() {
    fade_position_ += fade_step_;
    // The target bounds the last step, so rounding cannot carry the volume past it. A step of 0
    // takes the second branch and ends at the first tick.
    SetVolume(math::to_int(fade_step_ > 0 ? std::min<double>(target_, fade_position_)
                                          : std::max<double>(target_, fade_position_)));
    if (volume_ == target_) {
        fade_timer_.stop();
    }
}

void MusicWindow::JumpToVolume(std::int32_t volume) {
    // A fade still running would overwrite the new volume at its next tick.
    fade_timer_.stop();
    target_ = volume;
    SetVolume(volume);
}

void PlayMusic(std::u16string_view path, music_mode_t mode, std::int32_t volume) {
    if (MusicWindow* const player = MusicWindow::Get()) {
        // Stop comes first because it clears the pause flag that the next call sets. It also drops
        // the stream, so the same path starts again from a new one.
        player->Stop();
        // Paused, so that nothing is heard before the volume and its ceiling apply.
        player->Pause(true);
        player->Play(path, mode);
        player->JumpToVolume(volume);
        player->Pause(false);
    }
}

void StopMusic() {
    if (MusicWindow* const player = MusicWindow::Get()) {
        player->Stop();
        // Stop leaves the fade timer alone. This ends a fade at its target, so the next stream
        // does not inherit a volume from halfway.
        player->JumpToVolume(player->GetTargetVolume());
    }
}

void PauseMusic(bool paused) {
    if (MusicWindow* const player = MusicWindow::Get()) {
        player->Pause(paused);
    }
}

void FadeMusic(std::int32_t milliseconds, std::int32_t target) {
    if (MusicWindow* const player = MusicWindow::Get()) {
        player->Fade(milliseconds, target);
    }
}

void SetMusicVolume(std::int32_t volume) {
    if (MusicWindow* const player = MusicWindow::Get()) {
        player->JumpToVolume(volume);
    }
}
