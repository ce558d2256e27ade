/*
 * Times the cursor's rest and the repeats of a held key, both from frame seconds, and holds the
 * one state that frame menus share, built on the first call.
 */
#include "ui/frame_menu/shared_state.h"

#include "platform/math/convert.h"
#include "platform/window/key_codes.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace frame_menu {

void cursor_rest_t::restart() {
    seconds_ = 0;
    delay_ms_ = settings::shell().balloon_time;
    balloon.reset();
}

void cursor_rest_t::advance(double seconds) {
    seconds_ += seconds;
    delay_ms_ = math::to_int(std::max(0.0, delay_ms_ - std::floor(seconds * 1000)));
}

bool key_repeater_t::passes(std::uint8_t key, double seconds, key_repeat_t repeat) {
    if (key != last_key_) {
        last_key_ = key;
        timer_ = repeat.delay;
        return true;
    }
    if (key == VK_RETURN || key == VK_NUMPADENTER) {
        return false;
    }
    timer_ -= seconds;
    if (timer_ > 0) {
        return false;
    }
    // Carries lateness over but drops whole missed intervals: with 0.1, a timer of -0.23 becomes
    // 0.07. Without an interval, the key counts every frame.
    timer_ = repeat.interval > 0 ? repeat.interval + std::fmod(timer_, repeat.interval) : 0;
    return true;
}

shared_state_t& shared() {
    static shared_state_t state;
    return state;
}

} // namespace frame_menu
