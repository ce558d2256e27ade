/*
 * Turns a held key into one press and timed repeats, with the state in a record that the caller
 * keeps from call to call.
 */
#include "scenario/message/key_repeat.h"

#include "device/input/di_application.h"
#include "scenario/state/reader_input.h"

#include <algorithm>

namespace scenario {

std::uint32_t KeyRepeat(key_repeater_t& record, double seconds, std::uint32_t key) {
    if (key != record.key) {
        record = {.key = key};
    }
    // Time beyond the due moment is dropped, so a long gap between calls gives one key, not
    // several.
    record.timer = std::max(record.timer - seconds, 0.0);
    if (key == 0 || record.timer > 0) {
        return 0;
    }
    const key_repeat_t times = DIApplication::get() ? DIApplication::get()->repeat() : key_repeat_t{};
    record.timer = record.first_press ? times.delay : times.interval;
    record.first_press = record.timer == 0;
    return key;
}

std::uint32_t last_chosen(std::span<const std::pair<bool, std::uint32_t>> sources) {
    std::uint32_t chosen = 0;
    // A later source in use wins even when its key is 0.
    for (const auto& [in_use, key] : sources) {
        chosen = in_use ? key : chosen;
    }
    return chosen;
}

bool LeftHeld() {
    return key_held(VK_LEFT) || key_held(VK_NUMPAD4);
}

bool RightHeld() {
    return key_held(VK_RIGHT) || key_held(VK_NUMPAD6);
}

} // namespace scenario
