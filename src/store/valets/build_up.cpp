/*
 * Prices levels from the highest one downward, adds the prices up into a list, and sells levels
 * from that list. A purchase first switches the companion to its best experience, raises it there,
 * shares the level with the spoofers and takes the money. Only then are the snapshots put back,
 * the companion's own last. One list answers both whether a purchase is possible and what it
 * costs.
 */
#include "store/valets/build_up.h"

#include "data/config.h"
#include "data/tables/unit.h"
#include "platform/math/convert.h"
#include "store/state/script_values.h"
#include "store/valets/spoofers.h"
#include "store/valets/valets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::data {
namespace {

using info::level_result_t;

constexpr std::int32_t level_count_cell = 10;
constexpr std::int32_t last_price_cell = 11;
constexpr std::int32_t price_factor_cell = 12;
constexpr std::int32_t price_addend_cell = 13;

constexpr std::int32_t default_level_count = 99;
constexpr std::int32_t default_last_price = 999'999;
constexpr std::int32_t default_price_addend = 100;

constexpr double price_unit = 10;

std::int32_t last_price() {
    return config_int_or(last_price_cell, default_last_price);
}

/// What the companion had gathered toward its next level is kept, unless it reaches the cap.
void raise_levels(valet_record_t& valet, std::int32_t levels) {
    const info::level_record_t old = valet.level;
    // What lies above the start of the current level: 1,250 experience in a level that starts at
    // 1,200 carries 50.
    const std::int32_t carry = math::wrapping_sub(old.experience, info::exp_for_level(old.level));
    const std::int32_t target = old.level + levels;
    set_valet_level(valet, target);
    if (carry > 0) {
        add_valet_exp(valet, carry);
        // The carry may itself complete a level. If 10 plus 3 bought levels ends at 14, the
        // companion goes back to 13, so that only paid levels count.
        if (target < valet.level.level) {
            set_valet_level(valet, target);
        }
    }
    // Only for a purchase that reaches the cap, not for a companion that was there before.
    if (old.level < level_cap() && valet.level.level >= level_cap()) {
        reset_valet_exp(valet, true);
    }
}

level_result_t::kind_t kind_of_change(const info::level_record_t& old, std::int32_t level) {
    using enum level_result_t::kind_t;
    if (level > old.level) {
        // With level 5 and a former maximum of 12, a rise to 8 or 12 is "rose" and one to 13 is
        // "new_max".
        return old.max_level < level ? new_max : rose;
    }
    return level == old.level ? unchanged : fell;
}

} // namespace

std::vector<std::int32_t> buildup_cost_table() {
    const double factor = config_double_or(price_factor_cell, 1);
    const double addend = config_int_or(price_addend_cell, default_price_addend);
    // A negative count must become 0 before the cast, or it would turn into a huge size.
    const auto levels = static_cast<std::size_t>(std::max(config_int_or(level_count_cell, default_level_count), 0));

    std::vector<std::int32_t> prices(levels + 1);
    std::int32_t price = last_price();
    for (std::size_t level = levels; level >= 1; --level) {
        prices[level] = price;
        // Cuts down to a multiple of 10. With a factor of 0.5 and an addend of 100, a price of
        // 999,999 gives 500,099.5 and so 500,090 for the level below. The top price itself is not
        // rounded.
        price = math::to_int(std::trunc((price * factor + addend) / price_unit) * price_unit);
    }
    return prices;
}

std::int32_t buildup_price(std::int32_t level) {
    if (level < 1) {
        return 0;
    }
    // Builds the whole table for one price; for many levels, take the table once.
    const std::vector<std::int32_t> prices = buildup_cost_table();
    return level < std::ssize(prices) ? prices[level] : last_price();
}

std::vector<std::int32_t> buildup_cost_range(std::int32_t from, std::int32_t to, bool affordable) {
    const std::vector<std::int32_t> prices = buildup_cost_table();
    from = std::max(from, 0);
    to = std::min(to, static_cast<std::int32_t>(prices.size() - 1));
    if (from >= to) {
        return {};
    }
    // A sum that no purse can hold must not wrap round into a bargain.
    const std::int32_t limit = affordable ? ivalue_at(ivalue::money) : std::numeric_limits<std::int32_t>::max();
    // The entry for no levels at all is there even without money. From level 3, with prices of
    // 100, 110 and 120 and a purse of 250, the list is {0, 100, 210}, as 330 is too much.
    std::vector<std::int32_t> sums{0};
    for (std::int32_t level = from + 1; level <= to; ++level) {
        const std::int64_t sum = std::int64_t{sums.back()} + prices[level];
        if (sum > limit) {
            break;
        }
        sums.push_back(static_cast<std::int32_t>(sum));
    }
    return sums;
}

std::vector<std::int32_t> valet_buildup_costs(std::int32_t unit_id, bool affordable) {
    const valet_record_t* const valet = find_valet(unit_id);
    return valet ? buildup_cost_range(valet_best_level(*valet), level_cap(), affordable) : std::vector<std::int32_t>();
}

std::optional<level_result_t> build_up_valet(std::int32_t unit_id, std::int32_t levels) {
    const std::vector<std::int32_t> costs = valet_buildup_costs(unit_id, true);
    // Covers an unknown companion, the cap and the purse at once, since each shortens the list.
    // Buying 3 levels needs 4 entries.
    if (levels < 1 || levels >= std::ssize(costs)) {
        return std::nullopt;
    }
    valet_record_t& valet = *edit_valet(unit_id);
    // The price counts from the current level when that is the best, so the purchase must start there too.
    raise_best_exp(valet);
    const exp_snapshot_t own_snapshot = use_best_exp(unit_id, true);
    // Copied after the switch to the best experience, so the result compares with that and not
    // with the level held before the call.
    const info::level_record_t old = valet.level;
    raise_levels(valet, levels);

    std::vector<exp_snapshot_t> snapshots;
    if (const info::unitinf_t* const unit = info::find_unitinf(unit_id)) {
        share_spoofer_level(*unit, snapshots);
    }
    // This sum passed the comparison with the purse when the list was made.
    set_ivalue(ivalue::money, math::wrapping_sub(ivalue_at(ivalue::money), costs[levels]));
    // Taken while the record still shows the bought level, before the snapshots are put back.
    const level_result_t result{kind_of_change(old, valet.level.level), old.max_level, valet.level.max_level};

    apply_exp_snapshots(snapshots);
    restore_exp(own_snapshot);
    return result;
}

} // namespace velmora::data
