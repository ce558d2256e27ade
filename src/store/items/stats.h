#pragma once

#include "store/records/item_record.h"
#include "store/records/parameters.h"

#include <array>

/// What an item adds to its wearer's four parameters. Some of that is a rate of the current values.
namespace velmora::data {

struct item_contribution_t {
    // These three go to the parameter that the item's kind stands for.
    double strength = 0;
    double factor_sum = 0; ///< From its passives and seals.
    double level_sum = 0;

    parameters_t parameters{};
};

[[nodiscard]] item_contribution_t item_stat_contribution(const item_record_t& item, const parameters_t& current,
                                                         bool skip_passives = false);

/// Adds all of the contribution to the block.
void item_add_stats(const item_record_t& item, parameters_t& block, const parameters_t& current,
                    bool skip_passives = false);

/// The parts of a consumable's, weapon's or protector's rating: level, factors, its own parameter, and strength.
[[nodiscard]] std::array<double, 4> item_stats(const item_record_t& item, const parameters_t& current);

} // namespace velmora::data
