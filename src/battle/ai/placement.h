#pragma once

#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <span>

namespace velmora::info {
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
}

/// The answers that every decision of a turn needs: may a unit act, may it use a skill, and which way a blocked step
/// slides.
namespace velmora::battle::ai {

/// Why a unit cannot act: 0 nothing, 1 a fixed object, 6 an enemy in stopped time, else by passive 54 and its two
/// conditions (2 neither, 3 the first only, 4 the second only, 5 both).
struct stop_facts_t {
    bool fixed_object = false;
    bool enemy_in_stopped_time = false;
    bool holds_54 = false;
    bool condition_04 = false;
    bool condition_02 = false;
};
[[nodiscard]] std::int32_t stop_reason(const stop_facts_t& facts);

/// The restriction bits of a unit: the or of its passive-25 masks, and whether it holds passive 25 at all.
struct restrictions_t {
    bool holds_25 = false;
    std::uint32_t mask = 0;
};
/// Some skill group of 3, 4, 5 and 8 to 11 is left open.
[[nodiscard]] bool can_act(std::int32_t stop, const restrictions_t& restrictions);
/// 6 when neither moving (bit 1) nor any skill group is left, else the stop reason or 0.
[[nodiscard]] std::int32_t action_block_reason(std::int32_t stop, const restrictions_t& restrictions);

/// What the unit predicates ask of the floor run and the unit tables. Until they are connected time never stops for
/// the enemies and no unit-record test of the item groups holds.
struct predicate_hooks_t {
    std::function<bool()> time_stopped;
    /// The first, second or third unit-record test of an item (index 0 to 2).
    std::function<bool(std::int32_t test, const info::unitinf_t& record)> record_test;
};
[[nodiscard]] predicate_hooks_t& predicate_hooks();

[[nodiscard]] std::int32_t stop_reason(const unit::unit_t& unit);
[[nodiscard]] restrictions_t restrictions_of(const unit::unit_t& unit);
[[nodiscard]] bool unit_can_act(const unit::unit_t& unit);
[[nodiscard]] std::int32_t action_block_reason(const unit::unit_t& unit);
[[nodiscard]] bool unit_can_move(const unit::unit_t& unit);
/// Whether the unit has taken up its stance: some skills need it, others are barred by it.
[[nodiscard]] bool in_stance(const unit::unit_t& unit);
/// Whether a mask of restriction bits (of passive 25) bars the skill.
[[nodiscard]] bool restriction_bars(std::uint32_t mask, const info::skillinf_t& skill);
/// Whether its restrictions, stance, holds and hit points let the unit use the skill.
[[nodiscard]] bool unit_can_use(const unit::unit_t& unit, const info::skillinf_t& skill);
/// The same, and the player's MP (unless the difficulty spends none) and, for a skill that needs it, TP cover the
/// costs.
[[nodiscard]] bool unit_can_afford(const unit::unit_t& unit, const info::skillinf_t& skill, bool mp_free);

/// What the player's menu test of skills and items asks of the floor run and the store. The battle system answers
/// from the live floor run; there is no answer by default.
class menu_queries_t {
public:
    virtual ~menu_queries_t() = default;
    /// Some living companion that is not kept out of the party's uses stands on the floor.
    [[nodiscard]] virtual bool living_companions_present() const = 0;
    /// The floor run has its player.
    [[nodiscard]] virtual bool player_present() const = 0;
    /// Whether the test of a kind-75 definition refuses the use.
    [[nodiscard]] virtual bool summoning_refused(const info::skillinf_t& definition) const = 0;
    /// The DP that the store holds, and the floor run's current cap on the DP that counts.
    [[nodiscard]] virtual float stored_dp() const = 0;
    [[nodiscard]] virtual float current_dp_cap() const = 0;
    /// Whether the record's kind-71 definitions need as many companions in reserve as they call.
    [[nodiscard]] virtual bool reserve_counted(const info::skillinf_t& skill) const = 0;
    /// The recruited companions that are neither on the field nor summoned; a family of ten ids counts once.
    [[nodiscard]] virtual std::int32_t reserve_size() const = 0;
};

/// The menu test of the player's skills and items. A quick test leaves out the unit's own state, the floor's needs
/// and the reserve, and keeps the DP threshold.
[[nodiscard]] bool player_can_use(const unit::unit_t& unit, const info::skillinf_t& skill, bool quick,
                                  const menu_queries_t& queries);

/// The player's step assistance: turns the direction by `step` eighths towards the desired angle (radians, 0 up,
/// clockwise) when it is more than a degree away and the turned step fits; -1 otherwise.
[[nodiscard]] std::int32_t turn_toward_angle(double desired, std::int32_t direction, std::int32_t step,
                                             const std::function<bool(std::int32_t)>& fits);

/// What adjust_step_direction asks of the floor.
struct step_probe_t {
    /// can_step_dir with a mode.
    std::function<bool(std::int32_t direction, std::int32_t mode)> can_step;
    /// Another unit that is no companion stands on the cell one step away.
    std::function<bool(std::int32_t direction)> stranger_ahead;
    /// The unit fits one cell away (mode 1).
    std::function<bool(std::int32_t direction)> fits;
    /// The corridor answer of the cell one step away, or of the unit's own cell for -1.
    std::function<std::int32_t(std::int32_t direction)> passable;
    std::int32_t size = 1;
};
/// The direction that a blocked step slides to, or -1.
[[nodiscard]] std::int32_t adjust_step_direction(std::int32_t direction, double desired, const step_probe_t& probe);

} // namespace velmora::battle::ai
