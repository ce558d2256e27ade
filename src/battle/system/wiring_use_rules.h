#pragma once

#include "platform/math/geometry.h"

#include <cstdint>

namespace velmora::battle {
class main_t;
}
namespace velmora::info {
struct unitinf_t;
}

/// What skill resolution asks of the floor run and the placement and use-time rules.
namespace velmora::battle {

/// The first cell of the search spiral around the origin where a unit of the record can stand.
bool find_free_cell_for_unit(const info::unitinf_t& record, math::point_t origin, std::int32_t direction,
                             math::point_t& found);

/// Connects every service of skill resolution that the battle owns: defeats, the floor's mode, the placement of made
/// units, whether a unit may use a skill now and the display of a unit's passives in a use's performance.
void connect_use_services();

} // namespace velmora::battle
