// Playing a sprite's pattern.

#include "device/sound/sound_buffer.h"
#include "device/sprite/sprite.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

using kind_t = pattern_item_t::kind_t;

constexpr double milliseconds = 1000;
/// A looping pattern that is further behind than this gives up the rest of its time.
constexpr int max_laps = 10'000;

void play_sound(DSSound& sound) {
    const std::int32_t volume = FadedSoundVolume(settings::sound_levels().sound) - settings::sound_levels_t::full;
    if (volume != sound.GetVolume()) {
        sound.SetVolume(volume);
    }
    sound.Play();
}

} // namespace

/// One advance of one sprite. Its steps return false to end it, and nothing touches the sprite after that: a callback
/// may have destroyed it.
class ISprite::player_t {
public:
    player_t(ISprite& sprite, double seconds)
        : sprite_(sprite), play_(sprite.play_), ticket_(sprite.ticket_), seconds_(seconds) {}

    /// False when a callback stopped it.
    bool run(bool starting) {
        if (!play_.pattern || !has(sprite_flags::playing)) {
            return true;
        }
        const double elapsed = sprite_.rate * seconds_;
        play_.pattern_time += elapsed;
        play_.list_time += elapsed;
        play_.step_time += elapsed;
        if ((starting ? next_list() : catch_up()) && report_advance(elapsed)) {
            play_steps();
        }
        return !stopped_;
    }

private:
    [[nodiscard]] bool has(std::uint32_t flag) const { return (sprite_.flags & flag) != 0; }

    /// Whether the sprite is still there to be played.
    [[nodiscard]] bool can_go_on() const { return is_alive(ticket_) && play_.pattern; }

    /// The callback is a copy, as it may replace itself.
    template <class Callback, class Argument>
    bool call(Callback callback, Argument argument) {
        stopped_ = !callback(sprite_, argument) || !can_go_on();
        return !stopped_;
    }

    bool report_advance(double elapsed) {
        return !(elapsed > 0 && sprite_.on_advance) || call(sprite_.on_advance, elapsed);
    }

    bool report_event(int letter) {
        if (!sprite_.on_event) {
            return true;
        }
        const bool keep = decltype(on_event)(sprite_.on_event)(sprite_, letter);
        if (!keep && is_alive(ticket_)) {
            sprite_.Unload();
        }
        stopped_ = !keep || !can_go_on();
        return !stopped_;
    }

    /// A callback that starts an empty pattern is not called again for the end of that one.
    bool report_end() {
        if (!sprite_.on_end || sprite_.in_end_callback_) {
            return true;
        }
        sprite_.in_end_callback_ = true;
        const bool go_on = call(sprite_.on_end, play_.list_time);
        if (is_alive(ticket_)) {
            sprite_.in_end_callback_ = false;
        }
        return go_on;
    }

    bool catch_up() {
        while (play_.list_time > play_.list_duration) {
            if (!next_list()) {
                return false;
            }
        }
        return true;
    }

    bool next_list() {
        if (!finish_list()) {
            return false;
        }
        if (seconds_ > 0) {
            play_.list_time -= play_.list_duration;
            play_.step_time = play_.list_time;
        }
        while (play_.next_group == play_.pattern->groups.size()) {
            if (!start_next_lap()) {
                return false;
            }
        }
        begin_group(play_.pattern->groups[play_.next_group++]);
        return true;
    }

    /// What is left of the list happens at once, but for its sounds.
    bool finish_list() {
        while (!play_.list.empty()) {
            const pattern_item_t item = take_item();
            if (item.kind == kind_t::event && !report_event(item.value)) {
                return false;
            }
            if (item.kind == kind_t::cell) {
                show(item.value);
            }
        }
        return true;
    }

    bool start_next_lap() {
        const bool took_no_time = lap_started_with_ && !(play_.list_time < *lap_started_with_);
        if (took_no_time || ++laps_ > max_laps) {
            play_.list_time = play_.step_time = play_.list_duration = 0;
            return false;
        }
        if (!report_end()) {
            return false;
        }
        play_.next_group = 0;
        play_.wait = SpritePattern::default_wait;
        play_.list_duration = 0;
        lap_started_with_ = seconds_ = play_.pattern_time = play_.step_time = play_.list_time;
        if (!has(sprite_flags::loop)) {
            sprite_.flags &= ~sprite_flags::playing;
        }
        return has(sprite_flags::loop);
    }

    /// A list without a move of its own goes on with the step of the one before.
    void begin_group(const pattern_group_t& group) {
        play_.wait = group.wait.value_or(play_.wait);
        play_.list = {};
        if (group.list) {
            play_.list = *group.list;
            play_.list_duration = group.steps * static_cast<double>(play_.wait) / milliseconds;
        }
        if (group.move) {
            play_.step = group.steps > 0 ? *group.move / static_cast<float>(group.steps) : math::vec3_t{};
        }
        list_is_new_ = true;
    }

    /// The first cell of a list shows at once, and each further one a wait later.
    void play_steps() {
        const auto wait = [this] { return play_.wait / milliseconds; };
        for (bool first = list_is_new_; !play_.list.empty() && (first || play_.step_time > wait()); first = false) {
            play_.step_time -= first ? 0 : wait();
            if (!play_to_next_cell()) {
                return;
            }
        }
    }

    bool play_to_next_cell() {
        while (!play_.list.empty()) {
            const pattern_item_t item = take_item();
            if (item.kind == kind_t::cell) {
                show(item.value);
                break;
            }
            if (item.kind == kind_t::sound) {
                play_sound(*sprite_.sheet_->sounds()[item.value]);
            } else if (!report_event(item.value)) {
                return false;
            }
        }
        return true;
    }

    pattern_item_t take_item() { return std::exchange(play_.list, play_.list.subspan(1)).front(); }

    void show(std::uint16_t number) {
        sprite_.cell = number;
        const math::vec3_t by = play_.step;
        if (sprite_.sheet_->family() == sprite_family_t::spx) {
            sprite_.offset += by;
        } else {
            sprite_.position.x += std::trunc(has(sprite_flags::mirror_x) ? -by.x : by.x);
            sprite_.position.y += std::trunc(has(sprite_flags::mirror_y) ? -by.y : by.y);
        }
    }

    ISprite& sprite_;
    playback_t& play_;
    std::uint64_t ticket_;
    double seconds_;
    bool list_is_new_ = false;
    bool stopped_ = false;
    int laps_ = 0;
    /// The time that was left over when the pattern last looped in this advance.
    std::optional<double> lap_started_with_;
};

bool ISprite::SetPattern(const SpritePattern* pattern, std::uint32_t new_flags, double seconds) {
    if (!sheet_ || !pattern) {
        return false;
    }
    play_ = {.pattern = pattern};
    flags = new_flags;
    cell = -1;
    rate = 1;
    drawn_ = false;
    player_t(*this, seconds).run(true);
    return true;
}

bool ISprite::Advance(double seconds) {
    if (!sheet_) {
        return false;
    }
    drawn_ = false;
    return seconds == 0 || player_t(*this, seconds).run(false);
}
