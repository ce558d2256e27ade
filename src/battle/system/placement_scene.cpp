#include "battle/system/placement.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "stratum/stratum.h"

namespace velmora::battle {

namespace {

placement_floor_t placement_floor(const stratum::stratum_t& floor, const system_t& system) {
    placement_floor_t out;
    out.width = floor.width();
    out.height = floor.height();
    const auto cells = static_cast<std::size_t>(floor.cell_count());
    out.on_floor.resize(cells);
    out.wall.resize(cells);
    out.room.resize(cells);
    for (std::size_t n = 0; n < cells; ++n) {
        const stratum::floor_cell_t& cell = floor.cell(static_cast<stratum::grid_no>(n));
        out.on_floor[n] = cell.ground != 0;
        out.wall[n] = cell.is_wall();
        out.room[n] = std::max(cell.room, 0);
    }
    for (std::int32_t room = 0; room < floor.room_count(); ++room) {
        out.rooms.push_back(floor.room_bounds(room));
        const auto& exits = floor.room_exits(room);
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
    return battle::locate_candidates(placement_floor(*floor_, *this),
                                     {margin, exclude_player_room, corridors_only, rooms_only, excluded}, locate_rng);
}

} // namespace velmora::battle
