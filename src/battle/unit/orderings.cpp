/*
 * Comparison predicates for units, floor objects and cells, built as chains of keys in which the
 * first differing key decides. Objects without a record compare as race 0, and those without a
 * cell get a NaN distance that the callers sort out before comparing. For two items of one race,
 * floor_object_less hands over to item_less, which reports through a flag whether it found a
 * difference; without one, the unit id settles the order.
 */
#include "battle/unit/orderings.h"

#include "data/tables/unit.h"
#include "store/items/text.h"

#include <cmath>
#include <limits>

namespace velmora::battle::unit {

namespace {

// A coordinate with this value means the object stands on no cell.
constexpr std::int32_t no_cell = std::numeric_limits<std::int32_t>::min();

std::int32_t race_of(const object_t& object) {
    return object.record() ? object.record()->id : 0;
}

/// The distance of a cell, NaN for an object without one.
float distance_to(math::vec2_t point, math::point_t cell) {
    const float x = cell.x == no_cell ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(cell.x);
    const float y = cell.y == no_cell ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(cell.y);
    // NaN passes through the sums and the root, so one missing coordinate is enough to make the
    // whole distance NaN.
    const float dx = x - point.x;
    const float dy = y - point.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool item_less(const litem_t& a, const litem_t& b, bool& decided) {
    // Set first, so that each early return below counts as a decision; the end of the chain takes
    // it back.
    decided = true;
    const data::item_record_t& x = a.item;
    const data::item_record_t& y = b.item;
    if (x.id != y.id) {
        return x.id < y.id;
    }
    if (x.flags != y.flags) {
        return x.flags < y.flags;
    }
    if (x.is_equipment()) {
        if (x.level != y.level) {
            return x.level < y.level;
        }
    } else {
        if (x.stack != y.stack) {
            return x.stack < y.stack;
        }
        // NaN would break the order that the sort needs: it goes after every number.
        const bool x_nan = std::isnan(x.rot);
        const bool y_nan = std::isnan(y.rot);
        if (x_nan || y_nan) {
            // Two NaN values count as equal here and leave the decision to the text.
            if (x_nan != y_nan) {
                return y_nan;
            }
        } else if (x.rot != y.rot) {
            return x.rot < y.rot;
        }
    }
    // The texts are built last, when the cheaper keys are equal, and compare by UTF-16 code units,
    // not by a language's alphabet.
    const data::item_text_options_t options{0, 5, 10, 3, 8, false, false, true};
    const std::u16string x_text = data::item_view_text(x, options);
    const std::u16string y_text = data::item_view_text(y, options);
    if (x_text != y_text) {
        return x_text < y_text;
    }
    decided = false;
    return false;
}

} // namespace

std::pair<std::int64_t, bool> companion_order_key(const unit_t& unit) {
    if ((unit.type & type_bit::player) != 0) {
        // Positions are unsigned, so -1 comes before them all; the 64-bit key keeps a position
        // such as 4294967294 from turning negative.
        return {-1, false};
    }
    if ((unit.type & type_bit::field_companion) != 0) {
        if (const auto* valet = dynamic_cast<const valet_unit_t*>(&unit)) {
            return {valet->order_key.position, valet->order_key.tie};
        }
    }
    return {std::numeric_limits<std::int32_t>::max(), false};
}

bool companion_order_less(const unit_t& a, const unit_t& b) {
    const auto [a_position, a_tie] = companion_order_key(a);
    const auto [b_position, b_tie] = companion_order_key(b);
    // The flag outranks the position: (5, true) comes after (2147483647, false).
    if (a_tie != b_tie) {
        return !a_tie;
    }
    if (a_position != b_position) {
        return a_position < b_position;
    }
    return race_of(a) < race_of(b);
}

bool floor_object_less(const lower_t& a, const lower_t& b) {
    if (race_of(a) != race_of(b)) {
        return race_of(a) < race_of(b);
    }
    const auto* x = dynamic_cast<const litem_t*>(&a);
    const auto* y = dynamic_cast<const litem_t*>(&b);
    if (x && y) {
        bool decided = false;
        const bool less = item_less(*x, *y, decided);
        if (decided) {
            return less;
        }
    }
    return a.id() < b.id();
}

bool cell_distance_less(math::point_t centre, math::point_t a, math::point_t b) {
    // Wide sums: cells far apart must not wrap around.
    const auto key = [&](math::point_t cell) {
        // Widened before the subtraction, not after it. Squares order like distances, so no root
        // is needed: from (0, 0), cell (3, 4) gives 25 and comes before (5, 1) with 26.
        const std::int64_t dx = static_cast<std::int64_t>(cell.x) - centre.x;
        const std::int64_t dy = static_cast<std::int64_t>(cell.y) - centre.y;
        return dx * dx + dy * dy;
    };
    return key(a) < key(b);
}

bool race_priority_less(const lower_t& a, const lower_t& b) {
    // The record's fourth field, its kind.
    const auto x = static_cast<std::int32_t>(a.record() ? a.record()->kind : info::unit_kind_t::none);
    const auto y = static_cast<std::int32_t>(b.record() ? b.record()->kind : info::unit_kind_t::none);
    return x > y;
}

bool farthest_first_less(math::vec2_t point, const lower_t& a, const lower_t& b) {
    const float x = distance_to(point, a.position());
    const float y = distance_to(point, b.position());
    // Comparisons with NaN are false both ways, which would make such an object equal to near and
    // far ones alike.
    if (std::isnan(x) || std::isnan(y)) {
        return !std::isnan(x) && std::isnan(y);
    }
    return x > y;
}

} // namespace velmora::battle::unit
