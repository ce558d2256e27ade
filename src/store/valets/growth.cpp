/*
 * Computes a unit's parameters at a level by adding the gain of each level to its base values. On
 * top of that, the options can shift the level by a configured bonus and scale the maximum HP. A
 * unit without a growth record keeps its base values at every level.
 */
#include "store/valets/growth.h"

#include "data/config.h"
#include "data/tables/level.h"
#include "foundation/util/numeric.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::int32_t level_bonus_cell = 119;
constexpr std::int32_t hp_share_at_level_100_cell = 121;

parameters_t plain_growth(const info::unitinf_t& unit, std::int32_t level) {
    parameters_t base;
    std::ranges::copy(unit.unit.growth_base, base.begin());
    const info::growinf_t* const growth = info::find_growinf(unit.unit.growth_id);
    return growth ? accumulate_growth(base, growth->factor, growth->step, level) : base;
}

} // namespace

parameters_t accumulate_growth(const parameters_t& base, const parameters_t& factor, const parameters_t& step,
                               std::int32_t level) {
    // A closed form would round differently.
    parameters_t values = base;
    // Level 1 is the base itself, and lower levels give the same. Base 10, factor 0.1 and step 0.5
    // make 12 at level 2 and 14.5 at level 3. The wide counter lets the loop end even at the
    // largest level.
    for (std::int64_t n = 2; n <= level; ++n) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] += base[i] * factor[i];
            values[i] += static_cast<double>(n) * step[i];
        }
    }
    return values;
}

parameters_t unit_growth_values(const info::unitinf_t& unit, std::int32_t level, growth_options_t options) {
    if (!options.boosted && !options.special) {
        return plain_growth(unit, level);
    }
    const std::int32_t bonus = config_int_or(level_bonus_cell, 0);
    const bool included = options.special && options.level_includes_bonus;
    // For a special unit at level 120 with a bonus of 20, growth uses 120 if the level includes
    // the bonus, else 140. Boosted always adds it.
    parameters_t values = plain_growth(unit, options.boosted || !included ? saturating_add(level, bonus) : level);
    const double own_level = included ? static_cast<double>(level) - bonus : level;
    // With a share of 1, an own level of 50 multiplies the HP by 1.5 and one of 100 doubles it.
    values[parameter::max_hp] *= own_level / 100 * config_double_or(hp_share_at_level_100_cell, 1) + 1;
    return values;
}

double unit_growth_at_level(const info::unitinf_t& unit, std::int32_t level) {
    return std::max(1.0, plain_growth(unit, level)[parameter::max_hp]);
}

} // namespace velmora::data
