#pragma once

#include "store/records/dungeon_record.h"
#include "store/records/reserve.h"
#include "store/records/status_record.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace velmora::data {

/// Something that happened on a cell and that a script has yet to tell.
struct floor_event_t {
    std::int32_t id = 0;
    std::int32_t cell = -1;

    friend bool operator==(const floor_event_t&, const floor_event_t&) = default;
};

/// Where a marking skill has sent the party.
struct party_mark_t {
    std::int32_t cell = -1;
    std::int32_t direction = -1;
    bool set = false;
    std::int32_t count = 0; ///< Grows with every write and every phase, so that a unit can tell a new mark.

    friend bool operator==(const party_mark_t&, const party_mark_t&) = default;
};

/// The battle's bookkeeping from phase to phase. Unlike the tables it has no blob: every save writes it afresh.
struct dung2_record_t {
    std::int32_t remembered_tp = full_gauge;

    party_mark_t party_mark;
    placement_map_t valet_marks;
    std::int32_t valet_mark_count = 0; ///< As party_mark_t::count.

    std::vector<floor_event_t> kotodama_events;
    std::deque<std::int32_t> youkon_events;    ///< A cell for each soul.
    std::vector<floor_event_t> capture_events; ///< Not saved.

    reserve_map_t reservations;

    friend bool operator==(const dung2_record_t&, const dung2_record_t&) = default;
};

} // namespace velmora::data
