/*
 * Applies passive records to a unit's base values, each as a share of the base plus a fixed
 * amount. Some functions return the finished values and others only the addition, which starts
 * from zero. Records are measured against the untouched base, so their order does not change the
 * outcome beyond rounding.
 */
#include "store/passives/parameters.h"

#include "data/tables/passive_kinds.h"
#include "store/items/equipment.h"
#include "store/items/stats.h"
#include "store/passives/queries.h"

namespace velmora::data {

void add_parameter_passive(parameters_t& sum, const parameters_t& base, const info::passiveinf_t& record,
                           double count) {
    // A negative index becomes a huge unsigned number, so this one test rejects both ends. With
    // base 200, rate 0.1, amount 5 and count 2, the sum grows by (20 + 5) * 2 = 50.
    if (const auto index = static_cast<std::size_t>(record.params[0]); index < sum.size()) {
        sum[index] += (record.rate() * base[index] + record.amount()) * count;
    }
}

parameters_t apply_parameter_passives(const parameters_t& base, const passive_map_t& map) {
    parameters_t values = base;
    for (const passive_entry_t& entry : map) {
        if (entry.kind == info::passive::parameter) {
            add_parameter_passive(values, base, *entry.passive.record, entry.count);
        }
    }
    return values;
}

double apply_parameter0_passives(double value, const passive_map_t& map) {
    // The lone value fills the first element, the rest being 0, and is read back as max_hp.
    return apply_parameter_passives({value}, map)[parameter::max_hp];
}

parameters_t unit_parameter_values(const parameters_t& base, const info::unitinf_t& unit, passive_sources_t sources) {
    passive_map_ptr holder;
    return apply_parameter_passives(base, valet_holder_map(holder, unit, sources, false));
}

double unit_master_value(double value, std::int32_t unit_id, std::int32_t level, std::int32_t rank) {
    const info::unitinf_t* const unit = info::find_unitinf(unit_id);
    if (!unit) {
        return value;
    }
    passive_map_ptr holder;
    return apply_parameter0_passives(
        value, valet_holder_map(holder, *unit, info::master_entries_for_level(unit_id, level, rank), false));
}

parameters_t player_parameter_bonus(std::int32_t player_id, const parameters_t& base) {
    parameters_t bonus{};
    for (const auto& [record, count] : passive_query(info::passive::parameter, *player_passives(player_id))) {
        add_parameter_passive(bonus, base, *record, count);
    }
    return bonus;
}

parameters_t passive_value_sum(const parameters_t& base, std::int32_t unit_id, const item_list_t& list,
                               const item_record_t* candidate, bool replace) {
    parameters_t sum{};
    passive_map_t passives;
    worn_ids_t worn{};
    for_each_worn_item(list, unit_id, candidate, replace, [&](const item_record_t& item) {
        item_add_stats(item, sum, base);
        // for_each_worn_item() has already chosen the items, so `all` stands in for the owner
        // test.
        item_passives(item, passives, 0, true);
        item_seal_passives(item, passives, 0, true);
        if (const std::optional<std::size_t> slot = worn_slot(item)) {
            worn[*slot] = item.id;
        }
    });
    // Sets can be judged only now that the worn ids are all known; an empty slot stays 0.
    for (const auto& [record, count] : passive_records(info::passive::set_bonus, passives)) {
        if (signs_match({record->params[0], record->params[1], record->params[2]}, worn)) {
            sum[parameter::attack] += (record->rate() * base[parameter::attack] + record->amount()) * count;
        }
    }
    return sum;
}

} // namespace velmora::data
