#pragma once

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/turn/phase_cells.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "store/records/item_record.h"
#include "store/records/reserve.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
class litem_t;
} // namespace velmora::battle::unit

/// What the npc phase and the think step call between the units' acts: cell-entry events for the units that moved,
/// a unit's turn hit points with the death that may follow, every unit's condition display, the dungeon's
/// reservations, and floor items marked as identified.
namespace velmora::battle::turn {

using order_list_t = act::order_list_t;

/// What the death checks read of a unit's turn hit-point record.
struct turn_hp_view_t {
    double hp_delta = 0;
    bool has_pops = false;
    std::int32_t cause_kind = 0;
    std::int32_t cause = 0;
};

/// The steps of the cell events and the death rules that these services start. The battle connects them; an empty
/// one does nothing.
struct phase_service_hooks_t {
    /// An npc's move step from the cell it left: into the list, or (with an action) into the action.
    hook_t<void(order_list_t* orders, act::action_t* action, unit::unit_t& npc, std::int32_t previous)> npc_move_step;
    hook_t<void(order_list_t* orders, act::action_t* action, unit::player_unit_t& player, std::int32_t from,
                std::int32_t to)>
        player_move_step;
    hook_t<void(order_list_t* orders, act::action_t* action, unit::player_unit_t& player, std::int32_t cell)>
        player_cell_event;
    /// Puts every enemy's controller on the alarm before a move step inside an action.
    hook_t<void()> mark_enemy_controllers;
    /// Settles the unit's turn hit points; true when the unit died of them.
    hook_t<bool(order_list_t& orders, unit::unit_t& unit, const turn_hp_view_t& turn_hp)> settle_turn_hp;
    /// The steps after a death, each given the partner of the death check.
    hook_t<void(order_list_t& orders, unit::unit_t& unit, const std::shared_ptr<unit::unit_t>& partner)> hide_dead_unit;
    hook_t<void(order_list_t& orders, unit::unit_t& unit, const std::shared_ptr<unit::unit_t>& partner)> kill_and_hide;
    hook_t<void(order_list_t& orders, unit::unit_t& unit, std::int32_t cause_kind, std::int32_t cause, bool flag,
                const std::shared_ptr<unit::unit_t>& partner)>
        kill_unit_growth;
    /// What an expired reservation of the floor objects' and of the absent owner's kind does.
    hook_t<void(order_list_t& orders, const data::reserve_t& entry, const std::shared_ptr<unit::unit_t>& current)>
        del_reserved_objects;
    hook_t<void(order_list_t& orders, const data::reserve_t& entry, const std::shared_ptr<unit::unit_t>& current)>
        move_reserved_owner;
};

[[nodiscard]] phase_service_hooks_t& phase_service_hooks();

/// Turns the units that changed cell into their events: 1 when the player moved (its move step ran), -1 when only
/// npcs moved and the player's cell event is owed, else 0.
std::int32_t cell_event_orders(const changed_cells_t& changed, order_list_t& orders, const logic::cell_grid_t& grid,
                               const std::shared_ptr<unit::player_unit_t>& player, bool with_player_event);
/// The same inside an action: the events append to the action.
std::int32_t cell_event_orders_for_action(act::action_t& action, const changed_cells_t& changed,
                                          const logic::cell_grid_t& grid,
                                          const std::shared_ptr<unit::player_unit_t>& player, bool with_player_event);

/// Settles a companion's or an enemy's turn hit points, and its death. `partner` is the unit whose presentation the
/// turn start follows, or null; the orders of the death wait for it as the settlement's do.
void valet_death_check(unit::unit_t& unit, order_list_t& orders, const turn_hp_view_t& turn_hp,
                       const std::shared_ptr<unit::unit_t>& partner);
void enemy_death_check(unit::unit_t& unit, order_list_t& orders, const turn_hp_view_t& turn_hp,
                       const std::shared_ptr<unit::unit_t>& partner);

/// The auras that a unit's passive-95 records name, each with the record's first two values as its strength: the
/// auras that its condition display shows.
[[nodiscard]] std::vector<Interface::aura_t> passive_95_entries(const unit::unit_t& unit);

/// One condition display order for every unit of the map, after the shared unit table and each unit's caches were
/// dropped.
void all_actor_condition_orders(const system_t::unit_map_t& units, order_list_t& orders);

/// One turn off every reservation: 2 when its unit is gone or does not skip turns, else 1. An expired one does what
/// its kind asks and is dropped.
void reservation_countdown(data::reserve_map_t& reservations, const system_t::unit_map_t& units, order_list_t& orders,
                           const std::shared_ptr<unit::unit_t>& current);

using item_predicate_t = std::function<bool(data::item_record_t&)>;
/// Offers every floor item that is not yet known, and then what each enemy carries, to the predicate; an item it
/// accepts becomes known.
void mark_floor_items(const std::vector<system_t::floor_object_entry_t>& objects, const system_t::unit_map_t& units,
                      const std::function<void(unit::litem_t&, data::item_record_t&)>& on_marked,
                      const item_predicate_t& predicate);
/// The same, with a footer suborder in the action for every floor item marked.
void mark_floor_items_with_footer(const std::vector<system_t::floor_object_entry_t>& objects,
                                  const system_t::unit_map_t& units, act::action_t& action,
                                  const item_predicate_t& predicate);

/// The cells as points; a number outside the grid gives the no-cell point.
void cells_to_points(std::vector<math::point_t>& points, const std::vector<std::int32_t>& cells,
                     const logic::cell_grid_t& grid);

} // namespace velmora::battle::turn
