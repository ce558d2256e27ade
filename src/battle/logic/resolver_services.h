#pragma once

#include "battle/act/action.h"
#include "battle/act/participant.h"
#include "battle/act/records.h"
#include "battle/logic/use_request.h"
#include "battle/unit/unit.h"
#include "data/game_id.h"
#include "data/tables/unit.h"
#include "platform/math/geometry.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}

/// The small routines that skill resolution and the rules around it share.
namespace velmora::battle::logic {

class ai_t;

/// The records of a skill, one for each of its effects; an empty range, placed where the id would be, for none.
[[nodiscard]] std::span<const info::skillinf_t> skillinf_of(std::int32_t id);

/// The first unit (nulls skipped) whose area overlaps the area; touching areas do not overlap.
template <class Iterator>
[[nodiscard]] Iterator first_unit_overlapping(Iterator first, Iterator last, const math::rect_t& area) {
    return std::find_if(first, last, [&area](const auto& unit) {
        if (!unit) {
            return false;
        }
        const math::rect_t& own = unit->area();
        return own.left < area.right && area.left < own.right && own.top < area.bottom && area.top < own.bottom;
    });
}

/// The first record whose entry list is the longest: a later one wins only when strictly longer.
template <class Iterator>
[[nodiscard]] Iterator record_with_most_entries(Iterator first, Iterator last) {
    Iterator best = first;
    for (Iterator at = first; at != last; ++at) {
        if (at->entries.size() > best->entries.size()) {
            best = at;
        }
    }
    return best;
}

/// A live entry is a unit that effects do not pass by: present and not fixed in place.
template <class UnitPointer>
[[nodiscard]] bool is_live_entry(const UnitPointer& unit) {
    return unit && !(unit->record() && unit->record()->has(info::unit_flag_t::inanimate));
}
template <class Record>
[[nodiscard]] bool has_live_entry(const Record& record) {
    return std::any_of(record.units.begin(), record.units.end(), [](const auto& unit) { return is_live_entry(unit); });
}

template <class Iterator>
[[nodiscard]] Iterator first_record_without_live_entry(Iterator first, Iterator last) {
    return std::find_if_not(first, last, [](const auto& record) { return has_live_entry(record); });
}
template <class Iterator>
[[nodiscard]] Iterator first_record_with_live_entry(Iterator first, Iterator last) {
    return std::find_if(first, last, [](const auto& record) { return has_live_entry(record); });
}
/// Drops the records without a live entry, keeping the order of the rest; answers the new end.
template <class Iterator>
[[nodiscard]] Iterator drop_records_without_live_entry(Iterator first, Iterator last) {
    return std::remove_if(first, last, [](const auto& record) { return !has_live_entry(record); });
}
/// The first unit that does not wait for its death motion.
template <class Iterator>
[[nodiscard]] Iterator first_entry_without_flag_2(Iterator first, Iterator last) {
    return std::find_if(first, last, [](const auto& unit) {
        return unit && !(unit->record() && unit->record()->has(info::unit_flag_t::waits_for_death_motion));
    });
}

/// One owned snapshot for each unit of the range, in order.
template <class Iterator>
void snapshot_units(Iterator first, Iterator last, std::vector<std::unique_ptr<unit_snapshot_t>>& out) {
    for (; first != last; ++first) {
        out.push_back(std::make_unique<unit_snapshot_t>(*first));
    }
}
[[nodiscard]] std::unique_ptr<unit_snapshot_t> make_unit_snapshot(const std::shared_ptr<unit::unit_t>& unit);

/// The place just after the last target of the unit; the start without one.
template <class Targets>
[[nodiscard]] auto find_last_target_of(Targets& targets, gameid::UNIT_ID id) {
    for (auto at = targets.end(); at != targets.begin();) {
        --at;
        if (at->id == id) {
            return std::next(at);
        }
    }
    return targets.begin();
}
template <class Targets>
[[nodiscard]] auto find_last_target_of(Targets& targets, const unit_snapshot_t& snapshot) {
    return find_last_target_of(targets, snapshot.raw ? snapshot.raw->id() : 0);
}

[[nodiscard]] std::unique_ptr<act::detail::pre_unit_t> clone_participant_base(const act::detail::pre_unit_t& record);

/// A cell or another pair, with a value.
struct position_record_t {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t value = 0;
};
[[nodiscard]] std::unique_ptr<position_record_t> make_position_record(std::pair<std::int32_t, std::int32_t> pair,
                                                                      std::int32_t value);

/// A reaction that resolution queues: who triggers it, on whom, and its values.
struct trigger_entry_t {
    std::weak_ptr<const void> source;
    std::weak_ptr<const void> target;
    std::int32_t reserved = 0;
    std::int32_t value = 0;
    std::int32_t extra = 0;
};
[[nodiscard]] std::unique_ptr<trigger_entry_t> make_trigger_entry(const std::shared_ptr<const void>& source,
                                                                  const std::shared_ptr<const void>& target,
                                                                  std::int32_t value = 0, std::int32_t extra = 0);
[[nodiscard]] std::unique_ptr<trigger_entry_t> make_trigger_entry(const std::shared_ptr<const void>& object,
                                                                  std::int32_t value, std::int32_t extra);

/// Whether an npc lets a value of the id change by delta: a listed id may only grow, any other only shrink. The
/// controller remembers that it was asked.
[[nodiscard]] bool npc_allows_change(ai_t& ai, std::int32_t id, std::int32_t delta);
/// The same for any unit: every other kind of unit allows everything.
[[nodiscard]] bool npc_allows_change(unit::unit_t& unit, std::int32_t id, std::int32_t delta);

[[nodiscard]] std::function<bool(gameid::ITEM_ID)> make_item_set_test(std::set<gameid::ITEM_ID> ids);

/// The cells that an attack passed over, for the floor map, appended to the use's suborders.
void emplace_touch_ladar(act::action_t& action, std::vector<std::int32_t> cells);
/// The record of a thrown item's flight, field by field, with its outcome "landed" and no text yet.
[[nodiscard]] act::thrown_item_t make_use_record(gameid::UNIT_ID object, float length, math::point_t start,
                                                 math::point_t aim, math::point_t end,
                                                 const std::shared_ptr<const void>& counter, float value_a,
                                                 float value_b, double time, bool flag);
/// The same for a flight that ends where it aimed, with the outcome given.
[[nodiscard]] act::thrown_item_t make_use_record_same_pair(gameid::UNIT_ID object, float length, math::point_t start,
                                                           math::point_t aim, std::int32_t outcome,
                                                           const std::shared_ptr<const void>& counter, float value_a,
                                                           float value_b, double time, bool flag);
/// The visitor of the floor objects that the user's attack passed over: each dormant trap ignites, shown in the action
/// with a line that names the user and the trap.
[[nodiscard]] std::function<bool(unit::lower_t&)> make_reveal_trap_visitor(act::action_t& action,
                                                                           const unit::unit_t& user);

/// What a use spent, with every value unset until resolution fills it.
[[nodiscard]] std::unique_ptr<act::show_consumed_t> make_show_consumed(gameid::UNIT_ID id);

} // namespace velmora::battle::logic
