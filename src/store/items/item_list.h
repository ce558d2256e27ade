#pragma once

#include "store/items/item.h"

#include <cstddef>
#include <cstdint>
#include <optional>

/// Adding, stacking, removing and moving items. A record is named by its index, and an index beyond the list changes
/// nothing. To change one of the store's lists, pass edit_item_list().
namespace velmora::data {

/// Whether the record may be taken off: not_in_list, not_allowed, cursed or ok.
[[nodiscard]] item_result item_list_state(const item_list_t& list, std::size_t index);
/// Whether the record may leave the list: not_in_list, cursed or ok.
[[nodiscard]] item_result item_list_equipped_state(const item_list_t& list, std::size_t index);

[[nodiscard]] bool item_list_has(const item_list_t& list, std::int32_t id);

/// The identified record to use for an id. Of a stack, the smallest. Of equipment, one of that level: first one that
/// is free, then one that another unit wears, and among those the one with the most seals.
[[nodiscard]] std::optional<std::size_t> find_item(const item_list_t& list, std::int32_t id, std::int32_t level,
                                                   std::int32_t owner);

/// invalid, no_room or ok. A full list still takes what fits on its stacks.
[[nodiscard]] item_result item_list_can_add(const item_list_t& list, const item_record_t& item);
/// Ask item_list_can_add() first: this never refuses. It fills up stacks, and appends the rest as one record however
/// large. The result is where the last unit went.
std::size_t item_list_add(item_list_t& list, item_record_t item);

/// Takes one unit, or all. True when the record is still there.
bool item_list_remove(item_list_t& list, std::size_t index, bool all = false);
/// Takes up to count units, and the record with the last one. The result is the number taken.
std::int32_t item_list_remove_units(item_list_t& list, std::size_t index, std::int32_t count);

/// For one unit.
[[nodiscard]] item_result item_list_can_move(const item_list_t& dest, const item_list_t& src, std::size_t index);

struct item_move_t {
    bool source_remains = false;
    std::optional<std::size_t> destination; ///< Where the last unit went; none when nothing moved.
};

/// Moves one unit, or all that fit. What the destination refuses stays. Equipment is taken off, even when it is cursed:
/// item_list_can_move() is what forbids that.
item_move_t item_list_move(item_list_t& dest, item_list_t& src, std::size_t index, bool all = false);

struct item_moves_t {
    std::int32_t moves = 0;
    bool emptied = false;
};

/// Moves whatever may be moved, in the order of the list.
item_moves_t item_list_move_all(item_list_t& dest, item_list_t& src);
/// Whether that would leave nothing behind.
[[nodiscard]] bool item_list_can_move_all(const item_list_t& dest, const item_list_t& src);

/// Fills up partial stacks from the end of the list.
void item_list_compact(item_list_t& list);

} // namespace velmora::data
