/*
 * Limits, sets and prices the points in a companion's three allotments, and caps the youkon that
 * the player holds. The functions that take a unit id look up the record and pass it on to those
 * that take a record. Changes to an allotment end in the single-index set_youkon(), which applies
 * the shared limit; youkon_cost() runs the same setter on a copy, so a price covers just the
 * points that would be gained.
 */
#include "store/valets/youkon.h"

#include "data/config.h"
#include "foundation/util/numeric.h"
#include "platform/math/convert.h"
#include "store/state/script_values.h"
#include "store/valets/id_maps.h"
#include "store/valets/valets.h"

#include <algorithm>
#include <utility>

namespace velmora::data {
namespace {

constexpr std::int32_t amount_limit_cell = 187;
constexpr std::int32_t total_limit_cell = 188;
constexpr std::int32_t point_price_cell = 189;

constexpr std::int32_t default_amount_limit = 999;
constexpr std::int32_t default_total_limit = 50;

bool is_allotment(std::int32_t index) {
    return index >= 1 && index < youkon_total;
}

std::int32_t total_of(const youkon_t& youkon) {
    return math::wrapping_add(math::wrapping_add(youkon[1], youkon[2]), youkon[3]);
}

} // namespace

std::int32_t youkon_amount_limit() {
    return config_int_or(amount_limit_cell, default_amount_limit);
}

std::int32_t set_ivalue4_capped(std::int32_t amount) {
    const std::int32_t old = ivalue_at(ivalue::youkon);
    // A negative limit would win in within_limit(), so it is raised to 0 first. With 990 held and
    // a limit of 999, setting 1005 stores 999 and returns 9.
    const std::int32_t capped = within_limit(amount, std::max(youkon_amount_limit(), 0));
    set_ivalue(ivalue::youkon, capped);
    return math::wrapping_sub(capped, old);
}

std::int32_t valet_param(std::int32_t unit_id, std::int32_t index) {
    const youkon_t youkon = valet_extra(unit_id);
    return is_allotment(index) ? youkon[index] : index == youkon_total ? total_of(youkon) : 0;
}

youkon_t valet_extra(std::int32_t unit_id) {
    const valet_record_t* const valet = find_valet(unit_id);
    return valet ? valet->youkon : youkon_t{};
}

std::int32_t youkon_limit(const valet_record_t& valet, std::int32_t index) {
    const std::int32_t limit = config_int_or(total_limit_cell, default_total_limit);
    if (!is_allotment(index)) {
        return index == youkon_total ? limit : 0;
    }
    // With a limit of 50 and points of 20, 10 and 5, the first allotment may hold 50 - (35 - 20) =
    // 35. The result is negative when the other two alone exceed the limit.
    return math::wrapping_sub(limit, math::wrapping_sub(total_of(valet.youkon), valet.youkon[index]));
}

std::int32_t valet_youkon_limit(std::int32_t unit_id, std::int32_t index) {
    const valet_record_t* const valet = find_valet(unit_id);
    return valet ? youkon_limit(*valet, index) : 0;
}

std::int32_t set_youkon(valet_record_t& valet, std::int32_t index, std::int32_t value) {
    if (!is_allotment(index)) {
        return 0;
    }
    const std::int32_t points = within_limit(value, youkon_limit(valet, index));
    // The change that was made, not the one asked for: from 20 to a wanted 45 under a limit of 35,
    // it is 15.
    return math::wrapping_sub(points, std::exchange(valet.youkon[index], points));
}

void set_youkon(valet_record_t& valet, const youkon_t& values) {
    for (const std::int32_t index : youkon_allotments) {
        set_youkon(valet, index, values[index]);
    }
}

std::int32_t set_valet_youkon(std::int32_t unit_id, std::int32_t index, std::int32_t value) {
    valet_record_t* const valet = edit_valet(unit_id);
    return valet ? set_youkon(*valet, index, value) : 0;
}

std::int32_t add_valet_youkon(std::int32_t unit_id, std::int32_t index, std::int32_t delta) {
    // A delta of 0 stops here, since the setter would otherwise hold the present points to the
    // limit anew and could change them.
    return delta == 0 ? 0 : set_valet_youkon(unit_id, index, saturating_add(valet_param(unit_id, index), delta));
}

std::int32_t youkon_cost(const valet_record_t& valet, std::int32_t index, std::int32_t value) {
    valet_record_t trial = valet;
    const std::int32_t gained = set_youkon(trial, index, value);
    // At a price of 3, the 15 points gained in going from 20 to 35 cost 45. Without a configured
    // price the points are free.
    return gained > 0 ? std::max(math::wrapping_mul(config_int_or(point_price_cell, 0), gained), 0) : 0;
}

std::int32_t valet_youkon_add_cost(std::int32_t unit_id, std::int32_t index, std::int32_t delta) {
    const valet_record_t* const valet = find_valet(unit_id);
    // Forms the same sum as add_valet_youkon(), so that the quote and the change agree on the
    // wanted value.
    return valet && delta != 0 ? youkon_cost(*valet, index, saturating_add(valet_param(unit_id, index), delta)) : 0;
}

} // namespace velmora::data
