/*
 * Tabulates the price of each refining step up to the configured cap.
 */
#include "store/items/refine_costs.h"

#include "data/config.h"
#include "store/valets/build_up.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::int32_t refine_cap_cell = 10;
constexpr std::int32_t default_refine_cap = 99;

} // namespace

std::vector<std::int32_t> refine_cost_table() {
    // A negative cap becomes 0 and leaves only entry 0. A cap of 3 gives four entries, because
    // level 0 has one too.
    const auto levels = static_cast<std::size_t>(std::max(config_int_or(refine_cap_cell, default_refine_cap), 0));
    std::vector<std::int32_t> table(levels + 1);
    for (std::size_t level = 1; level <= levels; ++level) {
        table[level] = buildup_price(static_cast<std::int32_t>(level));
    }
    return table;
}

} // namespace velmora::data
