/*
 * Turns each suborder into at most one interface command, placed at a moment of the action's
 * timing. The execute methods share one path: take a time from the timing, ask moment_of for a
 * push point in the performance, and push the command there only when a point comes back. Singly
 * and table effects sit at contact or settle with an offset, the HUD switches sit at contact, and
 * the time-stop command sits at the end time.
 */
#include "battle/act/screen_suborders.h"

#include "battle/act/action.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/stage_geometry.h"
#include "core/driver/node.h"
#include "interface/interface.h"

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::battle::act {
namespace {

// Two values count as unset here: the lowest int and its successor.
bool undefined(std::int32_t value) {
    return value == no_coordinate || value == no_coordinate + 1;
}

// The high edge lies outside the span, hence the minus one: 3 to 6 covers cells 3, 4 and 5 and
// gives 4. Summing as double keeps large coordinates from overflowing an int.
float middle(std::int32_t low, std::int32_t high) {
    if (undefined(low) || undefined(high)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>((static_cast<double>(low) + static_cast<double>(high) - 1) / 2);
}

/// Half to even, and NaN to the lowest int.
std::int32_t nearest_cell(float value) {
    if (std::isnan(value)) {
        return no_coordinate;
    }
    return static_cast<std::int32_t>(std::nearbyint(value));
}

} // namespace

void singly_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    const double mark = (late ? timing.at_settle : timing.at_contact) + offset;
    if (const push_point_t point = moment_of(performance, mark)) {
        point->push(facade.rs_volume(singly, {origin}, id, &area));
    }
}

void effect_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    const double mark = (late ? timing.at_settle : timing.at_contact) + offset;
    const push_point_t point = moment_of(performance, mark);
    if (!point) {
        return;
    }
    const Interface::cell_point_t aim{middle(area.left, area.right), middle(area.top, area.bottom)};
    const std::vector<Interface::cell_point_t> aims{aim};
    // An area from 2 to 4 has its middle at 2.5, which goes to cell 2 here, while the aim keeps
    // the 2.5.
    const std::vector<Interface::cell_t> cells{{nearest_cell(aim.x), nearest_cell(aim.y)}};
    point->push(facade.stage_effect(effect, {area, user_race, user_type}, value, aims, aims, cells));
}

void show_alert_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_contact)) {
        point->push(facade.show_alert(on));
    }
}

void show_anacoustic_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_contact)) {
        point->push(facade.show_anacoustic(on));
    }
}

void show_loss_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_contact)) {
        point->push(facade.show_loss(on, false));
    }
}

void show_dark_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_contact)) {
        point->push(facade.show_dark(level, mode));
    }
}

void the_world_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    const push_point_t point = moment_of(performance, timing.at_end);
    if (!point) {
        return;
    }
    // The callback captures only the weak pointer, so it does not read this suborder when it runs.
    // An empty token leaves the holder's present one in place.
    point->push(facade.the_world([holder = target](std::shared_ptr<const void>&& token) {
        if (!token) {
            return;
        }
        if (const std::shared_ptr<world_holder_t> kept = holder.lock()) {
            kept->world = std::move(token);
        }
    }));
}

} // namespace velmora::battle::act
