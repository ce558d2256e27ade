#pragma once

#include "store/records/item_record.h"

#include <array>

/// What an item adds to its wearer's four parameters. Some of that is a rate of the current values.
namespace velmora::data {

struct item_contribution_t {
    // These three go to the parameter that the item's kind stands for.
    double strength = 0;
    double factor_sum = 0; ///< From its passives and seals.
    double level_sum = 0;

    std::array<double, 4> parameters{};
};

[[nodiscard]] item_contribution_t
item_stat_contribution(const item_record_t& item, const std::array<double, 4>& current, bool skip_passives = false);

/// Adds all of the contribution to the block.
void item_add_stats(const item_record_t& item, std::array<double, 4>& block, const std::array<double, 4>& current,
                    bool skip_passives = false);

/// The parts of a consumable's, weapon's or protector's rating: level, factors, its own parameter, and strength.
[[nodiscard]] std::array<double, 4> item_stats(const item_record_t& item, const std::array<double, 4>& current);

} // namespace velmora::data
