/*
 * Keeps a row's slider, number box and mute box in step with one channel setting. Slider and
 * number both go through `take_volume`, which clamps the value, writes the setting, notifies and
 * lets `sync` write both controls back. Muting goes through `refresh_mute`, which asks the
 * notifier whether the row is to be disabled.
 */
#include "app/dialogs/settings/volume_rows.h"

#include "device/sound/direct_sound.h"

#include <algorithm>

namespace app {
namespace {

constexpr int max_percent = 100;

} // namespace

// The handlers capture the row and reach the controls through `page_`, so the row must outlive the
// page, and they may run only between `attach` and `detach`.
void volume_t::attach(dialog::panel_t& page) {
    page_ = &page;
    dialog::control_t& slider = page[ids_.slider];
    slider.minimum = 0;
    slider.maximum = max_percent;
    // Marks at the two ends only.
    slider.tick = max_percent;
    slider.on_change = [this] { take_volume(page_->operator[](ids_.slider).value); };
    slider.on_drag = [this] { play_sample(); };
    slider.on_release = [this] { stop_sample(); };

    dialog::control_t& edit = page[ids_.edit];
    edit.max_length = 5;
    edit.digits_only = true;
    edit.on_change = [this] {
        if (const std::optional<int> typed = page_->operator[](ids_.edit).number()) {
            take_volume(*typed);
        }
    };
    // A number that the player left half typed shows the volume again.
    edit.on_leave = [this] { sync(); };

    page[ids_.mute].on_click = [this] {
        const bool muted = page_->operator[](ids_.mute).checked;
        if (muted != channel_.mute) {
            channel_.mute = muted;
            notify(notify_t::volume_changed);
            notify(notify_t::mute_changed);
            refresh_mute();
        }
    };
    sync();
    refresh_mute();
    notify(notify_t::attached);
}

void volume_t::take_volume(int value) {
    value = std::clamp(value, 0, max_percent);
    // Typing 250 while the volume is 100 notifies nobody, but `sync` still puts 100 back into the
    // box.
    if (value != channel_.volume) {
        channel_.volume = value;
        notify(notify_t::volume_changed);
    }
    sync();
}

void volume_t::sync() {
    if (page_) {
        const int volume = std::clamp(channel_.volume, 0, max_percent);
        dialog::control_t& slider = (*page_)[ids_.slider];
        slider.value = volume;
        dialog::control_t& edit = (*page_)[ids_.edit];
        // The box is rewritten only when its number differs, which leaves matching text alone
        // during typing. A box without a number counts as different.
        if (edit.number() != channel_.volume) {
            edit.set_number(volume);
        }
    }
    apply_sample_volume();
}

void volume_t::refresh_mute() {
    if (page_) {
        (*page_)[ids_.mute].checked = channel_.mute;
        const bool enabled = notify(notify_t::query) == 0;
        for (const int id : {ids_.slider, ids_.edit, ids_.percent}) {
            if (dialog::control_t* const control = page_->find(id)) {
                control->enabled = enabled;
            }
        }
        // Comes after the loop, which would otherwise switch the slider on again.
        if (slider_needs_sound_ && !DirectSound::Get()) {
            (*page_)[ids_.slider].enabled = false;
        }
    }
    apply_sample_volume();
}

void volume_t::reset() {
    stop_sample();
    // The default must be in place before `volume_changed`, whose handler computes the level from
    // the setting.
    notify(notify_t::reset_to_default);
    notify(notify_t::volume_changed);
    notify(notify_t::mute_changed);
    sync();
    refresh_mute();
}

} // namespace app
