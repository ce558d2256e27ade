/*
 * Brings the run state, the sound and the input into line when the program becomes active or stops
 * being so. Sound follows the paused flag, while input follows activation itself, so a game that
 * runs on in the background plays sound without holding the devices. Loops stopped by a pause are
 * remembered until the next resume.
 */
#include "app/window/activation.h"

#include "app/hooks.h"
#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "device/sound/direct_sound.h"
#include "device/sound/music.h"
#include "platform/window/main_window.h"
#include "platform/window/timers.h"
#include "process/disguise.h"
#include "process/display/screen_mode.h"
#include "process/run_state.h"
#include "settings/options.h"
#include "settings/settings.h"

#include <chrono>
#include <utility>
#include <vector>

namespace app {
namespace {

constexpr std::chrono::milliseconds reacquire_delay{10};

// Weak references, so that a pause keeps no released sound alive; restart_loops skips those that
// are gone.
std::vector<std::weak_ptr<DSSound>> paused_loops;

void stop_sounds() {
    for (const std::shared_ptr<DSSound>& sound : DirectSound::GetBufferList()) {
        // Read before Stop, which ends the looping. Sounds that play once are stopped too, but not
        // noted, so they do not resume.
        if ((sound->GetStatus() & DSBSTATUS_LOOPING) != 0) {
            paused_loops.push_back(sound);
        }
        sound->Stop();
    }
    hooks().scenario.stop_all_voices();
}

void restart_loops() {
    // The list is emptied as it is taken, so a second resume does not start the same loops again.
    for (const auto& loop : std::exchange(paused_loops, {})) {
        if (const auto sound = loop.lock()) {
            sound->Play(DSBPLAY_LOOPING);
        }
    }
}

void pause_sound(bool paused) {
    // The music first: once paused, its buffer is not among the loops.
    PauseMusic(paused);
    paused ? stop_sounds() : restart_loops();
}

void show_or_put_away_full_screen(bool active) {
    if (active) {
        if (window::is_minimised()) {
            window::show();
        }
    } else if (const auto disguise = running_disguise()) {
        disguise->on_full_screen_left();
    } else {
        window::minimise();
    }
}

void record_running_in_background(bool running) {
    settings::safety().pause = running;
    settings::store(settings::option_t::SafetyPause);
}

void acquire_input(bool acquire) {
    DIApplication::SetAcquire(DIApplication::all_devices, acquire);
    if (acquire) {
        DIApplication::ClearState(run_state().paused);
    }
}

} // namespace

void on_activation(bool active, bool closing) {
    if (!D3DApp::instance() || (closing && !is_framed())) {
        return;
    }
    if (!is_framed()) {
        show_or_put_away_full_screen(active);
    }
    // A framed window that loses activation runs on if it is not minimised and pause_inactive is
    // off; minimised, it pauses. In full screen only `active` counts.
    const bool runs = active || (is_framed() && !window::is_minimised() && !settings::shell().pause_inactive);
    run_state().active = runs;
    record_running_in_background(runs && !active);
    if (runs) {
        resume_game();
    } else {
        run_state().paused = true;
    }
    // Takes the flag as resume_game left it, not `runs`.
    pause_sound(run_state().paused);
    acquire_input(active);
}

void reacquire_input_soon() {
    window::set_timer(reacquire_delay, [](window::timer_id_t id) {
        if (run_state().active) {
            acquire_input(true);
        }
        // The timer would repeat every 10 ms if it were not ended here.
        window::kill_timer(id);
    });
}

} // namespace app
