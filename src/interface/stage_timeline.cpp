#include "interface/stage_timeline.h"

#include "interface/interface.h"

#include <cmath>

namespace velmora::Interface {

node_ptr stage_timeline_t::track_t::at(double seconds) {
    // NaN would break the order of the marks.
    if (std::isnan(seconds)) {
        seconds = 0;
    }
    const auto found = marks_.find(seconds);
    if (found != marks_.end()) {
        return found->second;
    }
    // Marks wait behind the origin in the order of their offsets, however they were asked for: two marks that come
    // due in one frame then run earlier first, so that a line logged at the start of a performance always comes
    // before its results, even when the motion's times are all but 0.
    const auto later = marks_.upper_bound(seconds);
    node_ptr mark = later == marks_.end() ? origin_->push(facade_->wait_time(seconds))
                                          : origin_->push_before(facade_->wait_time(seconds), later->second);
    marks_.emplace(seconds, mark);
    return mark;
}

void stage_timeline_t::advance(double seconds) {
    for (track_t* track : {&stage_track_, &actor_track_}) {
        track->origin_ = track->origin_->push(track->facade_->wait_time(seconds));
        track->marks_.clear();
    }
}

} // namespace velmora::Interface
