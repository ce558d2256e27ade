#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace velmora::info {
struct unitinf_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that lay traps and zones on the floor.
namespace velmora::battle::logic {

class kind_floor_t;

/// Kind 35: a zone on the user's own cell.
class add_zone_t final : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;

    std::u16string_view zone_colour = u"[40ff40]";
    std::u16string_view zone_trap_colour = u"[40ff40]";
};

/// Kind 59: rings of traps around an npc, drawn from the battle's trap table.
class add_trap_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// The kinds that lay traps over the floor's rooms or the use's area.
class add_trap_b_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
};

/// Kind 63: traps of one kind over the free cells of every room, some ignited, some dormant.
class add_trap_fr_t final : public add_trap_b_t {
public:
    using add_trap_b_t::add_trap_b_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 66: traps from the skill's parameter list over a share of the free room cells.
class add_trap_ex_t final : public add_trap_b_t {
public:
    using add_trap_b_t::add_trap_b_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 90: a trap on every cell of the use's area, ignited inside the user's room.
class add_trap_eff_t final : public add_trap_b_t {
public:
    using add_trap_b_t::add_trap_b_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 65: no effect of its own; npcs weigh it by its parameters.
class usage_rate_t final : public action_t {
public:
    using action_t::action_t;
};

/// A count from a share of cells: rounded half to even, NaN 0, within the int range.
[[nodiscard]] std::int32_t share_count(float cells, float share);

[[nodiscard]] usefulness_t add_trap_useful(const unit::unit_t& user, const info::skillinf_t& line);
[[nodiscard]] usefulness_t usage_rate_useful(unit::unit_t& user, const info::skillinf_t& line, std::int32_t mode);

} // namespace velmora::battle::logic
