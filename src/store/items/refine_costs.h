#pragma once

#include <cstdint>
#include <vector>

namespace velmora::data {

/// What refining a piece of equipment costs: entry n is the price of the step from level n - 1 to n, entry 0 is 0,
/// and the table ends at the highest level (btConfig cell 10, 99 without it). The steps cost what a companion's
/// levels cost.
[[nodiscard]] std::vector<std::int32_t> refine_cost_table();

} // namespace velmora::data
