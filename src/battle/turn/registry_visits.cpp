/*
 * Queries and collections over the unit registry, each written as a small callback for one of its
 * two walks: a search that asks for any match, or a visit to the units. Collectors append to the
 * caller's list without clearing it. Flash orders are built from a list that the caller supplies
 * instead.
 */
#include "battle/turn/registry_visits.h"

#include "battle/act/value_orders.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

namespace velmora::battle::turn {

bool is_standing_supporter(const unit::unit_t& unit) {
    // Standing means at least one whole hit point, so a unit left with 0.5 does not count.
    if (unit.hp() < 1.0) {
        return false;
    }
    // The support flag is copied from the record the unit was made from.
    const info::unitinf_t* made_from = unit.origin_record();
    // A unit without an origin record can still qualify through the passive.
    return (made_from != nullptr && made_from->has(info::unit_flag_t::temporary)) ||
           unit.has_passive(supporter_passive);
}

bool any_standing_supporter(unit_registry_t& registry) {
    return registry.any_unit([](unit::unit_t& unit) { return is_standing_supporter(unit); });
}

void collect_standing_supporters(unit_registry_t& registry, std::vector<std::shared_ptr<unit::unit_t>>& out) {
    registry.for_each_unit([&out](unit::unit_t& unit) {
        if (is_standing_supporter(unit)) {
            // Shares ownership with the existing holders, so the unit stays alive as long as the
            // list does.
            out.push_back(std::static_pointer_cast<unit::unit_t>(unit.shared_from_this()));
        }
    });
}

bool any_unit_with_alarm_or_watch(unit_registry_t& registry) {
    return registry.any_unit(
        [](unit::unit_t& unit) { return unit.has_condition(alarm_condition) || unit.has_condition(watch_condition); });
}

void collect_unit_data_ids(unit_registry_t& registry, const std::function<void(gameid::RACE_ID)>& collect) {
    registry.for_each_unit([&collect](unit::unit_t& unit) {
        // Units without a data record are passed over, as there is no id to hand on.
        if (unit.hp() >= 1.0 && unit.record() != nullptr) {
            collect(unit.record()->id);
        }
    });
}

void collect_units_shared(unit_registry_t& registry, std::vector<std::shared_ptr<unit::unit_t>>& out) {
    registry.for_each_unit(
        [&out](unit::unit_t& unit) { out.push_back(std::static_pointer_cast<unit::unit_t>(unit.shared_from_this())); });
}

void collect_units_raw(unit_registry_t& registry, std::vector<unit::unit_t*>& out) {
    // These pointers own nothing and are valid only while something else keeps the units alive.
    registry.for_each_unit([&out](unit::unit_t& unit) { out.push_back(&unit); });
}

void flash_all_units_orders(const std::vector<std::shared_ptr<unit::unit_t>>& units, act::order_list_t& orders) {
    for (const std::shared_ptr<unit::unit_t>& unit : units) {
        auto order = std::make_shared<act::flash_unit_t>(unit->id());
        order->target = 0;
        order->targets.clear();
        order->chained = false;
        order->gated = false;
        orders.push_back(std::move(order));
    }
}

} // namespace velmora::battle::turn
