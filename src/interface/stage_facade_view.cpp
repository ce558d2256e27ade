// The stage facade's sounds, voices and music, and its camera: following actors, turning the view to a place, the
// look-at point, the orbit and the lens, shakes and lights.

#include "core/driver/container.h"
#include "core/node/advancer.h"
#include "core/scene/core.h"
#include "core/world/has_3d.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/actor/motion_math.h"
#include "interface/actor/speaker.h"
#include "interface/stage_facade.h"
#include "interface/waits.h"
#include "scenario/sound/scene_sound.h"
#include "script/variables.h"
#include "store/state/tables.h"

#include <cmath>
#include <utility>

namespace velmora::Interface {
namespace {

// A coordinate or time that is not a number means "not given" throughout these commands, so
// ordinary comparisons cannot find it.
bool any_nan(math::vec3_t v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

/// The facade's reactions, a category by kind of line, answered by the line's own speaker.
voice_reactions_t reactions_for(std::int32_t speaker, const reactions_t& reactions) {
    // Each category is paired with the speaker under its own kind: for speaker 12, an entry of
    // kind 3 and category 7 becomes answer[3] = {12, 7}.
    voice_reactions_t answer;
    for (const auto& [kind, category] : reactions) {
        answer[kind] = {speaker, category};
    }
    return answer;
}

/// Keeps the camera on the follow anchor while the token lives.
class view_tracker_t final : public advancer::node_t, public suicider::node_t {
public:
    // The stage is kept as a raw pointer together with a weak hold on its life, so the tracker
    // keeps neither the stage nor the token alive.
    view_tracker_t(implement_t& stage, std::weak_ptr<const void> token)
        : advancer::node_t(0), stage_(&stage), life_(stage.life()), token_(std::move(token)) {}

    void advance(const inputter::state_t& state) override {
        // This test must come before any use of the stage pointer, which dangles once the stage's
        // life has ended. The end of either the stage or the token removes the tracker.
        if (life_.expired() || token_.expired()) {
            suicide();
            return;
        }
        // On a step where the game does not run, the tracker stays registered but leaves the
        // camera where it is.
        if (state.runs) {
            stage_->aim_camera();
        }
    }

private:
    implement_t* stage_;
    std::weak_ptr<const void> life_;
    std::weak_ptr<const void> token_;
};

/// The camera closes on its goals by lags counted in steps of 1/60 s; the facade's times are seconds.
float lag_of(float seconds) {
    // Half a second becomes 30 steps. A time that is not a number would stay one, so callers test
    // for it first and put the field's own lag in its place.
    return seconds * 60.0f;
}

constexpr std::int32_t music_pause = 0;
constexpr std::int32_t music_stop = 1;
constexpr std::int32_t music_resume = 2;
constexpr double music_fade_seconds = 0.3;
constexpr std::uint32_t resume_play_mode = 2;
constexpr std::int32_t full_volume = 100;

} // namespace

node_ptr stage_facade_t::progress_hold(const watched_t& token) {
    return std::make_shared<callback_t>(stage_.get(), [this, token] {
        // The fast-forward source, when there is one, replaces the core's own boost flag entirely.
        // While fast, or once the token has expired, nothing is held, so progress is not stopped
        // for a wait that has no use.
        const bool fast = sources_.fast_forward ? sources_.fast_forward() : core_->boosted();
        if (!fast && !token.expired()) {
            stage_->front_driver()->push(stage_->wait_watch(token));
            stage_->hold_progress(token);
        }
    });
}

// Sound and voices.

node_ptr stage_facade_t::sound(const std::string& name, float volume) {
    return stage_->sound(name, volume);
}

node_ptr stage_facade_t::sound_name(const char* name, float volume) {
    // A null name becomes an empty one, because building a std::string from a null pointer is
    // undefined.
    return stage_->sound(name != nullptr ? name : "", volume);
}

// The unit is not used: the voice id alone names the speaker, both for the line and for the
// reactions to it.
node_ptr stage_facade_t::voice(gameid::UNIT_ID /*unit*/, std::int32_t voice_id, std::int32_t kind,
                               const reactions_t& reactions) {
    return std::make_shared<callback_t>(stage_.get(), [this, voice_id, kind, reactions] {
        speak_voice(*core_, {voice_id, 0, kind}, reactions_for(voice_id, reactions));
    });
}

node_ptr stage_facade_t::voices(std::shared_ptr<const voices_t> lines, const reactions_t& reactions) {
    return std::make_shared<callback_t>(stage_.get(), [this, lines = std::move(lines), reactions] {
        if (!lines || lines->empty()) {
            return;
        }
        // The shared list is const, so the candidates are copied and the caller's list stays as it
        // was. The reactions are bound to the first candidate's id whichever line is spoken, and
        // the emptiness test above has to come before that read.
        std::vector<sound::voice_t> candidates = *lines;
        speak_voices(*core_, candidates, reactions_for(candidates.front().id, reactions));
    });
}

node_ptr stage_facade_t::speak(gameid::RACE_ID race, std::int32_t category) {
    return std::make_shared<callback_t>(stage_.get(), [this, race, category] {
        // The race number itself serves as the voice id, and no reactions are attached.
        speak_voice(*core_, {static_cast<std::int32_t>(race), 0, category}, {});
    });
}

node_ptr stage_facade_t::greeting_cry(gameid::RACE_ID race) {
    return speak(race, greeting_line);
}

node_ptr stage_facade_t::music(std::int32_t mode) {
    return std::make_shared<callback_t>(stage_.get(), [mode] {
        switch (mode) {
        case music_pause:
            // The number is stored only when something is playing, so a pause during silence does
            // not wipe the one remembered earlier. Pausing takes the volume to 0 over 0.3 seconds
            // and does not stop the music.
            if (const std::int32_t playing = get_named_int(scenario::music_variable); playing != 0) {
                data::edit_dungeon_data().music_number = playing;
            }
            scenario::set_music_volume(0, music_fade_seconds);
            break;
        case music_stop: scenario::stop_music(); break;
        case music_resume:
            // Whatever plays is stopped even when there is nothing to go back to. The remembered
            // number is read only after the dungeon record is known to exist, 0 means none was
            // remembered, and the restart mark is set before the music starts.
            scenario::stop_music();
            if (data::has_dungeon_record()) {
                if (const std::int32_t remembered = data::dungeon_data().music_number; remembered != 0) {
                    scenario::mark_music_for_restart();
                    scenario::play_music(remembered, resume_play_mode, full_volume);
                }
            }
            break;
        default: break;
        }
    });
}

// The camera and the view.

node_ptr stage_facade_t::focus(gameid::UNIT_ID unit) {
    return stage_->focus(unit);
}

node_ptr stage_facade_t::unfocus() {
    return stage_->unfocus();
}

node_ptr stage_facade_t::follow(gameid::UNIT_ID unit) {
    return stage_->follow(unit);
}

node_ptr stage_facade_t::focus_snap() {
    return stage_->focus_snap();
}

node_ptr stage_facade_t::track(const watched_t& token) {
    return std::make_shared<callback_t>(stage_.get(), [this, token] {
        // The token may have expired between the request and the run; then no tracker is made.
        if (token.expired()) {
            return;
        }
        auto tracker = std::make_shared<view_tracker_t>(*stage_, token);
        // The tracker is registered in both roles it plays, one for being stepped and one for
        // ending itself. The local pointer is gone after this block, so it is the registration
        // that has to keep the tracker going.
        core_->advancers().insert(tracker);
        core_->suiciders().adopt(tracker);
    });
}

// Sets where the camera looks and how fast each axis gets there. The point must be free of missing
// coordinates; the callers see to that. Times are judged axis by axis: {0.5, not given, 1} gives
// lags of 30, the field's own, and 60.
void stage_facade_t::look_at(math::vec3_t point, math::vec3_t seconds) {
    core::scene3d_t& scene = world_->scene();
    world_->detach_camera();
    scene.camera_preset->position = point;
    const math::vec3_t defaults = scene.loaded.camera_speed.position;
    scene.active.camera_speed.position = {std::isnan(seconds.x) ? defaults.x : lag_of(seconds.x),
                                          std::isnan(seconds.y) ? defaults.y : lag_of(seconds.y),
                                          std::isnan(seconds.z) ? defaults.z : lag_of(seconds.z)};
}

node_ptr stage_facade_t::view_cell(gameid::UNIT_ID /*unit*/, const cell_area_t& area, float height) {
    return std::make_shared<callback_t>(stage_.get(), [this, area, height] {
        math::vec3_t at = grid_cell_world(area);
        // The height is added to the ground height at the cell, and a missing one leaves the
        // ground height alone. The unit plays no part.
        if (!std::isnan(height)) {
            at.y += height;
        }
        if (any_nan(at)) {
            return;
        }
        // The stage lets go of the camera before the new point is set; camera_at sets its point
        // without this step. The three missing times choose the field's own pace.
        stage_->release_camera();
        look_at(at, {NAN, NAN, NAN});
    });
}

node_ptr stage_facade_t::view_point(gameid::UNIT_ID /*unit*/, cell_point_t point, float height) {
    return std::make_shared<callback_t>(stage_.get(), [this, point, height] {
        // Works as view_cell does, but from a point in cell units that need not be the middle of a
        // cell.
        math::vec3_t at = cell_point_world(point.x, point.y);
        if (!std::isnan(height)) {
            at.y += height;
        }
        if (any_nan(at)) {
            return;
        }
        stage_->release_camera();
        look_at(at, {NAN, NAN, NAN});
    });
}

node_ptr stage_facade_t::camera_at(math::vec3_t point, float seconds) {
    return std::make_shared<callback_t>(stage_.get(), [this, point, seconds] {
        // One missing coordinate drops the whole command, so the camera never moves on some axes
        // only. A missing time is allowed and means the field's pace on all three axes.
        if (!any_nan(point)) {
            look_at(point, {seconds, seconds, seconds});
        }
    });
}

node_ptr stage_facade_t::camera_at_each(math::vec3_t point, math::vec3_t seconds) {
    return std::make_shared<callback_t>(stage_.get(), [this, point, seconds] {
        if (!any_nan(point)) {
            look_at(point, seconds);
        }
    });
}

node_ptr stage_facade_t::camera_at_cell(cell_point_t cell, float height, float seconds) {
    // The cell is turned into a world point when the command is asked for, not when it runs,
    // unlike in view_cell and view_point.
    return camera_at(grid_point_to_world_at_height({cell.x, cell.y}, height), seconds);
}

node_ptr stage_facade_t::camera_at_cell(cell_t cell, float height, float seconds) {
    return camera_at(grid_point_to_world_at_height(point_to_float(cell), height), seconds);
}

// Sets, undoes or leaves alone one value of the view. 0 to 2 are azimuth, elevation and distance,
// 3 and 4 are the lens's field of view and aspect; other numbers would run past the tables.
// Setting elevation to 30 marks it as overridden, a following missing value brings back the
// field's elevation and clears the mark, and a second missing value does nothing.
void stage_facade_t::override_orbit(std::int32_t which, float value, float seconds) {
    core::scene3d_t& scene = world_->scene();
    static constexpr float field_camera_t::*orbit[] = {&field_camera_t::azimuth, &field_camera_t::elevation,
                                                       &field_camera_t::distance};
    static constexpr float _FLDPERS::*lens[] = {&_FLDPERS::fov_y, &_FLDPERS::aspect};
    const bool is_lens = which >= 3;
    if (!std::isnan(value)) {
        overrides_[which] = true;
    } else if (overrides_[which]) {
        overrides_[which] = false;
        // Undone: back to the field's own value, at the pace asked for (the field's pace when none is given).
        value = is_lens ? scene.loaded.perspective.*lens[which - 3] : scene.loaded.camera.*orbit[which];
    }
    // Still missing here means that nothing was given and nothing was overridden, so the view is
    // left untouched and not even detached.
    if (std::isnan(value)) {
        return;
    }
    if (is_lens) {
        // The lens has its own preset, lags and detach call, apart from those of the camera, so
        // changing one does not disturb the other.
        world_->detach_perspective();
        scene.perspective_preset.get()->*lens[which - 3] = value;
        scene.active.perspective_lags.*lens[which - 3] =
            std::isnan(seconds) ? scene.loaded.perspective_lags.*lens[which - 3] : lag_of(seconds);
    } else {
        world_->detach_camera();
        scene.camera_preset.get()->*orbit[which] = value;
        scene.active.camera_speed.*orbit[which] =
            std::isnan(seconds) ? scene.loaded.camera_speed.*orbit[which] : lag_of(seconds);
    }
}

node_ptr stage_facade_t::camera_orbit(float yaw, float pitch, float distance, float seconds) {
    return std::make_shared<callback_t>(stage_.get(), [this, yaw, pitch, distance, seconds] {
        // Each value is judged by itself: a missing pitch undoes or skips only the pitch, while
        // yaw and distance are still set.
        override_orbit(0, yaw, seconds);
        override_orbit(1, pitch, seconds);
        override_orbit(2, distance, seconds);
    });
}

node_ptr stage_facade_t::camera_orbit_each(float yaw, float pitch, float distance, math::vec3_t seconds) {
    return std::make_shared<callback_t>(stage_.get(), [this, yaw, pitch, distance, seconds] {
        // The vector's x, y and z carry the times for yaw, pitch and distance; they are not axes
        // here.
        override_orbit(0, yaw, seconds.x);
        override_orbit(1, pitch, seconds.y);
        override_orbit(2, distance, seconds.z);
    });
}

void stage_facade_t::move_orbit(float yaw, float pitch, float distance, math::vec3_t seconds) {
    // All or nothing, unlike override_orbit: one missing value drops the move. The override marks
    // are not set here, so a missing value sent later through override_orbit does not by itself
    // undo this move.
    if (std::isnan(yaw) || std::isnan(pitch) || std::isnan(distance)) {
        return;
    }
    core::scene3d_t& scene = world_->scene();
    world_->detach_camera();
    static constexpr float field_camera_t::*orbit[] = {&field_camera_t::azimuth, &field_camera_t::elevation,
                                                       &field_camera_t::distance};
    const float values[] = {yaw, pitch, distance};
    const float times[] = {seconds.x, seconds.y, seconds.z};
    // The three tables run in step, so the order of values and times must match the order of the
    // orbit members.
    for (std::size_t i = 0; i < std::size(orbit); ++i) {
        scene.camera_preset.get()->*orbit[i] = values[i];
        scene.active.camera_speed.*orbit[i] =
            std::isnan(times[i]) ? scene.loaded.camera_speed.*orbit[i] : lag_of(times[i]);
    }
}

node_ptr stage_facade_t::camera_eye(float yaw, float pitch, float distance, float seconds) {
    return std::make_shared<callback_t>(stage_.get(), [this, yaw, pitch, distance, seconds] {
        move_orbit(yaw, pitch, distance, {seconds, seconds, seconds});
    });
}

node_ptr stage_facade_t::camera_eye_each(float yaw, float pitch, float distance, math::vec3_t seconds) {
    // A time that is not given is the field's own for that value, whether the others are given or not: the times are
    // never mixed with eye positions.
    return std::make_shared<callback_t>(
        stage_.get(), [this, yaw, pitch, distance, seconds] { move_orbit(yaw, pitch, distance, seconds); });
}

node_ptr stage_facade_t::camera_lens_first(float a, float seconds) {
    // Touches the field of view only; an aspect set earlier stays. A missing value here undoes an
    // earlier override, as it does for the orbit.
    return std::make_shared<callback_t>(stage_.get(), [this, a, seconds] { override_orbit(3, a, seconds); });
}

node_ptr stage_facade_t::camera_lens(float a, float b, float seconds) {
    return std::make_shared<callback_t>(stage_.get(), [this, a, b, seconds] {
        // A missing second value is not ignored when the aspect is overridden: it returns the
        // aspect to the field's own.
        override_orbit(3, a, seconds);
        override_orbit(4, b, seconds);
    });
}

node_ptr stage_facade_t::shake(float strength, double seconds) {
    return stage_->shake(strength, seconds);
}

node_ptr stage_facade_t::light(const std::shared_ptr<void>& owner, const gfx::light_t& light, double fade_in,
                               double fade_out) {
    return stage_->light(owner, light, fade_in, fade_out);
}

} // namespace velmora::Interface
