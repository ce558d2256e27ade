/*
 * Plays an object's animation sets on two controller tracks: one for the current animation, the
 * other for the one that fades out. SetAnimation moves playback to the other track, and
 * AdvanceAnimation runs the controller forward in short steps. The keys that AssignEvent lays into
 * the sets come back during those steps through OnCallback, which plays a sound, calls the hook or
 * stops on the last frame. These methods share playback_, whose track, index and period must
 * describe the current animation whenever a callback arrives.
 */
#include "device/model/object.h"

#include "device/d3d/errors.h"
#include "device/model/names.h"
#include "device/sound/sound_buffer.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/math/convert.h"
#include "platform/xfile/controller.h"

#include <algorithm>
#include <cmath>

namespace {

/// The longest single advance, and how long before its end an animation reports it.
constexpr double steps_per_second = 30;

/// The other callback keys go by their place in the event list.
constexpr int end_key = -1;

/// The position at which a set shows its last frame. At the period itself it would start over.
double last_moment(double period) {
    return std::nextafter(period, 0.0);
}

std::u16string_view name_for_log(const D3DObject& object) {
    return object.name().empty() ? std::u16string_view(u"(no name)") : object.name();
}

} // namespace

int D3DObject::FindAnimation(std::string_view name) const {
    const std::u16string key = model_name_key(name);
    // The controller is tested in the loop condition, so an object without one gets -1. Of several
    // sets whose names give the same key, the first wins.
    for (int index = 0; controller_ && index < controller_->set_count(); ++index) {
        if (model_name_key(controller_->set(index)->name) == key) {
            return index;
        }
    }
    return -1;
}

double D3DObject::GetAnimationPeriod(int index) const {
    // A negative index asks for the animation that was set last, even after ResetAnimation, which
    // leaves the period alone.
    if (index < 0) {
        return playback_.period;
    }
    const xfile::animation_set_t* set = controller_ ? controller_->set(index) : nullptr;
    return set ? set->period() : -1;
}

HRESULT D3DObject::SetAnimation(std::string_view name, double transition_seconds) {
    const int index = FindAnimation(name);
    if (index < 0) {
        DebugPrintW(u"%S: %S \"%s:%S\"", "D3DObject::SetAnimation", HResultName(E_FAIL), name_for_log(*this), name);
        return E_FAIL;
    }
    return SetAnimation(index, transition_seconds);
}

HRESULT D3DObject::SetAnimation(int index, double transition_seconds) {
    const xfile::animation_set_t* set = controller_ ? controller_->set(index) : nullptr;
    if (!set) {
        DebugPrintW(u"%S: %S \"%s:%d:%S\"", "D3DObject::SetAnimation", HResultName(D3DERR_INVALIDCALL),
                    name_for_log(*this), index, "(no anime)");
        return D3DERR_INVALIDCALL;
    }
    // The tracks are 0 and 1, so the exclusive or turns either into the other.
    const int next = playback_.track ^ 1;
    // Keys of a fade that has not finished must go first, or its pending disable and weight
    // changes would strike the new animation.
    controller_->unkey(playback_.track);
    controller_->unkey(next);
    xfile::controller_t::track_t& incoming = controller_->track(next);
    // The weight is carried over, so that a track called back halfway through its fade rises from
    // where it is instead of jumping. Position and speed take their defaults.
    incoming = {.set = index, .enabled = true, .weight = incoming.weight};

    // The first animation has nothing to fade from. A fade lasts no longer than the new set: 2
    // seconds asked of a set of 0.5 gives 0.5. Zero or less means a hard cut.
    const double fade = playback_.index < 0 ? 0 : std::min(transition_seconds, set->period());
    if (fade > 0) {
        fade_out_current_track(fade);
        controller_->key_weight(next, 1, controller_->time(), fade);
    } else {
        controller_->track(playback_.track) = {.speed = 0, .weight = 0};
        incoming.weight = 1;
    }
    // Replaced after the fade is set up, because fade_out_current_track still reads the outgoing
    // track and period from here.
    playback_ = {.index = index, .period = set->period(), .track = next, .active = true};
    animation_changed_ = true;
    return S_OK;
}

/// The outgoing animation freezes: where it is, or on its last frame once it has run that far.
void D3DObject::fade_out_current_track(double seconds) {
    xfile::controller_t::track_t& outgoing = controller_->track(playback_.track);
    outgoing.position = std::min(outgoing.position, last_moment(playback_.period));
    // ResetAnimation may have disabled this track, and it has to be enabled to take part in the
    // blend until the key below turns it off.
    outgoing.enabled = true;
    outgoing.speed = 0;
    controller_->key_enable(playback_.track, false, controller_->time() + seconds);
    controller_->key_weight(playback_.track, 0, controller_->time(), seconds);
}

HRESULT D3DObject::ResetAnimation() {
    if (!controller_) {
        return log_operation_error("D3DObject::ResetAnimation", E_FAIL);
    }
    controller_->track(playback_.track).enabled = false;
    playback_.active = false;
    return S_OK;
}

void D3DObject::AdvanceAnimation(double seconds) {
    // The event hook may let go of the object, or load another file into it.
    const auto alive = weak_from_this().lock();
    // This second owner keeps the controller alive through the loop, and comparing it with the
    // member shows whether the hook has replaced it.
    const std::shared_ptr<xfile::controller_t> controller = controller_;
    if (!controller) {
        return;
    }
    seconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    playback_.elapsed += seconds;

    constexpr double step = 1 / steps_per_second;
    // With 0.05 seconds the remainder is about 0.0167 and steps is 1, so the loop below advances
    // by 1/30 and then by 0.0167. Rounding absorbs the error of the division.
    const double remainder = std::fmod(seconds, step);
    const std::int32_t steps = math::to_int(std::round((seconds - remainder) / step));
    const xfile::controller_t::handler_t handler = [&](int track, int key_id) {
        if (controller == controller_) {
            OnCallback(track, key_id);
        }
    };
    for (std::int32_t done = 0; done <= steps && controller == controller_; ++done) {
        controller->advance(done < steps ? step : remainder, handler);
    }
    frames_dirty_ = true;
}

HRESULT D3DObject::AssignEvent() {
    if (!controller_) {
        return log_operation_error("D3DObject::AssignEvent", E_FAIL);
    }
    for (int index = 0; index < controller_->set_count(); ++index) {
        const xfile::animation_set_t& set = *controller_->set(index);
        std::vector<xfile::callback_key_t> keys;
        if (const auto list = event_records.find(set.name); list != event_records.end()) {
            for (const animation_event_t& event : list->second.events) {
                // The id is the list's size before the push, which equals the event's index;
                // OnCallback uses it to look the event up.
                keys.push_back({static_cast<double>(event.tick), static_cast<int>(keys.size())});
            }
        }
        // With 4800 ticks at 4800 a second, the end key lies at 4640. A set shorter than one step
        // has it at 0.
        keys.push_back({std::max(set.length_in_ticks - set.ticks_per_second / steps_per_second, 0.0), end_key});
        controller_->set_callback_keys(index, std::move(keys));
    }
    controller_->reset_time();
    playback_.elapsed = 0;
    animation_changed_ = true;
    return S_OK;
}

void D3DObject::OnCallback(int track, int key_id) {
    // The outgoing track still runs into keys during a fade, and these must not count as events of
    // the current animation.
    if (track != playback_.track || !playback_.active) {
        return;
    }
    const std::string& set_name = controller_->set(playback_.index)->name;
    const auto record = event_records.find(set_name);
    const animation_event_list_t* list = record != event_records.end() ? &record->second : nullptr;

    // The event and the hook are copied, so that the hook may replace either.
    std::optional<animation_event_t> event;
    if (key_id == end_key) {
        // A set with a list follows that list. One without stops only if play_once is set and no
        // set at all has events. The stop comes before the hook, so an animation that the hook
        // starts is not stopped again.
        if (list ? list->stops_at_end : play_once && event_records.empty()) {
            stop_at_last_frame();
        }
    } else if (list && static_cast<std::size_t>(key_id) < list->events.size()) {
        event = list->events[key_id];
    } else {
        return;
    }

    if (event && event->sound) {
        event->sound->Play();
    } else if (const event_hook_t hook = event_hook) {
        hook(*this, set_name, event ? &*event : nullptr);
    }
}

void D3DObject::stop_at_last_frame() {
    // A fade still under way ends here, or the outgoing animation would be left to pose the frames alone.
    const int other = playback_.track ^ 1;
    controller_->unkey(other);
    controller_->unkey(playback_.track);
    controller_->track(other) = {.speed = 0, .weight = 0};

    controller_->track(playback_.track) = {playback_.index, true, last_moment(playback_.period)};
    // Posed while the track is still enabled, since ResetAnimation disables it next.
    controller_->pose();
    ResetAnimation();
}
