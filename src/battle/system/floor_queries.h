#pragma once

#include <cstdint>
#include <string>

namespace velmora::info {
struct floorinf_t;
}
namespace velmora::stratum {
struct fieldinf_t;
}

/// What scripts ask about floors by id, and the floor a script chooses for the next battle. Only `init_floor` changes
/// anything; the rest read the floor table, the field table and btText.
namespace velmora::battle {

class system_t;

/// Sets the dungeon selectors for the floor's stage and enters the floor: its level, id and state word become the
/// script values of the current floor. The floor's stage id, or 0 for a floor that is not in the table (logged; the
/// selectors are set all the same).
std::int32_t init_floor(std::int32_t floor_id, std::int32_t with_mode, std::int32_t value, bool flag);

/// The floor's name, numbered by btText's numbering format when the floor asks for it; empty when it has none.
[[nodiscard]] std::u16string floor_name_of(std::int32_t floor_id);
/// The stage's name with the current floor's number, by the format of the current floor's kind.
[[nodiscard]] std::u16string floor_name_ex_of(std::int32_t floor_id);

/// The id of the first floor of the floor's stage; 0 when there is none.
[[nodiscard]] std::int32_t find_entry_floor_serial(std::int32_t floor_id);
/// From the floor's own row on, the first floor of its stage that is a boss floor; 0 when there is none.
[[nodiscard]] std::int32_t find_boss_floor_serial(std::int32_t floor_id);

/// The field record that the floor is laid with: the one of the key of its field name, else the default record.
[[nodiscard]] stratum::fieldinf_t terrain_of(const info::floorinf_t& floor);
/// The stage id, or for a stage of several terrains the id of the floor's terrain; 0 for an unknown floor.
[[nodiscard]] std::int32_t floor_terrain(std::int32_t floor_id);

/// The direction (0 to 7) in which a unit of the record standing at the script cell looks at the player; -1 when
/// they stand on one point, 4 without a battle or a player.
[[nodiscard]] std::int32_t opposite_dir(const system_t* system, std::int32_t x, std::int32_t z, std::int32_t unit_id);

/// The names of the drop tables in force: the dungeon's, "+", the difficulty's.
[[nodiscard]] std::u16string drop_table_name();

} // namespace velmora::battle
