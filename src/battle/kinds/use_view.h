#pragma once

#include "battle/logic/action.h"

#include <cstdint>
#include <memory>

namespace velmora::battle::act {
class action_t;
class subject_t;
} // namespace velmora::battle::act
namespace velmora::battle::unit {
class unit_t;
}

/// What the kinds of this folder read of their use.
namespace velmora::battle::kinds {

/// The use is of an item.
[[nodiscard]] bool item_use(const logic::action_t& action);
/// The order's subject for the unit, added when it has none yet.
[[nodiscard]] act::subject_t& subject_of(act::action_t& order, const unit::unit_t& unit);
/// The two units are on the same side: both low side bytes clear, or both set.
[[nodiscard]] bool same_side(const unit::unit_t& a, const unit::unit_t& b);
/// The unit's race is inanimate.
[[nodiscard]] bool inanimate_race(const unit::unit_t& unit);
/// The unit's race speaks.
[[nodiscard]] bool speaking_race(const unit::unit_t& unit);
/// A target that a kind can still reach: at least one hit point and an animate race.
[[nodiscard]] bool reachable(const unit::unit_t& unit);
/// The battle's player, as the units' hook finds it for the unit's battle; null without one.
[[nodiscard]] std::shared_ptr<unit::unit_t> battle_player(const unit::unit_t& unit);

} // namespace velmora::battle::kinds
