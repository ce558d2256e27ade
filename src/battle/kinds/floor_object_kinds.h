#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

#include <cstdint>
#include <map>
#include <set>

namespace velmora::data {
struct item_record_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that change what lies on the floor or what the player knows of it.
namespace velmora::battle::logic {

/// Kind 19: takes floor objects away, and can take a target out of the battle.
class remove_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Kind 27: the player forgets the floor map, and traps hide again.
class forget_map_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 29: the player forgets what some carried items are.
class forget_item_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Kind 25: an npc's memory of visited cells turns around.
class rev_log_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Whether an item of the bag can be forgotten: known to be what it is, and not one that is never forgotten.
[[nodiscard]] bool can_forget(const data::item_record_t& item);
[[nodiscard]] std::int32_t forgettable_count();
[[nodiscard]] usefulness_t forget_item_useful(const unit::unit_t& user, const unit::unit_t& target);

/// The lines and the burning of the objects that a cremation burnt, by object id with their counts; the map is
/// emptied. `front` puts them at the third moment of the performance, else at the sixth. An id of `unknown` was not
/// known to the player as it burnt, and its line names it by its look.
void log_burnt_items(const unit::unit_t& unit, std::map<gameid::UNIT_ID, std::int32_t>& burnt, act::action_t& order,
                     bool front, const std::set<gameid::UNIT_ID>& unknown = {});

/// Whether a one-cell unit stands on a cell that holds a zone.
[[nodiscard]] bool stands_in_zone(const unit::unit_t& unit);

} // namespace velmora::battle::logic
