#pragma once

#include "data/random/xorshift.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

/// Where something new comes onto the floor: the candidate cells, with their exclusions and a random order.
namespace velmora::battle {

/// What the candidates are chosen from, for a floor of `width` by `height` cells.
struct placement_floor_t {
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// Per cell number: belongs to the floor, is a wall, and its room (1-based, 0 outside every room).
    std::vector<bool> on_floor;
    std::vector<bool> wall;
    std::vector<std::int32_t> room;
    /// The room rectangles, right and bottom outside.
    std::vector<math::rect_t> rooms;
    /// Per room, the cells (x + width * y) around which nothing is placed.
    std::vector<std::vector<std::int32_t>> room_cells;
    /// The cells covered by units.
    std::vector<math::rect_t> occupied;
    /// The player's area, when there is a player.
    std::optional<math::rect_t> player;
};

struct candidate_request_t {
    std::int32_t margin = 0;
    bool exclude_player_room = false;
    bool corridors_only = false;
    bool rooms_only = false;
    const math::rect_t* excluded = nullptr;
};

/// Fewer candidates than this leave nothing to choose from.
inline constexpr std::size_t least_candidates = 10;

/// The candidate cells: free cells last, each part in random order; a caller walks the list from the back. Empty when
/// fewer than ten remain. Advances the stored engine exactly one step, and shuffles with a copy of it.
[[nodiscard]] std::vector<std::int32_t>
locate_candidates(const placement_floor_t& floor, const candidate_request_t& request, Xorshift::xorshift_t<64>& engine);

/// A uniform index in [0, bound], by rejection from the low 32 bits of each step.
[[nodiscard]] std::uint32_t uniform_index(Xorshift::xorshift_t<64>& engine, std::uint32_t bound);

} // namespace velmora::battle
