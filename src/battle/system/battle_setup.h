#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace velmora::info {
struct unitinf_t;
}
namespace velmora::stratum {
struct fieldinf_t;
}
namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::Interface {
class interface_t;
}

/// What the scripts put on a floor between the battle's start and its run: the first enemies, the stops and traps
/// of the floor's drop tables, and single units or objects at chosen cells. Each call places what it adds at once.
namespace velmora::battle {

class system_t;

/// A count that is not given: the floor decides.
inline constexpr std::int32_t count_not_given = std::numeric_limits<std::int32_t>::min();

/// Whether the floor's terrain lets a special stop of this drop id be laid. Without a terrain every one may.
[[nodiscard]] bool special_drop_allowed(std::int32_t drop_id, const stratum::fieldinf_t* terrain);
/// The class of the stationary drops in force: the dungeon selectors' value on a levelled dungeon, else 0.
[[nodiscard]] std::int32_t stop_drop_sign();

/// The actor record of a unit record: its appearance, or the record itself for one that names no appearance.
[[nodiscard]] std::int32_t actor_record_of(const info::unitinf_t& record);
/// The actor record whose portrait the cockpit shows for a unit: that of its record, 0 (no portrait) without one.
[[nodiscard]] std::int32_t portrait_actor_of(const unit::unit_t& unit);
/// Loads the bodies of the floor's races on the stage, once after the floor was entered or taken up again.
void preload_floor_races(system_t& system);
/// Makes the bodies of those actor records on the stage now, ahead of the units that will wear them, and keeps them.
void preload_on_stage(Interface::interface_t& facade, std::vector<std::int32_t> actor_records);

/// Places up to `count` enemies of the floor's races. Mode 1 makes every one in its special form, mode 2 each with
/// btConfig 86's chance. Never more than the floor has free cells. True when one was placed.
bool add_initial_enemies(system_t& system, std::int32_t mode, std::int32_t count);

/// Enemies that join the floor during the npcs' turns, away from the player, while fewer live enemies stand on the
/// floor than its number times btConfig 95; `forced` places them whatever the count.
std::vector<std::shared_ptr<unit::unit_t>> add_reinforcements(system_t& system, std::int32_t count, bool forced);

/// Both kinds of the floor's stops, from the stop floor's drop tables. True when one was placed.
bool add_initial_stops(system_t& system);

/// Stationary units by weight: every unit record whose weight comes to 1 or more is placed as often as the whole
/// weight says, on free cells. Never more than the floor has free cells. The number placed.
std::int32_t add_weighted_stops(system_t& system, const std::map<std::int32_t, double>& weights);

/// The floor's traps from the stop floor's drop tables; `fill` leaves out the traps that lead off the floor.
bool add_initial_traps(system_t& system, bool fill);
/// `count` traps drawn from the same tables, without the floor's fixed ones. True when one was placed.
bool add_traps(system_t& system, std::int32_t count);

/// One unit or floor object of a record at the script cell (x, z), or at a cell the floor chooses for a coordinate
/// that is not given. A unit is made at the floor's level with `a` as its level mode, and as a key enemy when bit 0
/// of `b` is set and a special one when bit 1 is; for an object `a` and `b` are its detail and charge.
/// The new object's id; 0 for an unknown record, a kind that is neither, a cell off the floor or no free cell.
std::int32_t add_any_unit(system_t& system, std::int32_t unit_id, std::int32_t x, std::int32_t z, std::int32_t dir,
                          std::int32_t a, std::int32_t b);

/// Connects the player switch, the MP gauge and the stage rank to the battle.
void connect_battle_setup();

} // namespace velmora::battle
