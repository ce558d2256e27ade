#pragma once

#include "battle/act/order.h"
#include "battle/system/registry.h"
#include "data/game_id.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The walks of the unit registry that growth, the use tests, the effect kinds and the order builders make. Each
/// visits the live units in acting order; only the outermost walk drops the entries of units that are gone.
namespace velmora::battle::turn {

/// The conditions that the registry is asked about.
inline constexpr gameid::CONDITION_ID alarm_condition = 0x24000012;
inline constexpr gameid::CONDITION_ID watch_condition = 0x24000021;
/// The passive that makes any unit a supporter.
inline constexpr std::int32_t supporter_passive = 134;

/// Standing, and a supporter by its record or by passive 134.
[[nodiscard]] bool is_standing_supporter(const unit::unit_t& unit);
[[nodiscard]] bool any_standing_supporter(unit_registry_t& registry);
void collect_standing_supporters(unit_registry_t& registry, std::vector<std::shared_ptr<unit::unit_t>>& out);
/// Stops at the first unit holding the alarm condition, or else the watch condition.
[[nodiscard]] bool any_unit_with_alarm_or_watch(unit_registry_t& registry);
/// The data ids of the standing units.
void collect_unit_data_ids(unit_registry_t& registry, const std::function<void(gameid::RACE_ID)>& collect);
void collect_units_shared(unit_registry_t& registry, std::vector<std::shared_ptr<unit::unit_t>>& out);
void collect_units_raw(unit_registry_t& registry, std::vector<unit::unit_t*>& out);
/// One flash order for each of the units (the floor's, in id order: the registry holds the companions alone), units
/// below one hit point too; none waits for anything.
void flash_all_units_orders(const std::vector<std::shared_ptr<unit::unit_t>>& units, act::order_list_t& orders);

} // namespace velmora::battle::turn
