#include "battle/system/wiring_use_rules.h"

#include "battle/act/action.h"
#include "battle/ai/placement.h"
#include "battle/ai/use_time.h"
#include "battle/kinds/kind_services.h"
#include "battle/resolve/hooks.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/system/wiring_use_defeat.h"
#include "battle/turn/free_cells.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <array>

namespace velmora::battle {

bool find_free_cell_for_unit(const info::unitinf_t& record, math::point_t origin, std::int32_t direction,
                             math::point_t& found) {
    const logic::placement_query_t query{.mode = 1, .size = std::max<std::int32_t>(record.size, 1), .data = &record};
    const logic::cell_result_t cell =
        logic::find_free_cell_near({origin.x, origin.y}, direction, query, 0, nullptr,
                                   [&record](const logic::placement_query_t&, logic::cell_t at) {
                                       const auto& can_place = kinds::kind_services().can_place_race;
                                       return can_place && can_place(record, at.x, at.y);
                                   });
    if (!cell.found) {
        return false;
    }
    found = {cell.x, cell.y};
    return true;
}

void connect_use_services() {
    connect_use_defeats();
    logic::use_hooks_t& hooks = logic::use_hooks();
    // The floor's mode is the kind byte of its state word; 3 crowds every support roll.
    hooks.mode_value = [](const main_t& run) { return run.system().floor_context.kind(); };
    hooks.find_free_cell_near = [](main_t&, const info::unitinf_t& record, math::point_t origin, std::int32_t direction,
                                   math::point_t& found) {
        return find_free_cell_for_unit(record, origin, direction, found);
    };
    hooks.may_use_skill = [](unit::unit_t& unit, const info::skillinf_t& skill, std::int32_t) {
        return ai::unit_can_use(unit, skill);
    };
    // A thrown item flies to the cell of the use's focus that suits the skill's aim best.
    hooks.aim_point = [](act::action_t& order, math::point_t start_cell, math::vec2_t start, unit::unit_t&) {
        const math::rect_t& focus = order.use.focus;
        const std::array<float, 2> centre{(static_cast<float>(focus.left) + static_cast<float>(focus.right)) / 2.0f,
                                          (static_cast<float>(focus.top) + static_cast<float>(focus.bottom)) / 2.0f};
        const std::array<float, 2> aim = ai::aim_point(focus, start_cell, {start.x, start.y},
                                                       order.skill.has(info::skill_flag_t::spares_companions), centre);
        return math::vec2_t{aim[0], aim[1]};
    };
}

} // namespace velmora::battle
