/*
 * Maps a selector to a moment of the performance and runs a suborder's body at that point of the
 * stage's track.
 */
#include "battle/act/action.h"
#include "battle/act/suborder.h"

#include <cmath>

namespace velmora::battle::act {

double selected_time(std::int32_t selector, const timing_t& timing) {
    constexpr double frame = 1.0 / 30.0;
    switch (selector) {
    case 1: return timing.at_begin;
    case 2: return timing.at_throw;
    case 3: return timing.at_contact;
    case 4: return timing.at_react;
    case 5: return timing.at_impact;
    case 6: return timing.at_end;
    case 7: return timing.at_settle;
    // With settle at 2.0 this gives about 2.033.
    case 8: return timing.at_settle + frame;
    default: return 0;
    }
}

void timing_suborder_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    // Without tracks the body is not called, so it can count on a push point.
    if (performance.tracks == nullptr) {
        return;
    }
    body(facade, performance.tracks->stage_track().at(selected_time(selector, timing)));
}

} // namespace velmora::battle::act
