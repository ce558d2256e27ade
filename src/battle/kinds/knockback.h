#pragma once

#include "battle/act/participant.h"
#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"
#include "battle/resolve/cells.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// Knockback: hit targets are pushed away cell by cell; a pushed unit that runs into another passes its momentum on,
/// so whole rows are shoved, and every collision hurts.
namespace velmora::battle::logic {

/// What a collision did to its victim, for the presentation and the removal check.
struct collision_record_t {
    gameid::UNIT_ID victim = 0;
    gameid::RACE_ID victim_race = 0;
    const info::unitinf_t* data = nullptr;
    std::uint32_t sides = 0;
    cell_rect_t shown_rect;
    cell_rect_t victim_rect;
    double hp_before = 0;
    double hp_after = 0;
    double maximum = 0;
    double change = 0;
    bool pinch = false;
    bool fell = false;
    /// 5 a unit of the user's own side fell, 0 one of the other side, -1 it still stands.
    std::int32_t defeat = -1;
    bool flag_a = false;
    bool flag_b = false;
};

/// The target's own collision record, hung on its subject.
struct knocked_subject_t final : act::subject_extra_t {
    std::unique_ptr<collision_record_t> damage;
};

/// A unit of the row shoved along behind a target: the follow-up record of the subject's chain.
struct follow_up_t final : act::pre_unit_extra_t {
    /// 12 for a unit that speaks, else 0.
    std::int32_t mode = 0;
    /// It ran into the next one or into an obstacle.
    std::unique_ptr<collision_record_t> impact;
    /// The one before it ran into it.
    std::unique_ptr<collision_record_t> struck;
};

using unit_set_t = std::set<unit::unit_t*>;

/// One push: the units that moved, their rectangles before it, and what stopped each (null for a wall).
struct push_plan_t {
    std::vector<unit::unit_t*> involved;
    std::map<unit::unit_t*, cell_rect_t> starts;
    std::map<unit::unit_t*, unit::unit_t*> collisions;

    void involve(unit::unit_t* unit);
};

/// Kind 21.
class knockback_t final : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    bool after_compute(const snapshots_t& targets, std::int32_t progress) override;

    /// Pushes one target; false when it does not move at all.
    bool knockback_unit(act::subject_t& subject, unit_snapshot_t& target, unit_set_t& fallen);

private:
    std::unique_ptr<collision_record_t> collision_damage(act::subject_t& subject, act::pileup_t* follow_up,
                                                         unit::unit_t& victim, const cell_rect_t& shown, bool flag_a,
                                                         bool flag_b, unit_set_t& fallen);
};

/// Plans and carries out one push of the unit by the user's line, and answers its direction. Units already down take
/// part as though they stood, and are down and out of the unit map again afterwards.
std::int32_t knockback_path(unit::unit_t& user, const info::skillinf_t& line, unit::unit_t& pushed, push_plan_t& plan,
                            unit_set_t& fallen, bool* moved);

/// For a companion: 1 when pushing the target would take a unit out of the player's reach while the player keeps
/// track of it, else 0.
[[nodiscard]] usefulness_t knockback_useful(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& line);

/// Whether the unit was the victim of a collision of the order.
[[nodiscard]] bool collided_in(const act::action_t& order, gameid::UNIT_ID id);

} // namespace velmora::battle::logic
