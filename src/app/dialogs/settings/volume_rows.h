#pragma once

#include "app/dialogs/settings/sample_player.h"
#include "platform/dialog/dialog.h"
#include "settings/settings.h"

#include <functional>

namespace app {

/// One row of the volume page: a slider, a number, a percent sign and a mute switch over one channel's settings.
class volume_t {
public:
    enum class notify_t {
        attached,
        volume_changed,
        mute_changed,
        reset_to_default,
        /// Non-zero when the row's controls are to be disabled.
        query,
    };
    using notifier_t = std::function<long(notify_t)>;

    struct ids_t {
        int slider;
        int edit;
        int mute;
        int percent;
    };

    volume_t(ids_t ids, settings::channel_t& channel, notifier_t notify)
        : ids_(ids), channel_(channel), notify_(std::move(notify)) {}
    volume_t(const volume_t&) = delete;
    volume_t& operator=(const volume_t&) = delete;
    virtual ~volume_t() = default;

    [[nodiscard]] const ids_t& ids() const { return ids_; }

    /// Takes over the row's controls on a new page.
    void attach(dialog::panel_t& page);
    /// The page is closing.
    void detach() { page_ = nullptr; }
    void reset();
    /// Slider and number from the setting, and the sample at its volume.
    void sync();
    void refresh_mute();
    long notify(notify_t what) const { return notify_(what); }
    /// The slider of a row whose changes are heard only through its sample stays off without a sound device.
    void slider_needs_sound() { slider_needs_sound_ = true; }

    virtual void play_sample() {}
    virtual void stop_sample() {}
    virtual void apply_sample_volume() {}

private:
    void take_volume(int value);

    ids_t ids_;
    settings::channel_t& channel_;
    notifier_t notify_;
    dialog::panel_t* page_ = nullptr;
    bool slider_needs_sound_ = false;
};

/// A row whose slider plays a sample of its channel.
class se_volume_t : public volume_t {
public:
    se_volume_t(ids_t ids, settings::channel_t& channel, notifier_t notify, VolumeSamplePlayer& player)
        : volume_t(ids, channel, std::move(notify)), player_(player) {}

    void play_sample() override { player_.play(); }
    void stop_sample() override { player_.stop(); }
    void apply_sample_volume() override { player_.apply(); }

private:
    VolumeSamplePlayer& player_;
};

} // namespace app
