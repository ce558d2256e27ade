#pragma once

#include "battle/act/order.h"
#include "battle/system/system.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// Orders that clear the floor at once: the floor objects of kind 4, and the massacre of every enemy that the debug
/// word "win" asks for.
namespace velmora::battle::turn {

/// The floor-object index and the unit map that the clearing works on.
struct floor_clearing_t {
    std::vector<system_t::floor_object_entry_t>* objects = nullptr;
    /// Advanced when an object goes; it wraps to 1, never 0.
    std::uint32_t* generation = nullptr;
    system_t::unit_map_t* units = nullptr;
};

/// What killing an enemy asks of the defeat rules. Empty, they do nothing.
struct massacre_hooks_t {
    hook_t<void(act::order_list_t& orders, unit::unit_t& unit)> hide_dead_unit;
    hook_t<void(act::order_list_t& orders, unit::unit_t& unit, std::int32_t experience_mode)> kill_unit_growth;
};
[[nodiscard]] massacre_hooks_t& massacre_hooks();

/// The ids of the removed objects, in index order.
[[nodiscard]] std::vector<gameid::UNIT_ID> take_kind4_objects(floor_clearing_t& floor);
/// One removal of the object's actor for each of them.
void del_kind4_objects(floor_clearing_t& floor, act::order_list_t& orders);
/// Kills every enemy: first those without the second sweep's mark, then those with it. Empty when nothing happened.
[[nodiscard]] act::order_list_t massacre(floor_clearing_t& floor);

} // namespace velmora::battle::turn
