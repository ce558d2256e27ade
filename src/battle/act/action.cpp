/*
 * Makes the order that presents one unit's use of a skill or item. An action copies the user and
 * the skill, lets the battle complete it through the battle_construction hook, and only then makes
 * its warp record. Executing it hands it to build_order, and user_move_time works from the areas
 * that it keeps.
 */
#include "battle/act/action.h"

#include "battle/act/context.h"
#include "battle/act/performance_builder.h"
#include "battle/act/records.h"
#include "core/driver/node.h"
#include "interface/interface.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace velmora::battle::act {
namespace {

constexpr std::int32_t no_cell = std::numeric_limits<std::int32_t>::min();

} // namespace

hook_t<void(action_t&)>& battle_construction() {
    // Created at first use, so that it can be connected to even while static objects elsewhere are
    // being built.
    static hook_t<void(action_t&)> hook;
    return hook;
}

action_t::action_t(const user_t& source, std::int32_t count_value, bool flag_value,
                   std::shared_ptr<const void> shared_object, std::uint8_t mark_value,
                   const info::skillinf_t& skill_record, std::int32_t extra_value)
    : skill(skill_record), extra(extra_value), mark(mark_value), user(source), count(count_value), flag(flag_value) {
    // Stands for "no player" until the hook fills in a real one.
    player_at_start = {0, {no_cell, no_cell, no_cell, no_cell}};
    user_area = user.area;
    shared = std::move(shared_object);
    battle_construction()(*this);
    // The record copies the player's id, so it must wait for the hook; without a shared object
    // warp stays null.
    if (shared) {
        warp = std::make_shared<Interface::warp_t>(
            Interface::warp_t{player_at_start.unit, static_cast<std::int32_t>(user.id), shared, 0, 0, true});
    }
}

action_t::~action_t() = default;

std::shared_ptr<action_t> make_act_action(const user_t& source, std::int32_t count, bool flag,
                                          std::shared_ptr<const void> shared_object, std::uint8_t mark,
                                          const info::skillinf_t& skill, std::int32_t extra) {
    return std::make_shared<action_t>(source, count, flag, std::move(shared_object), mark, skill, extra);
}

void action_t::execute(act_context_t& context) {
    std::ignore = build_order(*this, context);
}

double user_move_time(const action_t& performance) {
    constexpr double seconds_per_cell = 0.5;
    const double dx = static_cast<double>(performance.user.shown_area.left) - performance.user.area.left;
    const double dy = static_cast<double>(performance.user.shown_area.top) - performance.user.area.top;
    // The straight line between the two corners: 3 cells across and 4 down make 5, so the walk
    // takes 2.5 seconds.
    const double distance = std::sqrt(dx * dx + dy * dy);
    return distance > 0 ? distance * seconds_per_cell : 0;
}

} // namespace velmora::battle::act
