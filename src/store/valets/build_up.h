#pragma once

#include "data/tables/level.h"

#include <cstdint>
#include <optional>
#include <vector>

/// Buying levels for a companion. What is bought goes to its best experience, not to the level that it has now.
namespace velmora::data {

/// Entry n is the price of the step to level n; entry 0 is 0.
[[nodiscard]] std::vector<std::int32_t> buildup_cost_table();
/// 0 below level 1. Beyond the table the last price holds.
[[nodiscard]] std::int32_t buildup_price(std::int32_t level);

/// Entry k is the price of k levels from `from` on, up to level `to`. With `affordable`, the list ends where the
/// player's money does. It is empty when `from` is not below `to`.
[[nodiscard]] std::vector<std::int32_t> buildup_cost_range(std::int32_t from, std::int32_t to, bool affordable);
/// From a companion's best level to the cap.
[[nodiscard]] std::vector<std::int32_t> valet_buildup_costs(std::int32_t unit_id, bool affordable);

/// Pays for the levels, which the other spoofers get too. Nothing, and no change, when they are not for sale or the
/// money is short.
std::optional<info::level_result_t> build_up_valet(std::int32_t unit_id, std::int32_t levels);

} // namespace velmora::data
