#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that put new enemies (bombs too) onto the floor. Those that draw from their user's controller or count
/// its summons need an npc user; given to any other user by a table, they make nothing.
namespace velmora::battle::kinds {

/// Announces the new units to the presentation: their actors, their visibility, the unit-index queue. False for none.
bool add_called_units(logic::action_t& action, const std::vector<std::shared_ptr<unit::unit_t>>& units,
                      bool keep_turn_flags, std::int32_t mode, bool announce,
                      std::shared_ptr<const void> completion = nullptr);

/// The level of a summoned enemy: the line's level, added to the floor's below 1, times the factor, in 1 to 99.
[[nodiscard]] std::int32_t summon_level(std::int32_t level, float factor, std::int32_t floor_level);

/// The cells around the user, ordered from the one straight ahead to the one behind, each with the size of its turn
/// away from the user's facing as a direction: 0 ahead, 2 at either side, 4 behind.
struct ring_cell_t {
    math::point_t cell;
    std::int32_t direction = 0;
};
[[nodiscard]] std::vector<ring_cell_t> summon_ring(const math::rect_t& user, std::int32_t facing);

class base_call_t : public logic::action_t {
public:
    using action_t::action_t;

protected:
    /// The use reaches the target: hit, standing and animate.
    [[nodiscard]] static bool reaches(const act::subject_t& subject, const logic::unit_snapshot_t& target);
};

/// Kind 13: calls floor enemies next to each target.
class call_t final : public base_call_t {
public:
    using base_call_t::base_call_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 41: summons listed or random enemies around the player's party.
class e_summon_t final : public base_call_t {
public:
    using base_call_t::base_call_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 73: summons floor enemies in a ring around the user.
class y_summon_t final : public base_call_t {
public:
    using base_call_t::base_call_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 77: summons one kind next to the leaders of the enemies.
class z_summon_t final : public base_call_t {
public:
    using base_call_t::base_call_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 45: throws bombs onto free cells around the user.
class take_bomb_t final : public base_call_t, public logic::has_global_before_compute_t {
public:
    using base_call_t::base_call_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

[[nodiscard]] logic::usefulness_t e_summon_usefulness(const unit::unit_t& user, const unit::unit_t& target,
                                                      const info::skillinf_t& definition);
[[nodiscard]] logic::usefulness_t y_summon_usefulness(unit::unit_t& user, const unit::unit_t& target,
                                                      const info::skillinf_t& definition);
[[nodiscard]] logic::usefulness_t z_summon_usefulness(unit::unit_t& user, const unit::unit_t& target,
                                                      const info::skillinf_t& definition);
[[nodiscard]] logic::usefulness_t take_bomb_usefulness(const unit::unit_t& user, const unit::unit_t& target,
                                                       const info::skillinf_t& definition);

} // namespace velmora::battle::kinds
