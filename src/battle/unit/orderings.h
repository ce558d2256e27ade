#pragma once

#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"

#include <cstdint>
#include <memory>
#include <utility>

/// The orders in which the battle lists its objects. Each is a strict weak order, so any sort may use it.
namespace velmora::battle::unit {

/// (position, tie): the player first, then companions by their acting order, then every other unit.
[[nodiscard]] std::pair<std::int64_t, bool> companion_order_key(const unit_t& unit);
/// By that key, then by race.
[[nodiscard]] bool companion_order_less(const unit_t& a, const unit_t& b);

/// By race; items of one race by id, flags, level or stack and rot, text, and unit id; others by unit id.
[[nodiscard]] bool floor_object_less(const lower_t& a, const lower_t& b);

/// Nearest to the centre first.
[[nodiscard]] bool cell_distance_less(math::point_t centre, math::point_t a, math::point_t b);

/// By the race record's fourth field, larger first.
[[nodiscard]] bool race_priority_less(const lower_t& a, const lower_t& b);

/// Farthest from the point first. An object without a cell has no distance and comes last.
[[nodiscard]] bool farthest_first_less(math::vec2_t point, const lower_t& a, const lower_t& b);

} // namespace velmora::battle::unit
