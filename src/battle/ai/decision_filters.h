#pragma once

#include "battle/unit/unit.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <vector>

/// The filters with which the npc decisions narrow their lists of places, objects and entries. Each keeps the order of
/// what it keeps; a `first_` filter answers the first entry that passes, or null.
namespace velmora::battle::ai {

using object_ptr_t = std::shared_ptr<unit::object_t>;

/// Overlapping the unit's area; both rectangles have their right and bottom outside.
[[nodiscard]] const math::rect_t* first_overlapping_rect(std::span<const math::rect_t> rects, const unit::unit_t& unit);
/// Inside [left, right) x [top, bottom).
void keep_points_inside(std::vector<math::point_t>& points, const math::rect_t& rect);

[[nodiscard]] const object_ptr_t* first_other_id(std::span<const object_ptr_t> objects, const unit::object_t& object);
[[nodiscard]] const object_ptr_t* first_same_id(std::span<const object_ptr_t> objects, const unit::object_t& object);
void keep_same_id(std::vector<object_ptr_t>& objects, const unit::object_t& object);
/// A unit that is still on the floor and holds no other unit.
[[nodiscard]] const std::shared_ptr<unit::unit_t>*
first_free_unit(std::span<const std::shared_ptr<unit::unit_t>> units);

/// An entry of a kind with a value and a list.
struct typed_entry_t {
    std::int32_t type = 0;
    std::int32_t value = 0;
    std::vector<std::int32_t> list;
};
void keep_type(std::vector<typed_entry_t>& entries, std::int32_t type);

[[nodiscard]] const std::int32_t* first_value(std::span<const std::int32_t> values, std::int32_t value);
[[nodiscard]] const std::int32_t* first_direction(std::span<const std::int32_t> directions, std::int32_t facing);

/// Removes the entries whose count is 0 or below.
template <class Entry, class Count>
void drop_non_positive(std::vector<Entry>& entries, const Count& count) {
    std::erase_if(entries, [&](const Entry& entry) { return count(entry) <= 0; });
}

/// Removes the {key, shared} entries whose key is in the sorted list.
template <class Key, class Shared>
void drop_listed_keys(std::vector<std::pair<Key, Shared>>& entries, std::span<const Key> sorted_keys) {
    std::erase_if(entries, [&](const auto& entry) { return std::ranges::binary_search(sorted_keys, entry.first); });
}

template <class List>
[[nodiscard]] const List* first_non_empty(std::span<const List> lists) {
    const auto found = std::ranges::find_if(lists, [](const List& list) { return !list.empty(); });
    return found == lists.end() ? nullptr : &*found;
}
template <class List>
void drop_empty(std::vector<List>& lists) {
    std::erase_if(lists, [](const List& list) { return list.empty(); });
}
template <class List>
void drop_short(std::vector<List>& lists, std::size_t least) {
    std::erase_if(lists, [&](const List& list) { return list.size() < least; });
}

/// The direction from the origin to the point; -1 for the origin itself or an unset coordinate.
[[nodiscard]] std::int32_t direction_from(math::vec2_t origin, math::point_t point);
/// Keeps the points that lie in the direction from the origin.
void keep_points_in_direction(std::vector<math::point_t>& points, math::vec2_t origin, std::int32_t direction);
/// Keeps the objects whose centre lies in the direction from the origin; null objects go.
void keep_objects_in_direction(std::vector<object_ptr_t>& objects, math::vec2_t origin, std::int32_t direction);

/// For every object that passes, adds each cell of its area to the set, the last column and row included, and
/// takes the object from the list; null objects and those that fail stay.
void collect_area_cells(std::vector<object_ptr_t>& objects, std::set<std::pair<std::int32_t, std::int32_t>>& cells,
                        const std::function<bool(const unit::object_t&)>& passes);
/// The objects that the map does not hold.
void collect_area_cells_not_in(std::vector<object_ptr_t>& objects,
                               std::set<std::pair<std::int32_t, std::int32_t>>& cells,
                               const std::set<const unit::object_t*>& known);

} // namespace velmora::battle::ai
