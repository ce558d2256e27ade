#pragma once

#include "store/state/item_cursor.h"

#include <cstdint>

/// What scripts do with the selected item. Without one, an action answers false.
namespace velmora::data {

/// What a test answers besides the numbers of item_result.
namespace selection_code {
inline constexpr std::int32_t nothing_selected = 2;
inline constexpr std::int32_t wrong_place = 3; ///< The record is not in a list that the operation works on.
} // namespace selection_code

void clear_selection();
/// The container's number, -1 for the cursor's own record, 0 for nothing.
[[nodiscard]] std::int32_t selection_group();

// A failure clears the selection.

/// Counts from 1.
bool select_in(item_container_t container, std::int32_t number);
/// The first record of the same kind as the selected one.
bool find_in(item_container_t container);
/// A record of the cursor's own. The flags are those of script_flags.h, and here also say whether it is identified.
bool select_new_item(std::int32_t id, std::int32_t stack, std::int32_t level, std::uint32_t flags);

bool set_selected_flags(std::uint32_t word);
/// New seals and a new level for a weapon or a protector, as on that floor.
bool reroll_selected_equipment(std::int32_t floor_id);

[[nodiscard]] std::int32_t can_add_selected(item_container_t target);
/// Moves one unit of a container's record, or all of the cursor's own, and selects it where it arrived. What the
/// target refuses stays where it is, and selected.
bool add_selected(item_container_t target);

[[nodiscard]] std::int32_t can_erase_selected();
/// Takes one unit from a container's record. True only when the record is still there; else the selection is cleared.
bool erase_selected();

/// Only what is in the bag can be put on.
[[nodiscard]] std::int32_t can_equip_selected(std::int32_t unit_id);
bool equip_selected(std::int32_t unit_id);
[[nodiscard]] std::int32_t can_unequip_selected();
/// Even a cursed item comes off.
bool unequip_selected();

} // namespace velmora::data
