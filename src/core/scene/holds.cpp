/*
 * Implements the lists that tie object lifetimes to a scene. Releasing lists are emptied before
 * any destructor runs, because a destructor may add to them again.
 */
#include "core/scene/holds.h"

#include <utility>

namespace velmora::core {

bool keep_alive_list_t::sweep() {
    constexpr std::size_t headroom = 32;
    // The full search runs only past the limit. If 5 of 9 entries survive it, the next one waits
    // until there are more than 37.
    if (entries_.size() > limit_) {
        std::erase_if(entries_, [](const auto& entry) { return entry.expired(); });
        limit_ = entries_.size() + headroom;
    }
    while (!entries_.empty() && entries_.back().expired()) {
        entries_.pop_back();
    }
    return !entries_.empty();
}

void hold_list_t::release() {
    // The old list dies as a temporary, when objects_ is already a new, empty one.
    std::exchange(objects_, {});
}

void timed_holds_t::add(double seconds, std::shared_ptr<const void> object) {
    entries_.push_back({seconds, std::move(object)});
}

void timed_holds_t::advance(double seconds) {
    // A destructor may add a hold, so none runs before the list is in order again.
    hold_list_t ended;
    for (entry_t& entry : entries_) {
        if (!entry.seconds_left) {
            // A hold of 0.02 s at 0.016 s a frame runs out in the second call and is let go in the
            // third.
            ended.add(std::move(entry.object));
        } else if (!((*entry.seconds_left -= seconds) > 0)) {
            entry.seconds_left.reset();
        }
    }
    std::erase_if(entries_, [](const entry_t& entry) { return !entry.object; });
}

void timed_holds_t::release() {
    std::exchange(entries_, {});
}

} // namespace velmora::core
