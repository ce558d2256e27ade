/*
 * Works out what an item adds to its wearer's parameters. The contribution is split into strength,
 * factors and level, which all go to one parameter chosen by the item's kind, and a block of
 * changes to all four. One function adds the whole to a running block, and another lists the parts
 * as separate figures.
 */
#include "store/items/stats.h"

#include "data/tables/passive_kinds.h"
#include "store/items/item.h"
#include "store/passives/holders.h"

#include <optional>

namespace velmora::data {
namespace {

using info::unit_kind_t;

/// The parameter that an item's strength, factors and level go to.
std::optional<std::size_t> own_parameter(const item_record_t& item) {
    // An empty answer also marks an item without a rating: its strength counts as 0, and
    // item_stats gives four zeros.
    switch (item_kind(item)) {
    case unit_kind_t::consumable: return parameter::attack;
    case unit_kind_t::protector: return parameter::defence;
    case unit_kind_t::weapon:
        return (item.info->item.equipment_mask() & info::magical_weapon_bit) != 0 ? parameter::magic
                                                                                  : parameter::attack;
    default: return std::nullopt;
    }
}

parameters_t parameter_changes(const info::item_part_t& part, const parameters_t& current) {
    // Single precision, as in the table.
    std::array<float, 4> sums{};
    for (std::size_t slot = 0; slot < part.parameter_values.size(); ++slot) {
        if (const auto change = part.parameter(slot); change.used) {
            // Rates apply to the current value, not to the running sum, so they do not compound.
            // With a current value of 80, a rate of 0.5 and a plain 5 on the same parameter give
            // 45.
            sums[change.index] +=
                change.is_rate ? static_cast<float>(change.value * current[change.index]) : change.value;
        }
    }
    return {sums[0], sums[1], sums[2], sums[3]};
}

double factor_sum(const item_record_t& item) {
    const bool weapon = item_kind(item) == unit_kind_t::weapon;
    double sum = 0;
    for (const passive_entry_t& entry : passive_map_build(item)) {
        if (entry.kind == info::passive::equipment_bonus) {
            // The bonus record has one value for weapons at 0 and one for other items at 1. A
            // value of 4 with a count of 2 adds 8.
            sum += double{entry.passive.record->values[weapon ? 0 : 1]} * entry.count;
        }
    }
    return sum;
}

} // namespace

item_contribution_t item_stat_contribution(const item_record_t& item, const parameters_t& current, bool skip_passives) {
    const unit_kind_t kind = item_kind(item);
    if (kind != unit_kind_t::consumable && !info::is_equipment(kind)) {
        return {};
    }
    const bool refined = item.is_equipment() && takes_seals(kind);
    // Equipment without an own parameter still gives its parameter changes, but no strength.
    return {.strength = own_parameter(item) ? item.info->item.level_base : 0,
            .factor_sum = refined && !skip_passives ? factor_sum(item) : 0,
            .level_sum = refined ? item.level : 0.0,
            .parameters = parameter_changes(item.info->item, current)};
}

// The contribution is complete before the block changes, so both arguments may be the same object.
// When summing several items, a separate current block keeps the rates from growing with each
// item.
void item_add_stats(const item_record_t& item, parameters_t& block, const parameters_t& current, bool skip_passives) {
    const item_contribution_t added = item_stat_contribution(item, current, skip_passives);
    block = add_values(block, added.parameters);
    if (const std::optional<std::size_t> own = own_parameter(item)) {
        // Strength 30, factors 4 and level 2 raise the own parameter by 36, on top of what the
        // parameter changes gave it.
        block[*own] += added.strength + added.factor_sum + added.level_sum;
    }
}

std::array<double, 4> item_stats(const item_record_t& item, const parameters_t& current) {
    const std::optional<std::size_t> own = own_parameter(item);
    if (!own) {
        return {};
    }
    const item_contribution_t added = item_stat_contribution(item, current);
    // The four figures add up to what item_add_stats gives the own parameter, as long as passives
    // are not skipped there.
    return {added.level_sum, added.factor_sum, added.parameters[*own], added.strength};
}

} // namespace velmora::data
