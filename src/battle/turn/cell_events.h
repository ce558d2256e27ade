#pragma once

#include "battle/logic/scoped.h"
#include "battle/turn/turn_battle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::logic {
class log_t;
}

/// What follows a unit's step from one cell to another: what the player sees, npcs coming into or leaving its sight,
/// reach events between the player and the enemies, passive 79's aura, the cells the controllers remember, and the
/// floor map's markers. A cell is x + width * y, -1 off the grid.
namespace velmora::battle::turn {

using sight_info_t = turn_battle_t::sight_info_t;
using open_scope_t =
    std::function<void(unit::unit_t&, std::int32_t range, const std::shared_ptr<unsigned int>& token, bool quick)>;
using on_passive79_t = std::function<void(bool positive)>;
using on_player_reach_t = std::function<void(bool first, bool second)>;
using on_npc_reach_t = std::function<void(unit::unit_t& player, bool first, bool second)>;

/// Adds a cell to a controller's list, most recent first: never -1, never twice, at most `limit` cells.
void remember_cell(std::deque<std::int32_t>& list, std::int32_t cell, std::size_t limit);

/// The player's sight after it reached the cell: a whole room, or a scope of its range in the passages.
void player_cell_event_scoped(unit::player_unit_t& player, std::int32_t cell, const sight_info_t& info, bool refresh_a,
                              bool refresh_b, const open_scope_t& on_open, const logic::scope_flush_t& on_flush);
void player_cell_event(order_list_t& orders, unit::player_unit_t& player, std::int32_t cell, const sight_info_t& info,
                       bool refresh_a, bool refresh_b);
void player_cell_event_for_action(act::action_t& action, unit::player_unit_t& player, std::int32_t cell,
                                  const sight_info_t& info, bool refresh_a, bool refresh_b);
void make_scope_orders(order_list_t& orders, unit::unit_t& unit, std::int32_t range,
                       const std::shared_ptr<unsigned int>& token, bool quick);

/// The player moved from `old_cell` to `new_cell` (they may be the same).
void player_move_step(order_list_t& orders, unit::player_unit_t& player, std::int32_t new_cell, std::int32_t old_cell,
                      bool refresh_a, bool refresh_b);
void player_move_step_for_action(act::action_t& action, unit::player_unit_t& player, std::int32_t new_cell,
                                 std::int32_t old_cell);
void player_move_core(unit::player_unit_t& player, std::int32_t new_cell, std::int32_t old_cell,
                      const sight_info_t& info, const on_passive79_t& on_passive79, const on_player_reach_t& on_reach);

/// An npc moved.
void npc_move_step(unit::unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, bool with_player,
                   const logic::scope_flush_t& on_flush, const on_passive79_t& on_passive79,
                   const on_npc_reach_t& on_reach);
void npc_move_step_default(order_list_t& orders, unit::unit_t& unit, std::int32_t old_cell, bool with_player);

/// Asks passive 79 again when the unit holds it or its state is positive; true when the state changed.
bool passive_79_check(unit::unit_t& unit, logic::log_t& controller, const on_passive79_t& on_change);

/// A unit put on another cell for a test, and put back.
struct move_record_t {
    unit::unit_t* unit = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
void temporary_move(move_record_t& record, unit::unit_t& unit, const std::int32_t cell_xy[2]);
void restore_move(move_record_t& record);

/// Refreshes the player's aura, sight and the floor map's markers, and plays it at once.
void make_upd_marker(unit::player_unit_t& player);
void make_change_aura(order_list_t& orders, unit::unit_t& unit, bool on, bool quick);

} // namespace velmora::battle::turn
