#pragma once

#include "battle/system/floor_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::stratum {
struct fieldinf_t;
}

/// Which floor comes next and what kind it is. It works on the script values of the store only, so it runs with or
/// without a battle.
namespace velmora::battle {

/// The script values that carry the floor between scenes.
namespace floor_value {
inline constexpr std::uint32_t state_word = 6;
inline constexpr std::uint32_t floor_id = 7;
inline constexpr std::uint32_t floor_level = 18;
inline constexpr std::uint32_t detour_request = 22;
inline constexpr std::uint32_t floor_override = 33;
inline constexpr std::uint32_t events_met = 36;
} // namespace floor_value

/// Floor kinds, bits 16 to 23 of the state word.
namespace floor_kind {
inline constexpr std::int32_t own = 0;
inline constexpr std::int32_t detour = 1;
inline constexpr std::int32_t before_boss = 2;
inline constexpr std::int32_t boss = 3;
inline constexpr std::int32_t side = 4;
inline constexpr std::int32_t large = 5;
} // namespace floor_kind

/// Moves to the next floor. False when no dungeon is under way or no floor follows; the floor override and the
/// dungeon record's per-floor fields are cleared in every case.
bool next_floor(bool advance_from_kind2, bool allow_detour, bool enter_kind4);
/// Makes the record the current floor; always true.
bool apply_floor_record(const info::floorinf_t& record);
/// The first floor whose id is greater than the key; null past the last.
[[nodiscard]] const info::floorinf_t* floor_after(std::int32_t key);

/// The key of the floor's field in the field table, "DIR\NAME", as the floor's scenery is loaded by it: a field name
/// without a folder is its own folder.
[[nodiscard]] std::string field_key_of_floor(const info::floorinf_t& record);
/// The floor's field record by the key of its field name, in any case; none for a floor without a record.
[[nodiscard]] std::optional<stratum::fieldinf_t> field_record_of_floor(const info::floorinf_t& record);

/// Draws the floor's event: the first of a kind in a save is certain, later ones follow the field's chance on the
/// dungeon's floor-event engine. Marks the kinds met in script value 36.
[[nodiscard]] floor_event_t roll_floor_event(const floor_context_t& context);

/// The generated room size of a boss floor by its field's size bits, or none when the field names no size.
[[nodiscard]] std::optional<std::array<std::int32_t, 2>> boss_room_size(std::uint8_t size_bits);

} // namespace velmora::battle
