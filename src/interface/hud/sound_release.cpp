/*
 * Keeps groups of sounds referenced after their owners let go of them, and lowers each sound by
 * one step per timer tick until it stops. release_sounds_later moves a group into the one static
 * list and starts the timer if none runs. sound_release_tick drops finished sounds, then emptied
 * groups, and kills the timer with the last group. Turning the list off also clears it and kills
 * the timer.
 */
#include "interface/hud/sound_release.h"

#include "device/sound/sound_buffer.h"
#include "platform/window/timers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <list>

namespace velmora::Interface {
namespace {

constexpr std::chrono::milliseconds tick_period{100};
constexpr double gain_step = 0.1;
constexpr std::int32_t silence = -10000;
/// Below this the sound counts as silent already.
constexpr std::int32_t quietest = -9999;
/// Hundredths of a decibel a tenfold of gain: 100 x 33.2 as the double that product is.
constexpr double per_decade = 3320.0000000000005;

/// Used on the main thread only: by the battle, and by the timer's ticks, which its message loop delivers.
struct release_list_t {
    std::list<std::vector<std::shared_ptr<DSSound>>> groups;
    window::timer_id_t timer = 0;
    bool enabled = true;

    ~release_list_t() {
        if (timer != 0) {
            window::kill_timer(timer);
        }
    }
};

release_list_t& release_list() {
    static release_list_t list;
    return list;
}

} // namespace

std::optional<std::int32_t> next_release_volume(std::int32_t volume) {
    double gain = 1;
    if (volume < quietest) {
        gain = 0;
    } else if (volume < 0) {
        gain = std::clamp(std::pow(10.0, volume / 100.0 / 33.2), 0.0, 1.0);
    }
    // The step is taken in linear gain, not in decibels. From volume 0 the gain falls from 1 to
    // 0.9, whose log10 of about -0.0458 times per_decade is -151.9, cut to -151.
    gain -= gain_step;
    // Ends the fade once the gain was 0.1 or less before the step, at a volume of about -3320, and
    // keeps log10 below from getting 0 or a negative number.
    if (gain <= 0) {
        return std::nullopt;
    }
    if (gain >= 1) {
        return 0;
    }
    return std::clamp(static_cast<std::int32_t>(std::trunc(std::log10(gain) * per_decade)), silence, 0);
}

void release_sounds_later(std::vector<std::shared_ptr<DSSound>>& sounds) {
    release_list_t& list = release_list();
    if (list.enabled && !sounds.empty()) {
        list.groups.push_back(std::move(sounds));
        if (list.timer == 0) {
            list.timer = window::set_timer(tick_period, [](window::timer_id_t) { sound_release_tick(); });
        }
    }
    // While the list is off nothing was moved out, so this is what drops the caller's references.
    sounds.clear();
}

void sound_release_tick() {
    release_list_t& list = release_list();
    for (auto group = list.groups.begin(); group != list.groups.end();) {
        std::erase_if(*group, [](const std::shared_ptr<DSSound>& sound) {
            // Null entries and sounds that ended by themselves go without a Stop.
            if (!sound || !sound->IsPlaying()) {
                return true;
            }
            const std::int32_t volume = sound->GetVolume();
            const std::optional<std::int32_t> next = next_release_volume(volume);
            if (!next) {
                sound->Stop();
                return true;
            }
            if (*next != volume) {
                sound->SetVolume(*next);
            }
            return false;
        });
        // erase already returns the following group, so the loop header must not step the iterator
        // itself.
        group = group->empty() ? list.groups.erase(group) : std::next(group);
    }
    if (list.groups.empty() && list.timer != 0) {
        window::kill_timer(list.timer);
        list.timer = 0;
    }
}

void enable_sound_release(bool enabled) {
    release_list_t& list = release_list();
    list.enabled = enabled;
    if (!enabled) {
        if (list.timer != 0) {
            window::kill_timer(list.timer);
            list.timer = 0;
        }
        list.groups.clear();
    }
}

std::size_t fading_sound_groups() {
    return release_list().groups.size();
}

} // namespace velmora::Interface
