/*
 * Chooses a cell and a facing for something that enters the floor. The live floor and its units
 * are first copied into a plain placement_floor_t, from which the candidate list is made;
 * locate_cell then walks that list from the back, where the free cells stand, and takes the first
 * that passes the placement test. locate_unit joins both steps for things that come into rooms.
 * The draws come from engines stored in the system, so the order of the steps decides which
 * numbers each one gets.
 */
#include "battle/ai/battle_floor.h"
#include "battle/ai/unit_steps.h"
#include "battle/system/placement.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/random/draws.h"
#include "data/tables/unit.h"
#include "stratum/stratum.h"

#include <limits>
#include <map>

namespace velmora::battle {

namespace {

// Marks a coordinate still to be chosen; one such coordinate is enough for the whole position to
// be chosen anew.
constexpr std::int32_t unplaced = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t least_balanced_rooms = 3;
constexpr std::int32_t south_east = 3;
constexpr std::int32_t south_west = 5;
constexpr std::uint32_t directions = 8;

bool direction_set(std::int32_t direction) {
    return direction >= 0 && direction < static_cast<std::int32_t>(directions);
}

placement_floor_t placement_floor(const stratum::stratum_t& floor, const system_t& system) {
    placement_floor_t out;
    out.width = floor.width();
    out.height = floor.height();
    const auto cells = static_cast<std::size_t>(floor.cell_count());
    // The candidate search indexes these three lists by x + width * y, so the cell count has to
    // cover width times height.
    out.on_floor.resize(cells);
    out.wall.resize(cells);
    out.room.resize(cells);
    for (std::size_t n = 0; n < cells; ++n) {
        const stratum::floor_cell_t& cell = floor.cell(static_cast<stratum::grid_no>(n));
        out.on_floor[n] = cell.ground != 0;
        out.wall[n] = cell.is_wall();
        // Negative room numbers become 0, the value for a cell outside every room.
        out.room[n] = std::max(cell.room, 0);
    }
    for (std::int32_t room = 0; room < floor.room_count(); ++room) {
        out.rooms.push_back(floor.room_bounds(room));
        const auto& exits = floor.room_exits(room);
        // A room's exits become the cells around which nothing is placed.
        out.room_cells.emplace_back(exits.begin(), exits.end());
    }
    for (const auto& [id, object] : system.units()) {
        if (object) {
            out.occupied.push_back(object->area());
        }
    }
    if (const auto player = system.player()) {
        out.player = player->area();
    }
    return out;
}

} // namespace

std::vector<std::int32_t> system_t::locate_candidates(std::int32_t margin, bool exclude_player_room,
                                                      bool corridors_only, bool rooms_only,
                                                      const math::rect_t* excluded) {
    if (!floor_) {
        return {};
    }
    // The stored engine goes in by reference: a call that gets as far as shuffling moves it on, so
    // the next call starts from another state.
    return battle::locate_candidates(placement_floor(*floor_, *this),
                                     {margin, exclude_player_room, corridors_only, rooms_only, excluded}, locate_rng);
}

bool system_t::locate_cell(const info::unitinf_t& info, math::point_t& position, std::int32_t& direction,
                           const std::vector<std::int32_t>& candidates, double p) {
    // The direction is settled first, so a caller gets one even with a fixed position or when no
    // cell is found.
    if (!direction_set(direction)) {
        direction = static_cast<std::int32_t>(random_below(locate_rng, directions));
    }
    if (position.x != unplaced && position.y != unplaced) {
        return true;
    }
    if (!floor_) {
        return false;
    }
    const stratum::stratum_t& floor = *floor_;
    ai::battle_npc_floor_t npc_floor(*this);
    const auto passes = [&](std::int32_t cell) {
        const math::point_t at{cell % floor.width(), cell / floor.width()};
        // The candidate list knows nothing of the thing's size, so it is tested here, with 1 as
        // the least.
        return ai::can_place_at(npc_floor, at, info.id, std::max(info.size, 1));
    };
    const auto take = [&](std::int32_t cell) {
        position = {cell % floor.width(), cell / floor.width()};
        return true;
    };

    // The room count is tested first, so a floor with fewer than three rooms takes no draw from
    // reloc_rng. Otherwise the draw is made whatever the kind.
    if (floor.room_count() >= least_balanced_rooms && random_bool_p(reloc_rng, p)) {
        // Every room counts, so that an empty room has the smallest count.
        std::map<std::int32_t, std::int32_t> counts;
        for (std::int32_t room = 0; room < floor.room_count(); ++room) {
            counts[room] = 0;
        }
        const auto count_at = [&](math::point_t cell) {
            // A position outside every room counts nowhere.
            if (const std::int32_t room = floor.floor_cell_index(cell); room >= 0) {
                ++counts[room];
            }
        };
        // Units are balanced against units, and floor objects against floor objects. Any other
        // kind empties the table, which turns the balancing off. The range test below relies on
        // the order of the kinds in their enum.
        if (info.kind == info::unit_kind_t::unit) {
            for (const auto& [id, object] : units()) {
                if (object) {
                    // A unit counts once, in the room of its top-left cell, however many cells it
                    // covers.
                    count_at({object->area().left, object->area().top});
                }
            }
        } else if (info.kind >= info::unit_kind_t::stop && info.kind <= info::unit_kind_t::overlay) {
            for (const floor_object_entry_t& entry : floor_objects()) {
                if (entry.object) {
                    count_at(entry.object->position());
                }
            }
        } else {
            counts.clear();
        }
        if (!counts.empty()) {
            std::int32_t least = std::numeric_limits<std::int32_t>::max();
            for (const auto& [room, count] : counts) {
                least = std::min(least, count);
            }
            for (auto cell = candidates.rbegin(); cell != candidates.rend(); ++cell) {
                const std::int32_t room = floor.room_of(*cell);
                // With counts of 2, 0 and 1 the least is 0, so only cells of the second room
                // qualify. Between rooms that tie, the order of the candidates decides.
                if (room >= 0 && counts[room] <= least && passes(*cell)) {
                    return take(*cell);
                }
            }
        }
    }
    // Also reached when the balanced walk found no cell that passes; the room then no longer
    // matters.
    for (auto cell = candidates.rbegin(); cell != candidates.rend(); ++cell) {
        if (passes(*cell)) {
            return take(*cell);
        }
    }
    // The position is unchanged here, though the direction may have been set.
    return false;
}

bool system_t::locate_unit(const info::unitinf_t& info, math::point_t& position, std::int32_t& direction,
                           std::int32_t margin, bool exclude_player_room, double p) {
    if (!direction_set(direction)) {
        if (info.has(info::unit_flag_t::faces_the_camera)) {
            // The low bit of one draw picks the facing: even gives 3, odd gives 5.
            direction = (locate_rng.next() & 1u) == 0 ? south_east : south_west;
        } else {
            direction = static_cast<std::int32_t>(random_below(locate_rng, directions));
        }
    }
    if (position.x != unplaced && position.y != unplaced) {
        return true;
    }
    // Made after the direction, as both draw from locate_rng and swapping them would change the
    // outcome for the same seed. The direction is set by now, so locate_cell draws no other.
    const std::vector<std::int32_t> candidates = locate_candidates(margin, exclude_player_room, false, true, nullptr);
    return locate_cell(info, position, direction, candidates, p);
}

} // namespace velmora::battle
