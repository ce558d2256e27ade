/*
 * Places marker, scope, floor and hug commands on the stage track of a running performance. Each
 * execute picks a time from the timing record, asks moment_of for the point there and pushes its
 * commands on it. Without tracks moment_of gives null and the suborder does nothing, so every
 * execute tests the point before it pushes.
 */
#include "battle/act/marker_suborders.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "core/driver/node.h"
#include "interface/interface.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::act {
namespace {

constexpr double marker_lead = 0.1;

double not_before_zero(double seconds) {
    // A NaN time goes on as it is; the timeline takes it as 0.
    return std::isnan(seconds) ? seconds : std::max(seconds, 0.0);
}

} // namespace

// Puts a command ahead of those placed at the time itself, without a visible gap. At 0 there is no
// earlier double, so the two then share one point.
double just_before(double seconds) {
    return std::nextafter(seconds, 0.0);
}

push_point_t moment_of(action_t& performance, double seconds) {
    if (performance.tracks == nullptr) {
        return nullptr;
    }
    return performance.tracks->stage_track().at(seconds);
}

void scope_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_react)) {
        point->push(facade.show_scope(range, watched, on));
    }
}

void marker_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, early ? timing.at_contact : timing.at_react)) {
        // The command gets its own copy of the set, so later changes to units do not reach it.
        point->push(facade.marker(std::make_shared<const Interface::unit_set_t>(units)));
    }
}

void marker_blind_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_react)) {
        point->push(facade.blind_markers(blind));
    }
}

void reset_marker_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    const push_point_t point = moment_of(performance, timing.at_contact);
    if (!point) {
        return;
    }
    // The mode is chained in front of the reset, so the markers are reset with the new detection
    // value already set.
    if (with_detect) {
        point->push(facade.set_marker_mode(detect))->push(facade.reset_marker(units));
    } else {
        point->push(facade.reset_marker(units));
    }
}

void update_marker_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    // The delay chooses the moment as well as the wait. With at_settle 3.0 and a delay of 0.5 the
    // floor is revealed half a second after 3.0; a delay of 0 still means at_settle, and only NaN
    // means at_contact.
    push_point_t point = moment_of(performance, std::isnan(delay) ? timing.at_contact : timing.at_settle);
    if (!point) {
        return;
    }
    if (!std::isnan(delay)) {
        point = point->push(facade.wait_time(delay));
    }
    if (with_detect) {
        point->push(facade.set_marker_mode(detect))->push(facade.reveal_floor(floor_flag));
    } else {
        point->push(facade.reveal_floor(floor_flag));
    }
}

void update_detect_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, just_before(timing.at_contact))) {
        point->push(facade.set_marker_mode(detect));
    }
}

void hide_marker_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    // The target is held weakly, so it may be gone by now; then there is no marker to hide and
    // nothing is pushed.
    const std::shared_ptr<const void> locked = target.lock();
    if (!locked) {
        return;
    }
    // The lead can reach back past the start: a contact at 0.04 less 0.1 gives -0.06, which
    // becomes 0.
    if (const push_point_t point = moment_of(performance, not_before_zero(timing.at_contact - marker_lead))) {
        point->push(facade.hide_marker(locked));
    }
}

void begin_hug_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, not_before_zero(timing.at_contact))) {
        point->push(facade.begin_hug(id, partner, flag));
    }
}

void end_hug_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_contact)) {
        // The unit gets its cell and then its direction before the hug ends.
        point->push(facade.set_cell(id, cell))
            ->push(facade.turn_actor(id, dir, false, false))
            ->push(facade.end_hug(id));
    }
}

} // namespace velmora::battle::act
