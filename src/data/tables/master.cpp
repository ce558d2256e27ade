/*
 * Selects the skills a race knows at a level and builds the party's deviltry view for one level.
 * Both results refer to entries inside the loaded tables instead of copying them. The view is
 * gathered in one pass in record order, which also fixes the step count for each DP cost; only
 * afterwards are the gains worked out and the entries sorted.
 */
#include "data/tables/master.h"

#include "data/tables/skill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::info {
namespace {

void reset_marked_entries(std::span<deviltryinf_t> records) {
    for (deviltryinf_t& record : records) {
        if (record.reset_marker != 0) {
            record.reset_marker = 0;
            record.entry = {.id = record.id, .from = 0, .to = ranged_entry_t::open, .rate = 1};
        }
    }
}

/// Each gain is rounded up, so that the stated number of steps does reach the cost.
std::map<std::int32_t, float> gains_per_step(const std::map<std::int32_t, std::uint32_t>& steps_to_cost) {
    std::map<std::int32_t, float> gains;
    std::int32_t previous_cost = 0;
    std::uint32_t previous_steps = 0;
    for (const auto& [cost, steps] : steps_to_cost) {
        // Relies on the steps growing with the cost, as their difference is the divisor. Cost 100
        // at 4 steps and 160 at 6 give 25 and 30, each then moved to the next larger float.
        const auto gain = static_cast<float>(static_cast<double>(cost - previous_cost) / (steps - previous_steps));
        gains[cost] = std::nextafter(gain, std::numeric_limits<float>::infinity());
        previous_cost = cost;
        previous_steps = steps;
    }
    return gains;
}

std::int32_t skill_order_of(const entry_ref_t& ref) {
    const skillinf_t* skill = skillinf_lookup(ref.entry->id);
    // An entry whose id has no skill sorts last.
    return skill ? skill->order : std::numeric_limits<std::int32_t>::max();
}

} // namespace

constinit fld_t<deviltryinf_t> deviltry_table{u"btDeviltry", reset_marked_entries};

std::vector<entry_ref_t> master_entries_for_level(std::int32_t id, std::int32_t level, std::int32_t max_level) {
    std::vector<entry_ref_t> known;
    const masterinf_t* master = id != 0 ? find_masterinf(id) : nullptr;
    if (!master) {
        return known;
    }
    known.reserve(master->entries.size());
    for (const ranged_entry_t& entry : master->entries) {
        // An entry with a level range gets the rank 0x7fff, which an ordinary max_level does not
        // reach. With from open and to 3, a max_level of 5 qualifies, while the range test cannot
        // hold.
        const std::int32_t rank = entry.from == ranged_entry_t::open ? entry.to : ranged_entry_t::open;
        if (entry.id != 0 && ((entry.from <= level && level < entry.to) || rank <= max_level)) {
            known.push_back({&entry});
        }
    }
    return known;
}

deviltry_view_t build_deviltry_view(std::int32_t level) {
    deviltry_view_t view;
    std::vector<entry_ref_t> without_cost;
    std::map<std::int32_t, std::uint32_t> steps_to_cost;
    std::uint32_t steps = 0;
    for (const deviltryinf_t& record : deviltry_table.records()) {
        const skillinf_t* skill = skillinf_lookup(record.id);
        if (!skill || record.required_level > static_cast<std::uint32_t>(level)) {
            continue;
        }
        if (skill->has(skill_flag_t::no_dp_cost)) {
            without_cost.push_back({&record.entry});
            continue;
        }
        view.entries.push_back({&record.entry});
        view.top = std::max<std::int32_t>(view.top, skill->dp_cost);
        // Keeps the steps strictly rising even where counts repeat: 3, 3, 10 become 3, 4, 10.
        steps = std::max<std::uint32_t>(record.count, steps + 1);
        steps_to_cost[skill->dp_cost] = steps;
    }
    view.steps = gains_per_step(steps_to_cost);
    std::ranges::stable_sort(view.entries, {}, skill_order_of);
    // Appended after the sort, so these stay last and in record order.
    view.entries.insert(view.entries.end(), without_cost.begin(), without_cost.end());
    return view;
}

} // namespace velmora::info
