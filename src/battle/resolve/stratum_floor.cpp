/*
 * Answers the battle rules' cell questions straight from the built floor and keeps no copy of it.
 */
#include "battle/resolve/stratum_floor.h"

#include "stratum/stratum.h"

namespace velmora::battle::logic {

std::int32_t stratum_floor_t::width() const {
    return floor_.width();
}

std::int32_t stratum_floor_t::height() const {
    return floor_.height();
}

floor_cell_view_t stratum_floor_t::at(grid_no_t number) const {
    // Tested before the floor is read, so numbers past either end give the outside cell.
    if (number < 0 || number >= cell_count()) {
        return outside_floor_cell;
    }
    const stratum::floor_cell_t& cell = floor_.cell(number);
    return {.kind = cell.kind, .room = cell.room, .open = cell.ground};
}

} // namespace velmora::battle::logic
