#pragma once

#include "battle/kinds/kind_floor.h"
#include "battle/turn/turn_battle.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace velmora::battle::logic {
class battle_scene_t;
}

/// The battle scene's answers to the rule code: the views that the turn builders, the effect kinds and the npcs read,
/// each over the scene's own members. What the scene keeps only for these readers lives in `scene_views_t`.
namespace velmora::battle {

class system_t;

/// What the turn builders keep in the scene between turns, beside the scene's own members.
struct scene_views_t {
    /// The turn code's copy of the floor-wide state; `sync_floor_state` keeps it and the scene's in step.
    turn::floor_state_t floor;
    /// The scene's state as the copy last took it, to tell what the turn code changed since.
    turn::floor_state_t pulled;
    std::int32_t tp_counter = 0;
    std::uint32_t effect_serial = 0;
    std::vector<gameid::UNIT_ID> stepped_on;
    std::int32_t stored_marker_word = 0;
    /// The floor objects as the turn code last saw them.
    std::vector<std::shared_ptr<unit::lower_t>> objects;
    /// The chase that a companion follows, until a unit of the enemies' key side moves.
    std::shared_ptr<void> chase_record;
    /// The traps that wait for their ignition before they act.
    std::set<gameid::UNIT_ID> dormant_traps;
    std::shared_ptr<turn::turn_battle_t> turn_view;
    std::shared_ptr<logic::kind_floor_t> kind_view;
};

/// The scene's record for its views, made on first use.
[[nodiscard]] scene_views_t& scene_views(system_t& system);

/// Brings the turn code's floor state and the scene's global state into step: what the turn code changed since the last
/// call goes to the scene, then everything the scene holds comes back.
void sync_floor_state(system_t& system);

/// What the views answer through rules that other parts of the battle own. Each one that is empty answers nothing.
struct scene_view_hooks_t {
    hook_t<std::int32_t(system_t&)> current_deviltry_max;
    hook_t<turn::turn_battle_t::sight_info_t(system_t&, unit::player_unit_t&)> sight_info;
    hook_t<void(system_t&, math::point_t cell, std::int32_t room, bool inside_room)> mark_seen;
    hook_t<std::int32_t(system_t&, unit::player_unit_t&)> player_marker_word;
    hook_t<bool(system_t&, unit::unit_t& enemy, unit::unit_t& other, std::int32_t room)> in_sight_reach;
    hook_t<turn::turn_battle_t::pick_up_t(system_t&, unit::unit_t&)> pick_up_under_unit;
    hook_t<void(system_t&, std::int32_t count, const std::shared_ptr<int>& token)> place_traps;
    /// The area cells of a gathering and a skill's reach, as the resolution's areas give them.
    hook_t<std::vector<logic::cell_t>(system_t&, const info::skillinf_t&, const unit::unit_t&)> area_cells;
    hook_t<bool(system_t&, const unit::unit_t&, const unit::unit_t&, const info::skillinf_t&)> skill_reaches;
    /// A trap of the record at a cell, and an item; null when it could not be made.
    hook_t<std::shared_ptr<unit::ltrap_t>(system_t&, const info::unitinf_t&, logic::cell_t, bool ignite,
                                          const std::shared_ptr<int>&, bool last)>
        place_trap;
    hook_t<std::shared_ptr<unit::litem_t>(system_t&, const data::item_record_t&, logic::cell_t, std::int32_t mode,
                                          const std::shared_ptr<int>&)>
        place_item;
    /// A trap waits for its ignition; a trap hides again.
    hook_t<bool(system_t&, const unit::ltrap_t&)> is_dormant;
    hook_t<bool(system_t&, unit::ltrap_t&)> hide_trap;
    /// The floor's rules for the player's side.
    hook_t<std::uint32_t(system_t&)> floor_rule_flags;
};

[[nodiscard]] scene_view_hooks_t& scene_view_hooks();

/// The views of a scene, made with its record on first use.
[[nodiscard]] turn::turn_battle_t& turn_view(system_t& system);
[[nodiscard]] logic::kind_floor_t& kind_view(system_t& system);
/// The units and floor of the scene as the area rules read them, taken now; null without a floor.
[[nodiscard]] std::shared_ptr<logic::battle_scene_t> unit_scene_of(system_t& system);

/// Connects the rule code's views of a battle to its scene. Once at start-up.
void connect_scene_views();

} // namespace velmora::battle
