/*
 * Starts one stage effect from the user towards a list of floor points, and can set the timing of
 * the blow from that effect. `make` reads the table entry and its flag bits. `measure` writes the
 * moments that parts such as `damage_t` read, so it has to run before they emit. `emit` turns the
 * target kind into points and pushes a single command, using aim points cached in the units.
 */
#include "battle/act/effect_part.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "battle/act/stage_geometry.h"
#include "battle/resolve/range_table.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"

#include <algorithm>
#include <vector>

namespace velmora::battle::act {
namespace {

constexpr std::uint32_t effect_area_bit = 1u << 18;
constexpr std::uint32_t on_user_bit = 1u << 24;
constexpr std::uint32_t hit_shape_bit = 1u << 1;
constexpr double reaction_tail = 0.5;

/// The unit's aim point, the centre of its area, kept in the unit for the rest of the emit.
Interface::cell_point_t aim_of(pre_unit_t& unit) {
    // The cache holds until `aim_valid` is cleared; a unit that is both a target and a hit is
    // worked out once.
    if (!unit.aim_valid) {
        const Interface::cell_point_t centre = area_centre(unit.area);
        unit.aim_x = centre.x;
        unit.aim_y = centre.y;
        unit.aim_valid = true;
    }
    return {unit.aim_x, unit.aim_y};
}

/// The cells of a range laid from the origin area in the user's direction, as floor points.
std::vector<Interface::cell_point_t> range_points(const action_t& performance, std::int32_t range,
                                                  const math::rect_t& origin) {
    const user_t& user = performance.user;
    const logic::range_query_t query{.id = range, .modifiers = user.range_modifiers};
    // The width of the origin area goes into the lookup, so the offsets can depend on the size of
    // the unit; they are then laid from the area's origin cell.
    const logic::rangeinf_t* entry = logic::range_offsets(query, origin.right - origin.left);
    const logic::cell_list_t offsets = logic::sorted_direction_offsets(entry, logic::range_list::all, user.direction);
    const floor_grid_size_t& grid = floor_grid_size();
    std::vector<Interface::cell_point_t> points;
    points.reserve(offsets.size());
    for (const logic::cell_t offset : offsets) {
        const math::point_t cell = origin.origin() + offset;
        // Cells off the floor are not placed; a floor not yet built places them all.
        if (grid.width != 0 && grid_cell_index(cell) < 0) {
            continue;
        }
        points.push_back(cell_point(cell));
    }
    return points;
}

} // namespace

// None of these four values has a named constant in `effect_t`; `emit` must test for them first,
// or they would be taken for range ids.
bool plays_at_hits(std::int32_t target_kind) {
    return target_kind == 0x220000f4 || target_kind == 0x220000f6 || target_kind == 0x220000f7 ||
           target_kind == 0x220000fd;
}

std::shared_ptr<part_t> effect_t::make(kdl_cursor_t& arguments, std::uint32_t flags) {
    auto part = std::make_shared<effect_t>();
    part->effect = int_argument(arguments, part->effect);
    part->target_kind = int_argument(arguments, part->target_kind);
    part->measured = bool_argument(arguments, part->measured);
    part->at_effect_area = (flags & effect_area_bit) != 0;
    part->on_user = (flags & on_user_bit) != 0;
    return part;
}

// An unmeasured effect leaves the timing as it was.
void effect_t::measure(Interface::interface_t& facade, action_t& performance, double seconds, timing_t& timing) {
    if (!measured) {
        return;
    }
    const math::rect_t& origin = performance.user.area;
    const Interface::cell_point_t target =
        area_centre(at_effect_area ? performance.show.effect_area : performance.user.area);
    const Interface::effect_times_t times = facade.stage_effect_times(effect, origin, target);
    timing.at_contact = seconds + times.first;
    // The reaction's end keeps its own rule: not offset by the entry, and the negated moment after the start.
    const double z = seconds + (times.second < 0 ? 1 : 0);
    // With entry 0, a second moment of 0.8 gives 0.8 + 0.5 = 1.3, and one of -0.8 gives 0.8.
    timing.at_impact = z == 0 ? times.second + reaction_tail : -times.second;
    // The end can only move later here, and the settle moment is pulled along so that it does not
    // come before the end.
    timing.at_end = std::max(timing.at_end, seconds + times.third);
    timing.at_settle = std::max(timing.at_settle, timing.at_end);
}

void effect_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                    double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    const performance_t& show = performance.show;
    // An override state other than 1 suppresses the effect; no override, or 1, lets it play.
    if (show.override_state && *show.override_state != 1) {
        return;
    }
    // Aims cached by an earlier emit are dropped before the first `aim_of`, since the areas may
    // have changed since then.
    for (subject_t& target : performance.subjects) {
        target.aim_valid = false;
    }
    std::vector<Interface::cell_point_t> hit_points;
    hit_points.reserve(show.hits.size());
    for (subject_t* hit : show.hits) {
        hit_points.push_back(aim_of(*hit));
    }
    const user_t& user = performance.user;
    const math::rect_t& origin = at_effect_area ? show.effect_area : user.area;
    const Interface::effect_source_t source{user.area, user.data_id, user.shape};
    std::vector<Interface::cell_point_t> targets;
    if (plays_at_hits(target_kind)) {
        // These kinds never go with the user's puppet.
        points[1]->push(
            facade.action_effect(effect, source, user.direction, hit_points, hit_points, show.effect_options, 0));
        return;
    }
    // A kind of 0 means the same as `origin_centre` and is not looked up as a range.
    if (target_kind == 0 || target_kind == origin_centre) {
        targets.push_back(area_centre(origin));
    } else if (target_kind == every_target) {
        // Takes all subjects, whether or not they are in the hit list.
        for (subject_t& target : performance.subjects) {
            targets.push_back(aim_of(target));
        }
    } else if (target_kind == shaped_hits_a || target_kind == shaped_hits_b) {
        for (subject_t* hit : show.hits) {
            if ((hit->shape & hit_shape_bit) != 0) {
                targets.push_back(aim_of(*hit));
            }
        }
    } else {
        // The list can end up empty when every cell of the range lies off the floor; the command
        // is pushed all the same.
        targets = range_points(performance, target_kind, origin);
    }
    // The hit points go along as a second list whatever the target kind; a unit id of 0 means that
    // the effect is tied to no puppet.
    points[1]->push(facade.action_effect(effect, source, user.direction, targets, hit_points, show.effect_options,
                                         on_user ? user.id : 0));
}

} // namespace velmora::battle::act
