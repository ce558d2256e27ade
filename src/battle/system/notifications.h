#pragma once

#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

/// What the scenario's scripts tell the battle, and what the battle asks of them: the stage's rank, the opened
/// kotodama of a family, the MP gauge, the floor's start, the pop-ups and the summons' notice.
namespace velmora::battle {

class system_t;

/// What the notifications ask of the HUD and the stage. Each one that is empty shows nothing.
struct notification_hooks_t {
    std::function<void(system_t&, std::int32_t kotodama, math::point_t cell)> popup_kotodama;
    std::function<void(system_t&, std::int32_t count, math::point_t cell)> popup_youkon;
    /// Shows these units and objects on the floor map.
    std::function<void(system_t&, std::shared_ptr<const std::set<gameid::UNIT_ID>> objects)> reveal_units;
};
[[nodiscard]] notification_hooks_t& notification_hooks();

/// The kotodama of a unit's family in slot 1 or 2; 0 for unit or slot 0.
[[nodiscard]] std::int32_t kotodama_id(std::int32_t unit_id, std::int32_t slot);

/// The scenario's rank of the current stage, asked of its script once for the battle: at least 1.
[[nodiscard]] std::int32_t stage_rank(system_t& system);
/// Which kotodama slot the scenario has opened for a family: 1, 2, or none.
[[nodiscard]] std::optional<std::int32_t> opened_kotodama_slot(std::int32_t family);

/// The party's MP on its gauge, when the battle has a player.
void on_change_mp(system_t& system);

/// The floor has been set up: the difficulty's floor-start word goes into the dungeon record, and what it reveals of
/// the floor is shown.
void on_initialized_floor(system_t& system);
/// Shows what the floor-start word reveals: the whole floor map, and the stops, items and enemies it names.
void apply_floor_reveal(system_t& system);
/// The ids of what the floor-start word reveals: the stops, the items, the enemies not held or hiding.
[[nodiscard]] std::set<gameid::UNIT_ID> floor_start_reveals(const system_t& system, std::uint32_t word);

/// The kotodama's pop-up at the player, and with `log` its line in the battle log.
void popup_kotodama(system_t& system, std::int32_t kotodama, bool log);
void popup_youkon(system_t& system, std::int32_t count, bool log);

/// Writes a line for every companion kind that became available since the view was last read.
void announce_added_summons(system_t& system);

/// A boss with a hit point left stands on the floor.
[[nodiscard]] bool living_boss_on_floor(const system_t& system);

/// Connects the party's player switch, MP change, floor and boss questions, and the units' stage rank, to the battle.
void connect_battle_notifications();

} // namespace velmora::battle
