/*
 * Runs stealth npcs through a controller hook, shares tables of complete resistances between
 * units, and keeps per-npc results that are costly to rebuild. A stealth npc is marked by
 * init_stealth, joins a global weak list at its first controller call, and is then reached by
 * notify_watchers. Resistance tables are shared by group and live as long as some holder keeps
 * them.
 */
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"

#include <map>
#include <vector>

namespace velmora::battle::unit {

namespace {

constexpr std::int32_t stealth_passive = 91;
constexpr std::int32_t unlimited_turns_passive = 29;
constexpr std::int32_t turn_allowance_cell = 96;
constexpr std::int32_t default_turn_allowance = 2;

} // namespace

// The entries are weak, so being listed does not keep an npc alive; expired ones stay until
// notify_watchers sweeps them.
std::vector<std::weak_ptr<npc_unit_t>>& stealth_units() {
    static std::vector<std::weak_ptr<npc_unit_t>> units;
    return units;
}

void notify_watchers(std::vector<std::shared_ptr<act::order_t>>& orders, void* context,
                     const std::function<bool(const npc_unit_t&)>& here) {
    auto& units = stealth_units();
    // An npc may leave the floor while it acts, so the list is walked by place and tidied afterwards.
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The lock keeps the npc alive through its own call. An empty predicate lets every live
        // entry act, and since the size is read again each round, an npc registered meanwhile is
        // reached too.
        if (const auto npc = units[i].lock(); npc && (!here || here(*npc))) {
            npc->act_by_controller(orders, true, context);
        }
    }
    std::erase_if(units, [](const std::weak_ptr<npc_unit_t>& entry) { return entry.expired(); });
}

npc_unit_t::npc_unit_t(unit_params_t&& params) : unit_t(std::move(params)) {}

npc_unit_t::~npc_unit_t() = default;

bool npc_unit_t::is_held() const {
    return stealth_ && ai && ai->shown;
}

void npc_unit_t::init_stealth() {
    stealth_ = has_passive(stealth_passive);
    last_stealth_alpha_ = 1.0;
    // -1 means stealthy but not yet listed, 1 means listed or with no need to be.
    registration_ = stealth_ ? -1 : 1;
}

// Listing is put off until a controller call because shared_from_this needs a shared pointer that
// already owns the npc, which is not so during construction. Setting the flag to 1 first keeps the
// npc from being listed twice.
void npc_unit_t::register_stealth() {
    if (registration_ < 0) {
        registration_ = 1;
        stealth_units().push_back(std::static_pointer_cast<npc_unit_t>(shared_from_this()));
    }
}

void npc_unit_t::act_by_controller(std::vector<std::shared_ptr<act::order_t>>& orders, bool forced, void* context) {
    if (!stealth_) {
        return;
    }
    register_stealth();
    // Mode 0 means there is nothing to do, so the hook is not called.
    const std::int32_t mode = controller_mode(forced);
    if (mode != 0 && unit_hooks().npc_presence) {
        unit_hooks().npc_presence(*this, mode, false, orders, context);
    }
}

void npc_unit_t::hide_by_controller(std::vector<std::shared_ptr<act::order_t>>& orders, void* context) {
    if (!stealth_) {
        return;
    }
    register_stealth();
    // Hiding always asks for the forced mode and passes true to the hook where acting passes
    // false.
    const std::int32_t mode = controller_mode(true);
    if (mode != 0 && unit_hooks().npc_presence) {
        unit_hooks().npc_presence(*this, mode, true, orders, context);
    }
}

namespace {

/// The tens digit of a race id of 110 to 199 or 310 to 399; -1 for any other.
std::int32_t resist_group_of(gameid::RACE_ID race) {
    const bool listed = (race >= 110 && race <= 199) || (race >= 310 && race <= 399);
    return listed ? (race % 100) / 10 : -1;
}

} // namespace

const complete_resist_passives_t::result_t* complete_resist_passives_t::entry(gameid::RACE_ID race) {
    // A race outside this table's group gets null. Otherwise the result belongs to the table and
    // must not outlive it.
    if (resist_group_of(race) != group) {
        return nullptr;
    }
    // The group fixes the tens digit, so the last digit and the hundred pick the slot: race 123 is
    // group 2, slot 13, and race 323 is group 2, slot 3.
    slot_t& slot = entries_[static_cast<std::size_t>(race % 10 + (race < 200 ? 10 : 0))];
    if (slot.computed) {
        return slot.result.get();
    }
    // The flag is kept apart from the result so that a race with nothing to report, whose result
    // stays null, is not searched again.
    slot.computed = true;
    auto result = std::make_unique<result_t>();
    bool any = false;
    for (const info::passiveinf_t& row : info::find_passives(race)) {
        if (row.kind != 3 && row.kind != 5) {
            continue;
        }
        auto& triple = row.kind == 3 ? result->kind3 : result->kind5;
        for (std::size_t rate = 0; rate < row.values.size(); ++rate) {
            // A rate of 1.0 or more counts as complete; 0.99 is passed over. The set at the rate's
            // own position takes the row's first parameter.
            if (row.values[rate] >= 1.0f) {
                triple[rate].insert(row.params[0]);
                any = true;
            }
        }
    }
    if (any) {
        slot.result = std::move(result);
    }
    return slot.result.get();
}

std::shared_ptr<complete_resist_passives_t> complete_resist_passives(npc_unit_t& unit) {
    const gameid::RACE_ID race = unit.record() ? unit.record()->id : 0;
    const std::int32_t group = resist_group_of(race);
    if (group < 0) {
        return nullptr;
    }
    // The kept table is good only for its group, so a unit whose race has moved to another group
    // fetches a new one.
    if (unit.resist_table && unit.resist_group == group) {
        return unit.resist_table;
    }
    // Weak entries let a table go once its last holder drops it; the next request for that group
    // then starts an empty one.
    static std::map<std::int32_t, std::weak_ptr<complete_resist_passives_t>> shared;
    std::shared_ptr<complete_resist_passives_t> table = shared[group].lock();
    if (!table) {
        table = std::make_shared<complete_resist_passives_t>(group);
        shared[group] = table;
    }
    unit.resist_table = table;
    unit.resist_group = group;
    return table;
}

void npc_unit_t::equipment_stats(stat_block_t& out, const stat_block_t& /*base*/) const {
    // Equipment adds nothing to an npc, but the output must still be zeroed because the caller's
    // block may hold old values.
    out.fill(0);
}

void npc_unit_t::add_equipment_stats(stat_block_t& /*inout*/, const stat_block_t& /*base*/) const {}

turn_allowance_t npc_unit_t::kept_turn_allowance(const std::function<std::int32_t()>& count) {
    if (has_passive(unlimited_turns_passive)) {
        return {0, true};
    }
    // Zero stands for not counted yet, so a count that comes out as 0 is asked for again next
    // time. The unlimited passive is checked before this on every call and leaves the cache alone.
    if (turn_allowance_cache_ == 0) {
        turn_allowance_cache_ = count();
    }
    return {turn_allowance_cache_, false};
}

std::int32_t npc_unit_t::configured_turn_allowance() {
    return config_int_or(turn_allowance_cell, default_turn_allowance);
}

const data::passive_map_t& npc_unit_t::kept_passives(holder_builder_t build) const {
    if (!holder_cache_) {
        const passive_records_t sources = passive_records();
        const bool extra =
            (type & (type_bit::enemy_transformed | type_bit::player_transformed | type_bit::companion_transformed)) !=
            0;
        data::passive_map_ptr holder;
        if (record()) {
            (void)build(holder, *record(), sources, extra);
        }
        // When there is no record or the builder leaves the holder null, an empty map is kept
        // instead. That makes the dereference below valid and stops the build from running again.
        holder_cache_ =
            holder ? std::const_pointer_cast<data::passive_map_t>(holder) : std::make_shared<data::passive_map_t>();
    }
    return *holder_cache_;
}

} // namespace velmora::battle::unit
