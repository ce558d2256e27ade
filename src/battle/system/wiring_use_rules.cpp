#include "battle/system/wiring_use_rules.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/ai/placement.h"
#include "battle/ai/use_time.h"
#include "battle/kinds/kind_services.h"
#include "battle/resolve/hooks.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/system/wiring_use_defeat.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <array>

namespace velmora::battle {
namespace {

/// The timing of a passive display asked before the effects play; it shows as the targets react.
constexpr std::int32_t early_timing = -4;

/// The moments of a performance at which a passive display shows: as the targets react, at the end of the motion, or
/// once everything has settled.
enum class shown_at_t { reaction, end, settled };

/// The marks of the unit's conditions drawn again in the use's performance, at one of its moments.
void show_passive_display(act::action_t& order, unit::unit_t& unit, shown_at_t at) {
    auto shown = std::make_unique<act::actor_condition_so>();
    shown->id = unit.id();
    shown->late = at != shown_at_t::reaction;
    shown->latest = at == shown_at_t::settled;
    turn::turn_hooks().condition_marks(unit, shown->conditions, shown->passives);
    order.suborders.push_back(std::move(shown));
}

} // namespace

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
    // The display of a unit's passives is its condition marks as they stand; a display asked before the effects
    // shows as the targets react, any other at the end of the motion.
    hooks.set_passive_orders = [](act::action_t& order, unit::unit_t& unit, std::int32_t, std::int32_t timing) {
        show_passive_display(order, unit, timing == early_timing ? shown_at_t::reaction : shown_at_t::end);
    };
    // A unit whose passives changed during the use shows them as they ended up, after everything the use did to it.
    hooks.passive_change_orders = [](act::action_t& order, unit::unit_t& unit) {
        show_passive_display(order, unit, shown_at_t::settled);
    };
}

} // namespace velmora::battle
