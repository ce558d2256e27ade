#pragma once

#include "store/items/item.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

/// Wearing equipment. Whatever changes who wears what sends the store's change notice.
namespace velmora::data {

enum class equipment_slot_t { weapon = 0, protector = 1, accessory = 2 };

/// The slot that an item's kind is worn in, as an index.
[[nodiscard]] inline std::optional<std::size_t> worn_slot(const item_record_t& item) {
    const info::unit_kind_t kind = item_kind(item);
    if (!info::is_equipment(kind)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(kind) - static_cast<std::size_t>(info::unit_kind_t::weapon);
}

/// Whether the unit can wear such an item at all.
[[nodiscard]] item_result item_equip_check(const item_record_t& item, std::int32_t unit_id);
/// The same, and that no curse is in the way. The item may be one of the list's, or lie elsewhere.
[[nodiscard]] item_result item_equip_check_exclusive(const item_list_t& list, const item_record_t& item,
                                                     std::int32_t unit_id);

enum class equip_result_t { done = 1, curse_took_hold = 2 };

/// Answers true to break a curse that is about to take hold.
using curse_guard_t = std::function<bool()>;

/// Puts the record on the owner in place of what it wears of that kind; owner 0 takes it off. It checks only that the
/// record is equipment. With reveal the item becomes identified and a curse takes hold; without, the curse is lifted.
equip_result_t equip_item(item_list_t& list, std::size_t index, std::int32_t owner, bool reveal = false,
                          const curse_guard_t& curse_guard = {});

/// Whether cursed or not. Nothing for an item that is not worn.
void unequip_item(item_record_t& item);

/// Visits what the unit wears. With a candidate, visits what it would wear: with replace, the candidate in place of
/// the item of its kind; without, all but the candidate, which is then a record of the list.
void for_each_worn_item(const item_list_t& list, std::int32_t unit_id, const item_record_t* candidate, bool replace,
                        const std::function<void(const item_record_t&)>& visit);

[[nodiscard]] std::optional<std::size_t> find_equipped_item(const item_list_t& list, std::int32_t owner,
                                                            equipment_slot_t slot);

} // namespace velmora::data
