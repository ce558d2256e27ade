/*
 * Runs a script ahead without waiting for the reader, either to the page of a loaded save or to
 * the next stop. Both ways meet in run_fast_forward, which silences the sound, repeats resume_step
 * until the target, a stop or a failure, and then restores music, sounds and the message window.
 * The page count in progress() tells a step that made a page from one that did not. Time that
 * waits and tweens would have taken is gathered by fast_forward() and given to the pictures
 * afterwards.
 */
#include "scenario/flow/replay.h"

#include "device/sound/direct_sound.h"
#include "foundation/system/elapsed.h"
#include "foundation/system/log.h"
#include "platform/os/clock.h"
#include "scenario/entries/stage.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/pace.h"
#include "scenario/flow/script_process.h"
#include "scenario/message/back_log.h"
#include "scenario/message/slots.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/state/flags.h"
#include "scenario/state/process_names.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "script/host.h"

#include <algorithm>

namespace scenario {
namespace {

constexpr std::int32_t silence = -10000;
constexpr std::int32_t full_volume = 100;

/// The pictures make up for skipped time in steps of this length.
constexpr double tick_seconds = 0.1;
constexpr double longest_catch_up = 600;

/// Tells a script that gets nowhere from one that is slow.
class stall_watch_t {
public:
    /// False when it is time to give up.
    bool note_step(bool made_page) {
        // A page is proof of progress, so the idle count starts over; only the total number of
        // pages can end the run here.
        if (made_page) {
            idle_steps_ = 0;
            return ++pages_ < most_pages;
        }
        if (++idle_steps_ == quick_steps) {
            // Set once, when the 10,000th idle step in a row is reached. From then on a step costs
            // a pause of 10 ms, and the run is given up after 10 seconds without a page.
            slow_since_ = ElapsedSeconds();
        }
        if (idle_steps_ < quick_steps) {
            return true;
        }
        // It may be watching the clock.
        os::sleep(pause);
        return ElapsedSeconds() - slow_since_ < patience_seconds;
    }

private:
    static constexpr int most_pages = 50'000;
    static constexpr int quick_steps = 10'000;
    static constexpr std::chrono::milliseconds pause{10};
    static constexpr double patience_seconds = 10;

    int pages_ = 0;
    int idle_steps_ = 0;
    double slow_since_ = 0;
};

void catch_up(double seconds) {
    constexpr double rounding = 1e-6;
    // The allowance saves the last tick from rounding: 0.3 less 0.1 twice is slightly under 0.1,
    // and the third tick would be lost. A rest shorter than a tick is dropped, so 0.25 gives two.
    for (double left = std::min(seconds, longest_catch_up); left + rounding >= tick_seconds; left -= tick_seconds) {
        UpdateScene(tick_seconds);
    }
}

/// One step of the script. True when it has made a page.
bool resume_step() {
    // Modes and a waiting page are cleared first, because the script is run directly and
    // script_may_resume is not asked.
    end_auto_mode();
    end_skip_mode();
    pass_page();
    wheel().reset();

    // Read before the script runs, since end_page raises the count during the step.
    const std::int32_t page = progress().page();
    RunScript();
    const bool made_page = progress().page() != page;
    // A step without a page took a frame at least, which a script that polls an animation depends on.
    catch_up(std::max(fast_forward().take_elapsed(), made_page ? 0 : tick_seconds));
    return made_page;
}

bool target_reached() {
    return fast_forward().replaying() && progress().page() >= fast_forward().target_page();
}

/// Of a replay, the back-log gets the last page alone.
void hand_page_to_back_log() {
    if (current_slot_holds_page()) {
        const bool left_out = fast_forward().replaying() && !target_reached();
        // For a target of page 12, pages up to 11 are left out and page 12 is recorded. A script
        // that has switched recording off itself keeps it off.
        const flag_scope_t recording(flag_t::disable_record, left_out || has_flag(flag_t::disable_record));
        msgwin_state().Commit();
    }
}

void report_stop(std::string_view reason) {
    if (fast_forward().replaying()) {
        DebugPrint("Script Loading Error. page(%d) of %d: %s", progress().page(), fast_forward().target_page(), reason);
    } else {
        DebugPrint("Script Skip Error. page(%d): %s", progress().page(), reason);
    }
}

/// False when the script has loaded a game, which ends the run without more ado.
bool run_script_ahead() {
    // Remembered so that a step which loads a game is noticed: the host is another one afterwards,
    // and this run must not touch its page or back-log.
    const auto host = script_host();
    stall_watch_t watch;
    while (!target_reached() && !fast_forward().stopped()) {
        // Checked before each step, as the one before may have ended the script or raised an
        // error.
        if (script_call_stack().empty() || script_error_count() > 0) {
            report_stop("The script has ended.");
            break;
        }
        if (!script_on_top()) {
            // When skipping, another scene is an ordinary stop; a replay has missed its page and
            // reports it.
            if (fast_forward().replaying()) {
                report_stop("Another scene has started.");
            }
            break;
        }
        const bool made_page = resume_step();
        if (script_host() != host) {
            return false;
        }
        hand_page_to_back_log();
        if (!watch.note_step(made_page)) {
            report_stop("The script does not get there.");
            break;
        }
    }
    return true;
}

void play_recorded_music(const music_record_t& music) {
    // Without a number the music itself was not changed, so at most the volume is set. Number 0
    // stops the music, and another one starts it again, at full volume if none was recorded.
    if (!music.number) {
        if (music.volume) {
            set_music_volume(*music.volume, 0);
        }
    } else if (*music.number == 0) {
        stop_music();
    } else {
        mark_music_for_restart();
        play_music(*music.number, music.mode, music.volume.value_or(full_volume));
    }
}

class silence_t {
public:
    // The member below is initialised before this body runs, so it holds the ceiling from before
    // the silence, which the destructor puts back on every way out.
    silence_t() { set_sound_ceiling(silence); }
    silence_t(const silence_t&) = delete;
    silence_t& operator=(const silence_t&) = delete;
    ~silence_t() { set_sound_ceiling(ceiling_); }

private:
    std::int32_t ceiling_ = SoundCeiling();
};

void run_fast_forward() {
    {
        const silence_t silent;
        // After a load within the script, the steps below are left out, as they belong to a run
        // that is no longer the current one.
        if (!run_script_ahead()) {
            return;
        }
        if (fast_forward().replaying()) {
            // Has to come before end(), while the run still counts as a replay.
            progress().drop_unreplayed_choices();
        }
        fast_forward().end();
        play_recorded_music(fast_forward().music());
    }
    // Outside the block above, so that the sounds resume with the old ceiling already restored.
    resume_scene_sounds();
    if (page_wait().pending()) {
        show_slots_at_once();
    }
    make_way_for_other_scene();
}

} // namespace

bool replay_after_load(const velmora::data::save_point_t& point) {
    // Without a host there is no script to run, and the caller learns that nothing was replayed.
    if (!script_host()) {
        return false;
    }
    // The recorded choices have to be in place before the script runs, as it meets the same
    // questions again on its way.
    progress().rewind(point.choices);
    fast_forward().begin_replay(point.page);
    run_fast_forward();
    return true;
}

void skip_to_next_stop() {
    if (may_skip_to_next_stop() && !fast_forwarding()) {
        fast_forward().begin_skip();
        run_fast_forward();
    }
}

void abort_replay() {
    if (fast_forward().replaying()) {
        // Raising the count to the target makes target_reached true, which ends the loop: at page
        // 25 of 40 it becomes 40. The maximum keeps it from going back.
        progress().set_page(std::max(progress().page(), fast_forward().target_page()));
    }
}

} // namespace scenario
