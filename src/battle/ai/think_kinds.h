#pragma once

#include "battle/ai/npc_floor.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/ai/think.h"

#include <cstdint>

namespace velmora::battle::unit {
class enemy_unit_t;
class valet_unit_t;
class bogey_unit_t;
} // namespace velmora::battle::unit

/// The think routines of the unit kinds, which `think_npc` chooses between.
namespace velmora::battle::ai {

/// How an npc notices others: a blind one only what overlaps it.
using sight_t = npc_sight_t;
/// Passive 29 blinds; otherwise the margin is btConfig 96 (2 when the cell is missing).
[[nodiscard]] sight_t sight_of(const unit::unit_t& unit);
/// Whether the thinker, standing in `room` (-1 none), notices the other unit: in a room the same room is enough
/// for a seeing thinker; otherwise the rectangles must meet once the thinker's is widened by the margin.
[[nodiscard]] bool notices(const npc_floor_t& floor, const unit::unit_t& thinker, const unit::unit_t& other,
                           std::int32_t room, const sight_t& sight);

/// Where a wandering enemy heads in its room {x0, y0, x1, y1}: into the quadrant next to its own, clockwise for a
/// positive wander count and counter-clockwise otherwise, moved by the two draws r1 and r2 (each -1 to 1).
[[nodiscard]] cell_t quadrant_target(const cell_rect_t& room, cell_t position, std::int32_t wander_count,
                                     std::int32_t r1, std::int32_t r2);

[[nodiscard]] std::int32_t think_enemy(npc_floor_t& floor, unit::enemy_unit_t& enemy, const think_args_t& args);
[[nodiscard]] std::int32_t think_valet(npc_floor_t& floor, unit::valet_unit_t& valet, const think_args_t& args);
[[nodiscard]] std::int32_t think_bogey(npc_floor_t& floor, unit::bogey_unit_t& bogey, const think_args_t& args);

} // namespace velmora::battle::ai
