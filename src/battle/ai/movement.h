#pragma once

#include "battle/ai/unit_steps.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <span>

/// The ways an npc that uses no skill moves: away from points, toward a rectangle with an eye on who could strike
/// it, along a passage, around its room, and away from the player. Each moves the unit by at most one cell and
/// breaks ties at random with the npc's movement engine.
namespace velmora::battle::ai {

/// True when a step was made; false for no points.
bool step_away_from_points(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                           std::span<const math::vec2_t> points);
/// Away from the unit to avoid and the floor run's tracked units.
bool move_by_points(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                    const unit::unit_t* avoid);

/// How `approach_target_rect` ranks and reports.
struct approach_t {
    bool no_stay = false;
    /// Only straight ways toward the target; never the target itself as a last resort.
    bool direct = false;
    /// Rank the steps by how many units could strike the cell stepped to.
    bool exposure = false;
    /// -1 none.
    std::int32_t target_room = -1;
    /// Set when a unit the npc would strike blocks a straight way.
    bool* blocked = nullptr;
    /// Notes the units that block each direction tried.
    blocked_record_t* blockers = nullptr;
};
/// -1 staying is best, 1 a step made, 0 nothing possible.
std::int32_t approach_target_rect(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                                  const approach_t& how, const cell_rect_t& target);
std::int32_t approach_player(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                             const approach_t& how);

/// Along the unit's recent cells, the least recent first: 0 without recent cells, 1 a step, -1 none possible.
std::int32_t passage_walk(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode);
/// Toward a listed cell of the room, the unvisited first; true also when staying was best.
bool room_route_move(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                     std::int32_t room);
/// Toward the nearest listed cell of the room that is nearer to the unit than to the player.
bool keep_away_move(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                    std::int32_t room, const unit::unit_t& player);

} // namespace velmora::battle::ai
