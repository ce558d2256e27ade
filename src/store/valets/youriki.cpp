/*
 * Keeps each companion's youriki and its rank, in two tables by unit id apart from the companion
 * record. Both setters clamp the value and write through change_value(). A rank is bought in two
 * steps: youriki_rank_quote() works out the reachable rank, its price and whether the player can
 * have it, and raise_youriki_rank() acts on that quote, copies the result to the other spoofers
 * and takes the money. The youriki is a requirement only and is not spent.
 */
#include "store/valets/youriki.h"

#include "data/config.h"
#include "data/tables/master.h"
#include "foundation/util/numeric.h"
#include "platform/math/convert.h"
#include "store/passives/parameters.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/id_maps.h"
#include "store/valets/spoofers.h"
#include "store/valets/valets.h"

#include <algorithm>

namespace velmora::data {
namespace {

using info::ranged_entry_t;
using result_t = youriki_rank_quote_t::result_t;

/// After it comes a pair of cells for each rank: the youriki that it requires, and its price.
constexpr std::int32_t rank_count_cell = 198;

constexpr std::int32_t last_rank_with_skill = 15;

std::int32_t rank_count() {
    return config_int_or(rank_count_cell, 0);
}

std::int32_t required_youriki(std::int32_t rank) {
    // Rank 1 uses cells 199 and 200, rank 3 uses 203 and 204: the requirement is the odd cell, the
    // price the even one after it.
    return config_int_or(rank_count_cell + 2 * rank - 1, 0);
}

std::int32_t price_of_ranks(std::int32_t from, std::int32_t to) {
    std::int32_t price = 0;
    // Leaves out the starting rank and includes the last: from 2 to 5 adds the prices of 5, 4 and
    // 3. Going down or staying costs 0.
    for (std::int32_t rank = to; rank > std::max(from, 0); --rank) {
        price = saturating_add(price, config_int_or(rank_count_cell + 2 * rank, 0));
    }
    return price;
}

/// The table is asked for only when there is something to change.
std::int32_t change_value(id_map_t& (*edit_table)(), std::int32_t unit_id, std::int32_t current, std::int32_t value) {
    // `current` must be what the table holds, since an equal value is taken as already stored and
    // is not written.
    if (unit_id == 0 || value == current) {
        return 0;
    }
    store_nonzero(edit_table(), unit_id, value);
    return math::wrapping_sub(value, current);
}

} // namespace

std::int32_t rank_value(std::int32_t rank) {
    return rank >= 1 && rank <= rank_count() ? required_youriki(rank) : 0;
}

std::int32_t youriki_limit() {
    std::int32_t limit = 0;
    for (std::int32_t rank = rank_count(); rank >= 1; --rank) {
        // Looks at every rank, as nothing here requires the last one to ask for the most. Without
        // ranks the limit is 0.
        limit = std::max(limit, required_youriki(rank));
    }
    return limit;
}

std::int32_t vyriki_value(std::int32_t unit_id) {
    return unit_value(vyriki_table(), unit_id);
}

std::int32_t set_youriki(std::int32_t unit_id, std::int32_t current, std::int32_t value) {
    return change_value(edit_vyriki_table, unit_id, current, within_limit(value, youriki_limit()));
}

std::int32_t set_youriki_by_id(std::int32_t unit_id, std::int32_t value) {
    return set_youriki(unit_id, vyriki_value(unit_id), value);
}

std::int32_t ryriki_value(std::int32_t unit_id) {
    return unit_value(ryriki_table(), unit_id);
}

std::int32_t youriki_rank_limit(std::int32_t unit_id) {
    const info::masterinf_t* const master = unit_id == 0 ? nullptr : info::find_masterinf(unit_id);
    if (!master) {
        return 0;
    }
    std::int32_t highest = 0;
    for (const ranged_entry_t& entry : master->entries) {
        if (entry.id != 0) {
            // Only an entry with an open start offers its `to` as a rank, the same kind that
            // youriki_rank_skill() looks for.
            highest =
                std::max<std::int32_t>(highest, entry.from == ranged_entry_t::open ? entry.to : ranged_entry_t::open);
        }
    }
    // Entries up to 10 under a rank count of 8 give 8. A negative count becomes 0, because a
    // negative limit would win in within_limit().
    return std::min(highest, std::max(rank_count(), 0));
}

std::int32_t set_youriki_rank(std::int32_t unit_id, std::int32_t current, std::int32_t rank) {
    // Checks neither money nor youriki; that is up to the quote. A unit without a master record
    // has a limit of 0, so its rank is removed.
    return change_value(edit_ryriki_table, unit_id, current, within_limit(rank, youriki_rank_limit(unit_id)));
}

std::int32_t set_youriki_rank_by_id(std::int32_t unit_id, std::int32_t rank) {
    return set_youriki_rank(unit_id, ryriki_value(unit_id), rank);
}

std::int32_t youriki_rank_skill(std::int32_t unit_id, std::int32_t rank) {
    const info::masterinf_t* const master = unit_id == 0 ? nullptr : info::find_masterinf(unit_id);
    if (!master || rank < 1 || rank > last_rank_with_skill) {
        return 0;
    }
    const auto entry = std::ranges::find_if(master->entries, [rank](const ranged_entry_t& candidate) {
        // The rank must match exactly: an entry for rank 5 gives nothing at rank 6.
        return candidate.from == ranged_entry_t::open && candidate.to == rank;
    });
    return entry == master->entries.end() ? 0 : entry->id;
}

youriki_rank_quote_t youriki_rank_quote(std::int32_t unit_id, std::int32_t from, std::int32_t to) {
    if (unit_id == 0) {
        return {};
    }
    // From rank 2 to a wanted 9 with a limit of 5, the target is 5, the cost covers ranks 3 to 5,
    // and the result is at best clamped.
    const std::int32_t target = within_limit(to, youriki_rank_limit(unit_id));
    youriki_rank_quote_t quote{
        .cost = price_of_ranks(from, target), .required = required_youriki(target), .target = target};
    // Only the target's requirement counts, not those of the ranks passed on the way.
    if (target != from && ivalue_at(ivalue::money) >= quote.cost && vyriki_value(unit_id) >= quote.required) {
        quote.result = target == to ? result_t::allowed : result_t::clamped;
    }
    return quote;
}

youriki_rank_quote_t youriki_rank_quote_to(std::int32_t unit_id, std::int32_t target) {
    return youriki_rank_quote(unit_id, ryriki_value(unit_id), target);
}

youriki_rank_quote_t youriki_rank_quote_by(std::int32_t unit_id, std::int32_t step) {
    return youriki_rank_quote_to(unit_id, saturating_add(ryriki_value(unit_id), step));
}

bool raise_youriki_rank(std::int32_t unit_id, std::int32_t step) {
    const youriki_rank_quote_t quote = youriki_rank_quote_by(unit_id, step);
    // A quote can point downwards at no cost: a companion at rank 7 whose limit is now 5 gets the
    // target 5 for a step of 1. That is not a raise, so nothing changes.
    if (quote.result == result_t::refused || quote.target < ryriki_value(unit_id)) {
        return false;
    }
    set_youriki_rank_by_id(unit_id, quote.target);
    // Follows the new rank, because it copies what the tables hold. The siblings' ranks add
    // nothing to the price.
    share_spoofer_youriki_by_id(unit_id);
    set_ivalue(ivalue::money, math::wrapping_sub(ivalue_at(ivalue::money), quote.cost));
    return true;
}

double valet_master_value(std::int32_t unit_id, double value) {
    return unit_master_value(value, unit_id, valet_level(unit_id), ryriki_value(unit_id));
}

} // namespace velmora::data
