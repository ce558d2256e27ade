/*
 * Picks a nearest point, counts the variants of a message and puts object lists in order in place.
 * The sorts are stable, so entries that compare equal keep the order they came in. The two sorts
 * of pending lowers work on weak references and lock both sides for each comparison; the two dump
 * sorts take owning pointers and drop the null ones first.
 */
#include "battle/system/run_orderings.h"

#include "battle/unit/orderings.h"
#include "data/text/text_table.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::battle {

std::int32_t bt_text_variant_count(std::int32_t id) {
    if (const auto list = bt_text_list(text_group::messages, id); !list.empty()) {
        return static_cast<std::int32_t>(list.size());
    }
    return bt_text_find(text_group::messages, id) != nullptr ? 1 : 0;
}

const math::point_t* nearest_point(std::span<const math::point_t> points, math::point_t p) {
    // Differences reach 2^32 across the whole coordinate range, and the sum of their squares 2^65.
    __extension__ using wide_t = unsigned __int128;
    // Widening to 64 bits before the subtraction and to 128 before the product keeps both exact.
    // Differences of 3 and 4 give 25.
    const auto squared = [p](const math::point_t& q) {
        const auto dx = static_cast<std::uint64_t>(std::abs(std::int64_t{q.x} - p.x));
        const auto dy = static_cast<std::uint64_t>(std::abs(std::int64_t{q.y} - p.y));
        return wide_t{dx} * dx + wide_t{dy} * dy;
    };
    const math::point_t* best = points.data();
    for (const math::point_t& point : points) {
        // The strict comparison keeps the earlier of two equally near points.
        if (squared(point) < squared(*best)) {
            best = &point;
        }
    }
    return points.empty() ? points.data() + points.size() : best;
}

void sort_lowers_by_kind(pending_lower_list_t& list) {
    std::ranges::stable_sort(list, [](const auto& a, const auto& b) {
        const auto x = a.object.lock();
        const auto y = b.object.lock();
        // A living object goes before a gone one and two gone ones compare equal, which keeps this
        // a valid strict ordering.
        if (!x || !y) {
            return x && !y;
        }
        return unit::race_priority_less(*x, *y);
    });
}

void sort_lowers_by_distance(pending_lower_list_t& list, math::vec2_t point) {
    std::ranges::stable_sort(list, [point](const auto& a, const auto& b) {
        const auto x = a.object.lock();
        const auto y = b.object.lock();
        if (!x || !y) {
            return x && !y;
        }
        return unit::farthest_first_less(point, *x, *y);
    });
}

void sort_units_for_dump(std::vector<std::shared_ptr<unit::unit_t>>& units) {
    // The comparison dereferences both sides, so nulls must go first.
    std::erase(units, nullptr);
    std::ranges::stable_sort(units, [](const auto& a, const auto& b) { return unit::companion_order_less(*a, *b); });
}

void sort_lowers_for_dump(std::vector<std::shared_ptr<unit::lower_t>>& objects) {
    std::erase(objects, nullptr);
    std::ranges::stable_sort(objects, [](const auto& a, const auto& b) { return unit::floor_object_less(*a, *b); });
}

} // namespace velmora::battle
