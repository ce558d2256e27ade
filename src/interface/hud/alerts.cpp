/*
 * Starts and ends two overlay panels, one with timed sounds and one that holds a mute token. The
 * caller's slot refers to a panel weakly, and a panel is reused for as long as it is adopted.
 * Ending a panel clears its repeating flag and calls stop(), but leaves the panel itself in place.
 */
#include "interface/hud/alerts.h"

#include "device/sound/game_sound.h"
#include "interface/hud/sound_mute.h"
#include "interface/hud/sound_release.h"

namespace velmora::Interface {
namespace {

template <class Panel>
void start_in(std::weak_ptr<override_image_t>& slot, core::core_t& core) {
    std::shared_ptr<override_image_t> panel = slot.lock();
    if (!panel || !panel->adopted()) {
        panel = pre_shared::make<Panel>(core);
        slot = panel;
    }
    // A panel that was told to end but is still adopted is started again here, with its countdowns
    // or token renewed.
    if (!panel->repeating) {
        panel->repeating = true;
        panel->start(core);
    }
}

} // namespace

alert_t::alert_t(core::core_t& core) : override_image_t(core, image_id, draw_priority) {}

alert_t::~alert_t() {
    repeating = false;
    release_sounds_later(siren_);
}

void alert_t::start(core::core_t& /*core*/) {
    cue_countdown_ = cue_delay;
    siren_countdown_ = first_siren_delay;
}

void alert_t::stop() {
    release_sounds_later(siren_);
}

void alert_t::advance(const inputter::state_t& state) {
    override_image_t::advance(state);
    if (!state.runs) {
        return;
    }
    cue_countdown_ -= state.step;
    if (cue_countdown_ <= 0) {
        // The huge value keeps the cue from sounding again until start() sets the countdown anew.
        cue_countdown_ = std::numeric_limits<double>::max();
        static_cast<void>(sound::play(u"ef026", 1));
    }
    siren_countdown_ -= state.step;
    // The test of repeating keeps a panel that is finishing its cycle from sounding another siren.
    // In running time the sirens come at about 2, 14 and 26 seconds; each is late by at most the
    // overshoot of its step, which is not carried over.
    if (siren_countdown_ <= 0 && repeating) {
        siren_countdown_ = siren_period;
        std::vector<std::shared_ptr<DSSound>> playing;
        static_cast<void>(sound::play(u"sc700", 1, 0, &playing));
        siren_ = std::move(playing);
    }
}

anacoustic_t::anacoustic_t(core::core_t& core) : override_image_t(core, image_id, draw_priority) {}

anacoustic_t::~anacoustic_t() {
    repeating = false;
    token_.reset();
}

void anacoustic_t::start(core::core_t& core) {
    // A token already held is kept, so a repeated start does not acquire a second one.
    if (!token_) {
        token_ = acquire_mute_token(core);
    }
}

void anacoustic_t::stop() {
    token_.reset();
}

void start_alert(std::weak_ptr<override_image_t>& slot, core::core_t& core) {
    start_in<alert_t>(slot, core);
}

void start_anacoustic(std::weak_ptr<override_image_t>& slot, core::core_t& core) {
    start_in<anacoustic_t>(slot, core);
}

void end_override(const std::weak_ptr<override_image_t>& slot) {
    if (const std::shared_ptr<override_image_t> panel = slot.lock(); panel && panel->adopted()) {
        panel->repeating = false;
        panel->stop();
    }
}

} // namespace velmora::Interface
