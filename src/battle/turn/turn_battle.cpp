/*
 * Finds a unit's battle through one shared hook table and supplies small helpers for side bytes,
 * number conversion, order targets and floor areas.
 */
#include "battle/turn/turn_battle.h"

#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::turn {

turn_hooks_t& turn_hooks() {
    static turn_hooks_t hooks;
    return hooks;
}

turn_battle_t* battle_of(const unit::unit_t& unit) {
    return turn_hooks().battle(unit.main());
}

std::uint32_t first_side(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}

std::uint32_t second_side(const unit::unit_t& unit) {
    // A type of 0x0201 gives 0x01 as first side and 0x02 here.
    return (unit.type >> 8) & 0xffu;
}

std::int32_t saturate_to_int(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamping comes before the cast, since casting an out-of-range double is undefined: -2.7
    // gives -2, 3e9 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

void target_pair_or_single(act::toppable_t& order, const unit::unit_t& unit, const unit_ptr& partner) {
    order.chained = false;
    order.kind = 0;
    // Each branch resets the field the other one fills, so a reused order keeps no old target.
    if (partner) {
        order.target = 0;
        order.targets = {unit.id(), partner->id()};
        order.gated = false;
    } else {
        order.target = unit.id();
        order.targets.clear();
        order.gated = true;
    }
}

} // namespace velmora::battle::turn

namespace velmora::battle::turn {

bool turn_battle_t::object_in_area(const math::rect_t& area) {
    for (const std::shared_ptr<unit::lower_t>& object : floor_objects()) {
        const math::point_t at = object->position();
        // Right and bottom edges are exclusive: left 2 and right 4 cover x 2 and 3.
        if (at.x >= area.left && at.x < area.right && at.y >= area.top && at.y < area.bottom) {
            return true;
        }
    }
    return false;
}

} // namespace velmora::battle::turn
