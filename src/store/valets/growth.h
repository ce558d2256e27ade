#pragma once

#include "data/tables/unit.h"
#include "store/records/parameters.h"

#include <cstdint>

/// A race's numbers at a level, before passives and equipment.
namespace velmora::data {

/// Each level n from 2 on adds base * factor + n * step.
[[nodiscard]] parameters_t accumulate_growth(const parameters_t& base, const parameters_t& factor,
                                             const parameters_t& step, std::int32_t level);

/// A boosted or special unit has the numbers of a higher level, and on top of that a share more hit points that grows
/// with its level.
struct growth_options_t {
    bool boosted = false;
    bool special = false;
    bool level_includes_bonus = false; ///< Of a special unit whose level was raised when it was made.
};

[[nodiscard]] parameters_t unit_growth_values(const info::unitinf_t& unit, std::int32_t level,
                                              growth_options_t options = {});

/// The hit points alone, at least 1.
[[nodiscard]] double unit_growth_at_level(const info::unitinf_t& unit, std::int32_t level);

} // namespace velmora::data
