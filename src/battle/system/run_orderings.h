#pragma once

#include "battle/system/floor_objects.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The orders in which the floor run picks and lists its objects, and the count of a text's variants.
namespace velmora::battle {

/// How many variants the message text has: its list's length, 1 for a plain text, 0 for an id without a text.
[[nodiscard]] std::int32_t bt_text_variant_count(std::int32_t id);

/// The first point nearest to `p`; the range's end when it is empty.
[[nodiscard]] const math::point_t* nearest_point(std::span<const math::point_t> points, math::point_t p);

/// The first entry of the smallest measure, the range's end when it is empty. A NaN measure counts as greater than
/// every number, so an entry without a measure is taken only when no entry has one.
template <class Iterator, class Measure>
[[nodiscard]] Iterator min_by_measure(Iterator first, Iterator last, Measure&& measure) {
    Iterator best = first;
    if (first == last) {
        return best;
    }
    double best_value = static_cast<double>(measure(*first));
    for (Iterator at = std::next(first); at != last; ++at) {
        const double value = static_cast<double>(measure(*at));
        if (!std::isnan(value) && (std::isnan(best_value) || value < best_value)) {
            best = at;
            best_value = value;
        }
    }
    return best;
}

using pending_lower_list_t = std::vector<main_t::pending_lowers_t::entry_t>;

/// By descending object kind; entries whose object is gone come last.
void sort_lowers_by_kind(pending_lower_list_t& list);
/// Farthest from the point first; objects without a cell, or gone, come last.
void sort_lowers_by_distance(pending_lower_list_t& list, math::vec2_t point);
/// For the state dump: the player, then the companions in acting order, then every other unit.
void sort_units_for_dump(std::vector<std::shared_ptr<unit::unit_t>>& units);
void sort_lowers_for_dump(std::vector<std::shared_ptr<unit::lower_t>>& objects);

} // namespace velmora::battle
