#pragma once

#include "store/records/item_record.h"
#include "store/records/parameters.h"

#include <cstdint>
#include <span>

/// The order in which an item list is organized: what the current unit wears, what others wear, what it could wear,
/// then the rest; identified before unidentified, then by the item's place in the unit table, its kind, its strength
/// for the current unit, and the larger stacks.
namespace velmora::camp {

/// Whom the order is for: the current unit and its four parameters.
struct item_sort_context_t {
    std::int32_t unit = 0;
    data::parameters_t stats{};
};

/// True when a goes before b. It is not a strict weak order (unidentified items of different groups compare as
/// identified ones), so it is only ever used through organize_items' own sort.
[[nodiscard]] bool item_less(const data::item_record_t& a, const data::item_record_t& b,
                             const item_sort_context_t& context);

/// -1 when a goes first by its strength, 1 when b does, else 0.
[[nodiscard]] int rating_compare(const data::item_record_t& a, const data::item_record_t& b,
                                 const item_sort_context_t& context);

/// Re-orders the records in place by item_less, keeping the order of records that compare equal. Whatever the
/// comparator answers, the sort stays within the records and keeps every one of them.
void organize_items(std::span<data::item_record_t> records, const item_sort_context_t& context);

/// Organizes one of the store's item lists for the player character, whose four parameters are given.
void organize_container(data::item_container_t container, const data::parameters_t& stats);

} // namespace velmora::camp
