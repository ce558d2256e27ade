#include "store/save/auto_slot_ring.h"

#include "store/save/slot_list.h"

namespace velmora::data {
namespace {

/// Among saves of the same time the later slot is the newer, unless they begin at the lowest slot in use: then the ring
/// has come round, and the end of that run is.
slot_t init_auto_slot() {
    const std::optional<slot_t> newest = newest_slot(first_auto_slot, last_auto_slot + 1);
    if (!newest) {
        return last_auto_slot;
    }
    slot_t last_of_all = *newest;
    std::optional<slot_t> last_of_leading_run;
    bool leading = true;
    for (slot_t slot = first_auto_slot; slot <= last_auto_slot; ++slot) {
        if (!slot_entry(slot).exists) {
            continue;
        }
        if (slot_entry(slot).time != slot_entry(*newest).time) {
            leading = false;
            continue;
        }
        last_of_all = slot;
        if (leading) {
            last_of_leading_run = slot;
        }
    }
    return last_of_leading_run.value_or(last_of_all);
}

} // namespace

slot_t auto_slot_ring_t::current() {
    if (!current_) {
        current_ = init_auto_slot();
    }
    return *current_;
}

slot_t auto_slot_ring_t::next(double now) {
    const slot_t slot = current();
    if (loaded_ == slot && now < load_time_ + reuse_window) {
        return slot;
    }
    return slot == last_auto_slot ? first_auto_slot : slot + 1;
}

void auto_slot_ring_t::note_saved(slot_t slot) {
    if (slot != current_) {
        loaded_.reset();
    }
    current_ = slot;
}

void auto_slot_ring_t::note_loaded(slot_t slot, double now) {
    loaded_ = slot;
    load_time_ = now;
}

} // namespace velmora::data
