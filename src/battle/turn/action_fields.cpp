/*
 * Copies battle state into an action as it is made, through a construction hook that
 * connect_action_presentation installs. The hook finds the battle from the action's user and hands
 * its system, player and registry to one filling routine, which also serves an action outside a
 * battle by accepting nulls.
 */
#include "battle/turn/action_fields.h"

#include "battle/resolve/hooks.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/display_serial.h"
#include "battle/turn/item_marks.h"
#include "battle/unit/kinds.h"
#include "data/tables/skill.h"

#include <limits>

namespace velmora::battle {

act::player_at_t act::player_snapshot(const system_t& system) {
    const std::shared_ptr<unit::player_unit_t> player = system.player();
    return turn::player_place(player.get());
}

namespace turn {
namespace {

// The smallest integer, so the corners of a missing player match no real cell, nor the -1 used
// elsewhere for a place off the grid.
constexpr std::int32_t no_cell = std::numeric_limits<std::int32_t>::min();
/// A player holding it keeps the stage still through the framed uses of a unit of its side.
constexpr std::int32_t still_stage_passive = 29;
/// Bits 0 and 9 of the user's side-bytes word: the player's mark and the key-unit mark of the second side byte.
constexpr std::uint32_t framed_sides = 0x0201u;

} // namespace

act::player_at_t player_place(const unit::player_unit_t* player) {
    if (player == nullptr) {
        return {0, {no_cell, no_cell, no_cell, no_cell}};
    }
    return {player->id(), player->area()};
}

void fill_action_fields(act::action_t& action, system_t* system, const unit::player_unit_t* player,
                        unit_registry_t* registry) {
    action.system = system;
    action.serial = display_serial();
    action.player_at_start = player_place(player);
    const info::skillinf_t& skill = action.skill;
    // Either bit is enough: a shape of 0x0200 passes as 0x0001 does, while 0x0100 does not.
    const bool framed_user = (action.user.shape & framed_sides) != 0 || skill.has(info::skill_flag_t::always_framed);
    const bool framing = skill.has(info::skill_flag_t::frames_action) || skill.has(info::skill_flag_t::frames_reaction);
    // The flag is only ever cleared here; in every other case the action keeps the value it came
    // with.
    if (framed_user && framing && player != nullptr && player->has_passive(still_stage_passive)) {
        action.stage_flag = false;
    }
    if (skill.has(info::skill_flag_t::involves_all_units) && registry != nullptr) {
        collect_live_unit_ids(*registry, action.unit_ids);
    }
}

void connect_action_presentation() {
    act::battle_construction() = [](act::action_t& action) {
        if (action.user.battle == nullptr) {
            fill_action_fields(action, nullptr, nullptr, nullptr);
            return;
        }
        system_t& system = action.user.battle->system();
        // Held for the whole call, since the filling routine takes only a raw pointer.
        const std::shared_ptr<unit::player_unit_t> player = system.player();
        fill_action_fields(action, &system, player.get(), &system.registry);
    };
    logic::use_hooks().footer_refresh = emplace_footer_forward;
}

} // namespace turn
} // namespace velmora::battle
