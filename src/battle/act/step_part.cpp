/*
 * Schedules out-and-back steps for the user and chosen targets of a performance. The entry's
 * arguments and flag bits become fields in make, measure only marks the timing record, and emit
 * turns the fields into one step per selected unit, pushed on the first push point. Since emit
 * reads the contact, impact, react and settle moments, these must be filled in before it runs. One
 * hold is worked out for all units, so steps of equal out time turn back together.
 */
#include "battle/act/step_part.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "battle/act/stage_geometry.h"
#include "interface/motion_params.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::battle::act {
namespace {

constexpr std::uint32_t bit16 = 1u << 16;
constexpr std::uint32_t bit21 = 1u << 21;
constexpr std::uint32_t bit22 = 1u << 22;
constexpr std::uint32_t bit23 = 1u << 23;
constexpr std::uint32_t bit26 = 1u << 26;
constexpr std::uint32_t bit27 = 1u << 27;
constexpr double user_track_tail = 0.1;
constexpr float big_unit_reach_base = 1.5f;

// True only when all the given bits are set, so a combined mask such as bit 26 with bit 22 needs
// both.
bool has(std::uint32_t flags, std::uint32_t bits) {
    return (flags & bits) == bits;
}

} // namespace

// The order of the tests decides: a target with a supporter still counts as multi when it is not
// alone and its hit grade is 2 or more.
target_class_t target_class_of(const subject_t& target) {
    if (!target.alone && target.hit_grade >= 2) {
        return target_class_t::multi;
    }
    return target.supporter != 0 ? target_class_t::supported : target_class_t::plain;
}

std::shared_ptr<part_t> step_t::make(kdl_cursor_t& arguments, std::uint32_t flags) {
    auto part = std::make_shared<step_t>();
    // The reads share one cursor, so their order is the entry's argument order; moving one would
    // shift values between fields.
    part->out_height = float_argument(arguments, part->out_height);
    part->back_height = float_argument(arguments, part->back_height);
    part->out_time = double_argument(arguments, part->out_time);
    part->back_time = double_argument(arguments, part->back_time);
    part->return_delay = double_argument(arguments, part->return_delay);
    part->base = int_argument(arguments, part->base);
    part->reach = float_argument(arguments, part->reach);
    // The user steps unless bit 22 stands without bit 21. Bit 16 or 26 alone therefore selects no
    // targets and leaves the user stepping.
    part->step_user = has(flags, bit21) || !has(flags, bit22);
    part->step_targets = has(flags, bit22);
    part->step_supported = has(flags, bit26 | bit22);
    part->step_multi = has(flags, bit16 | bit22);
    part->aim = has(flags, bit23);
    part->keep_reach = has(flags, bit27);
    return part;
}

void step_t::measure(Interface::interface_t& /*facade*/, action_t& /*performance*/, double /*seconds*/,
                     timing_t& timing) {
    timing.from_zero = true;
}

void step_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                  double seconds, timing_t& timing, std::int32_t /*motion*/, bool skip) {
    if (skip) {
        return;
    }
    double moment = timing.at_settle;
    switch (base) {
    case 1: moment = timing.react_gap + timing.at_contact; break;
    case 2: moment = timing.at_react; break;
    case 3: moment = timing.at_impact; break;
    default: break;
    }
    // The return never starts later than the settle moment, and a moment already past gives a hold
    // of 0. With base 2, react at 1.0, delay 0.25, settle at 1.1 and a start at 0.4, the end is
    // 1.1 and the hold 0.7.
    const double end = std::min(moment + return_delay, timing.at_settle);
    const double hold = std::max(0.0, end - seconds);
    const user_t& user = performance.user;
    // Odd directions are the diagonals. Targets face four eighths round from the user, which keeps
    // the parity, so this one test serves them too.
    const bool diagonal = is_direction(user.direction) && user.direction % 2 == 1;

    const auto step_unit = [&](const pre_unit_t& unit, std::int32_t direction,
                               std::optional<Interface::cell_point_t> aim_point,
                               std::shared_ptr<Interface::warp_t> warp) {
        // A NaN back height stays NaN after scaling, so the step's own fallback still applies.
        const double factor = size_factor(unit);
        Interface::step_params_t params{.origin_cell = unit.shown_area.origin(),
                                        .direction = direction,
                                        .distance = 0,
                                        .go_height = static_cast<float>(out_height * factor),
                                        .back_height = static_cast<float>(back_height * factor),
                                        .go_seconds = out_time,
                                        .back_seconds = back_time,
                                        .hold = hold,
                                        .warp = std::move(warp)};
        if (aim_point) {
            const Interface::cell_point_t from = area_centre(unit.shown_area);
            // Here reach is a fraction of the way: from x 2 towards 6 with reach 0.45 gives 3.8.
            // The distance stays 0.
            params.target = Interface::cell_point_t{from.x + reach * (aim_point->x - from.x),
                                                    from.y + reach * (aim_point->y - from.y)};
        } else {
            float distance = reach;
            const std::int32_t size = unit_size(unit);
            if (size >= 2 && !keep_reach) {
                // Units of size 2 and up step further, keeping the sign of reach: size 3 with
                // reach 0.45 gives 3 + 0.45 - 1.5 = 1.95, and about 2.46 on a diagonal.
                distance = std::copysign(static_cast<float>(size) + std::abs(reach) - big_unit_reach_base, reach);
                if (diagonal) {
                    distance = std::copysign(std::abs(distance) * static_cast<float>(std::cbrt(2.0)), distance);
                }
            }
            params.distance = distance;
        }
        return points[0]->push(facade.step(unit.id, params));
    };

    if (step_user) {
        // The wait is chained behind the user's step, and only this step gets the performance's
        // warp.
        step_unit(user, user.direction, std::nullopt, performance.warp)->push(facade.wait_time(user_track_tail));
    }
    if (!step_targets && !step_supported && !step_multi) {
        return;
    }
    std::optional<Interface::cell_point_t> aim_point;
    if (aim) {
        aim_point = area_centre(user.shown_area);
    }
    const std::int32_t away = is_direction(user.direction) ? (user.direction + 4) % 8 : no_direction;
    for (const subject_t& target : performance.subjects) {
        // Plain targets keep this value; the other two classes are replaced by their own flags, so
        // bit 22 alone leaves supported and multi targets standing.
        bool selected = step_targets;
        switch (target_class_of(target)) {
        case target_class_t::multi: selected = step_multi; break;
        case target_class_t::supported: selected = step_supported; break;
        case target_class_t::plain: break;
        }
        if (!selected) {
            continue;
        }
        // Copied for each target, so the shift below does not add up over the loop. A size 3
        // target and a size 1 user move the aim by -1 on both axes.
        std::optional<Interface::cell_point_t> target_aim = aim_point;
        if (target_aim && unit_size(target) > unit_size(user)) {
            const auto shift = static_cast<float>(unit_size(target) - unit_size(user)) * 0.5f;
            target_aim->x -= shift;
            target_aim->y -= shift;
        }
        step_unit(target, away, target_aim, nullptr);
    }
}

} // namespace velmora::battle::act
