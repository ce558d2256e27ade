/*
 * Runs the channels of background voices, stepped once a frame. Each player first lowers its
 * fading voices, and then, at most every half second unless look_again() is called, decides
 * whether the current voice goes on, gives way or is followed by another. A voice that gives way
 * moves from current_ to fading_, where step_fades() takes it down and stops it. LoadVoice() and
 * speaker_is_talking() connect this to the scene's spoken lines.
 */
#include "scenario/sound/back_voices.h"

#include "data/random/draws.h"
#include "scenario/sound/voices.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"

#include <algorithm>
#include <utility>

namespace scenario {
namespace {

constexpr double look_interval = 0.5;
constexpr double fade_seconds = 0.5;

std::int32_t attenuation_at(double percent) {
    return voice_attenuation(FadedSoundVolume(settings::sound_levels().back_voice), percent);
}

} // namespace

void back_voice_player_t::AddBackVoice(std::u16string_view name, std::int32_t volume) {
    if (!name.empty()) {
        items_.push_back({std::u16string(name), volume});
    }
}

void back_voice_player_t::StopBackVoices() {
    fade_out_current();
    playing_ = false;
    items_.clear();
    shuffled_.clear();
}

void back_voice_player_t::ResetBackVoices() {
    StopBackVoices();
    // StopBackVoices() has just moved the current voice into this list, so clearing has to come
    // second.
    fading_.clear();
    current_name_.clear();
}

void back_voice_player_t::StepBackVoices(double seconds) {
    step_fades(seconds);
    timer_ = std::max(timer_ - seconds, 0.0);
    // An idle channel leaves with its timer still at 0, so a start() takes effect in the very next
    // step.
    if (timer_ > 0 || !(current_ || playing_)) {
        return;
    }
    timer_ = look_interval;

    const bool muted = settings::volume().back.mute;
    const bool sounding = current_ && current_->IsPlaying();
    if (speaker_is_talking(current_name_) || (sounding && muted)) {
        fade_out_current();
        return;
    }
    if (sounding) {
        return;
    }
    // Reached when the voice has ended or was faded out and its speaker is silent. The name must
    // go now, or it would keep holding the channel back.
    current_ = nullptr;
    current_name_.clear();
    if (playing_ && !muted && !play_next()) {
        look_again();
    }
}

void back_voice_player_t::step_fades(double seconds) {
    for (fading_t& fade : fading_) {
        // Steps of 0.1 seconds take 0.2 off the weight each, so a voice at 80 percent goes to 64,
        // then 48.
        fade.weight -= seconds / fade_seconds;
        if (const double percent = fade.sound->volume_percent * fade.weight; percent > 0) {
            fade.sound->SetVolume(attenuation_at(percent));
        } else {
            fade.sound->Stop();
        }
    }
    std::erase_if(fading_, [](const fading_t& fade) { return !fade.sound->IsPlaying(); });
}

void back_voice_player_t::fade_out_current() {
    if (current_) {
        fading_.push_back({std::exchange(current_, nullptr)});
    }
}

back_voice_player_t::item_t back_voice_player_t::next_item() {
    if (items_.size() == 1) {
        return items_.front();
    }
    // A round holds each item twice: three items make six turns, and one may follow itself. Items
    // added meanwhile wait for the next round.
    if (shuffled_.empty()) {
        shuffled_ = items_;
        shuffled_.insert(shuffled_.end(), items_.begin(), items_.end());
        velmora::random_shuffle(engine_, shuffled_);
    }
    item_t item = std::move(shuffled_.back());
    shuffled_.pop_back();
    return item;
}

bool back_voice_player_t::play(const item_t& item) {
    const loaded_voice_t voice = LoadVoice(item.name);
    if (FAILED(voice.result)) {
        // It would otherwise be tried, and logged, in every frame.
        std::erase(items_, item);
        std::erase(shuffled_, item);
    }
    if (!voice.sound) {
        return false;
    }
    current_ = voice.sound;
    current_name_ = item.name;
    current_->SetName(item.name);
    current_->channel = sound_channel_t::voice;
    // An item at 80 percent whose speaker is at 50 gives 40. The product is taken in 64 bits, as
    // scripts may pass any volume.
    current_->volume_percent =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{item.volume} * voice.volume / 100, 0, 100));
    current_->SetVolume(attenuation_at(current_->volume_percent));
    current_->Play();
    return true;
}

bool back_voice_player_t::play_next() {
    // A silenced voice fails without being erased, so the count is what ends the loop. The second
    // test is for broken voices: play() may have erased the last item, and next_item() needs one.
    for (std::size_t tries = items_.size(); tries > 0 && !items_.empty(); --tries) {
        if (play(next_item())) {
            return true;
        }
    }
    return false;
}

std::map<std::int32_t, back_voice_player_t>& back_voice_channels() {
    static std::map<std::int32_t, back_voice_player_t> channels;
    return channels;
}

void StepBackVoices(double seconds) {
    for (auto& [id, player] : back_voice_channels()) {
        player.StepBackVoices(seconds);
    }
}

} // namespace scenario
