#pragma once

#include "battle/logic/scoped.h"
#include "battle/turn/turn_battle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace velmora::battle::act {
class action_t;
}

/// What the player can see: sight updates write into a rule scope which units and floor objects leave or come back
/// into sight and which carry a mark on the floor map; the scope's flush turns that into orders. Npcs that hide
/// themselves answer here when they hide or show.
namespace velmora::battle::turn {

/// Cells between two areas, counted as king's moves: 0 when they overlap, 1 when they touch.
[[nodiscard]] std::int64_t area_step_distance(const math::rect_t& a, const math::rect_t& b);
/// The object lies within `range` cells of the viewer's area; a range below 0 counts as 0.
[[nodiscard]] bool object_in_range(const unit::object_t& viewer, const unit::object_t& object, std::int32_t range);

/// An npc that its controller keeps hidden.
[[nodiscard]] bool hidden_by_controller(const unit::object_t& object);
/// The enemy is on the floor and not hidden; every other object can be seen.
[[nodiscard]] bool can_be_seen(const unit::object_t& object);
/// Mode 1 never; 2 an enemy without passive 85; any other mode also needs a unit record of kind 1 and a floor that
/// shows its enemies everywhere.
[[nodiscard]] bool always_in_sight(const unit::object_t& object, std::int32_t mode, std::uint8_t floor_flags);

/// One object comes into or goes out of sight, and whether it is marked on the floor map.
void update_sight(logic::scoped_t& scope, unit::object_t& object, bool visible, bool mark);
/// Shows (inside a room) or hides (outside every room) every unit but the player and every floor object, and marks
/// those the viewer knows, those in its room and those within range.
void update_floor_sight(logic::scoped_t& scope, turn_battle_t& battle, unit::unit_t& viewer, std::int32_t range,
                        std::unique_ptr<std::set<gameid::UNIT_ID>> known, std::int32_t room);
/// Shows, hides and marks by the viewer's sight range.
void update_floor_sight_in_range(logic::scoped_t& scope, turn_battle_t& battle, unit::unit_t& viewer,
                                 std::int32_t range);
void update_object_sight(logic::scoped_t& scope, turn_battle_t& battle, unit::unit_t& viewer, std::int32_t range,
                         unit::object_t& object, std::int32_t mode);

/// 0 no change, 1 the npc hides, 2 it shows itself.
[[nodiscard]] std::int32_t presence_mode(unit::npc_unit_t& npc, bool force);
/// The target alpha of the npc's hiding.
[[nodiscard]] double hide_value(unit::npc_unit_t& npc);
/// A restored npc that hides from the player where it stands hides again at once: the alpha of its hiding, whose
/// handle it now keeps; nothing for one that shows itself.
[[nodiscard]] std::optional<double> resume_hiding(unit::npc_unit_t& npc);
/// The npc hides itself, shown for the viewer when there is one.
void hide_npc_orders(unit::npc_unit_t& npc, order_list_t& orders, const unit::unit_t* viewer);
void hide_npc_suborder(unit::npc_unit_t& npc, act::action_t& action);

/// The action orders already in the list take the unit's presence as given, unless one of them was told before.
void mark_presence_in_actions(order_list_t& orders, gameid::UNIT_ID unit, bool present);

/// What a look at the player's present sight changed: the units that came into it and those that left it, the floor
/// objects that came back into it, and the hide handles that the comers drop (released once they are shown).
struct sight_changes_t {
    std::vector<gameid::UNIT_ID> came;
    std::vector<std::tuple<gameid::UNIT_ID, double, std::weak_ptr<const void>>> left;
    std::vector<gameid::UNIT_ID> objects_shown;
    std::vector<std::shared_ptr<const void>> released;
};
/// Looks at the floor again with the player's sight: inside a room the whole floor, in a passage whose scope is open
/// the circle of its range. A blind player, and one in a passage with no scope open, learns nothing here.
[[nodiscard]] sight_changes_t collect_sight_changes(turn_battle_t& battle, unit::player_unit_t& player,
                                                    const turn_battle_t::sight_info_t& info);

/// Lets the npcs' controllers answer through these rules; the battle calls it once at start-up.
void connect_npc_presence();

} // namespace velmora::battle::turn
