#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that change a unit's vital values: hit points, the party's MP and TP, levels, the party's lasting
/// bonuses and the floor's hunger. Every change goes through the stat access of the effect base.
namespace velmora::battle::kinds {

/// What one kind changed of the party's MP and TP during its use, by unit.
struct party_change_t {
    std::int32_t mp = 0;
    std::int32_t tp = 0;
};
using party_changes_t = std::map<gameid::UNIT_ID, party_change_t>;

/// Kind 3: restores (or takes) hit points, MP or TP by an amount from a stat of the user or the target.
class repair_t final : public logic::action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    party_changes_t party;
};

/// Kind 26: lowers a stat; the party's TP with its warnings.
class down_mtg_t final : public logic::action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    party_changes_t party;
};

/// Kind 58: the party gains TP when the use dealt damage.
class add_tp_t final : public logic::action_t, public logic::has_global_after_compute_t {
public:
    using action_t::action_t;
    bool after_compute(const logic::snapshots_t& targets, std::int32_t progress) override;

    party_changes_t party;
    /// The player's snapshot when no target was the player.
    std::unique_ptr<logic::unit_snapshot_t> player_snapshot;
};

/// Kind 80: raises the party's lasting bonuses of maximum hit points and of the TP cap.
class append_vital_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 83: the floor's hunger starts again from nothing.
class reset_hunger_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Kind 8: changes a unit's level by the line's amount for its rank.
class level_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    [[nodiscard]] std::int32_t delta_for(const unit::unit_t& unit) const;
};

struct level_change_t {
    std::u16string text;
    std::int32_t change = 0;
    bool changed = false;
};
/// Moves the unit's level by delta, never below 1; a unit that gained maximum hit points gains as many hit points.
level_change_t change_unit_level(unit::unit_t& unit, std::int32_t delta);

/// Whether an npc should use a repair line on the target.
[[nodiscard]] logic::usefulness_t repair_usefulness(unit::unit_t& user, const unit::unit_t& target,
                                                    const info::skillinf_t& definition);

} // namespace velmora::battle::kinds
