/*
 * Fills the effect kinds' service table with callbacks that look up the running battle anew at
 * each call, so none of them holds on to a system that has ended. Without a battle, questions
 * answer an empty list, null, false or level 0, and removals do nothing. The free helpers gather
 * lists and test cells; the two connect functions store them beside small lambdas.
 */
#include "battle/system/wiring_kind_services.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/unit_steps.h"
#include "battle/kinds/kind_services.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"

namespace velmora::battle {
namespace {

using units_t = std::vector<std::shared_ptr<unit::unit_t>>;

// The list shares ownership and is separate from the system's container, so a caller may remove
// units while walking it, and a removed unit lives at least until the list goes. The cast leaves
// out entries that are not units.
units_t floor_units() {
    units_t units;
    if (const system_t* system = system_t::current()) {
        for (const auto& [id, object] : system->units()) {
            if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
                units.push_back(std::move(unit));
            }
        }
    }
    return units;
}

/// The player, then every companion of the acting order.
units_t party_members() {
    units_t party;
    system_t* system = system_t::current();
    if (system == nullptr) {
        return party;
    }
    // Without a player the list starts with a companion, so the first entry is not certain to be
    // the player.
    if (auto player = system->player()) {
        party.push_back(std::move(player));
    }
    // The walk hands out plain references; the lookup by id turns each into a shared handle and
    // skips a companion the system does not find.
    system->for_each_valet([&](unit::valet_unit_t& valet) {
        if (auto member = system->find_unit(valet.id())) {
            party.push_back(std::move(member));
        }
    });
    return party;
}

std::vector<std::shared_ptr<unit::lower_t>> floor_objects() {
    std::vector<std::shared_ptr<unit::lower_t>> objects;
    if (const system_t* system = system_t::current()) {
        for (const system_t::floor_object_entry_t& entry : system->floor_objects()) {
            objects.push_back(entry.object);
        }
    }
    return objects;
}

// Unlike the floor objects' list, these pointers own nothing: one held past the removal of its
// trap may dangle.
std::vector<unit::ltrap_t*> floor_traps() {
    std::vector<unit::ltrap_t*> traps;
    if (const system_t* system = system_t::current()) {
        for (const system_t::floor_object_entry_t& entry : system->floor_objects()) {
            if (auto* trap = dynamic_cast<unit::ltrap_t*>(entry.object.get())) {
                traps.push_back(trap);
            }
        }
    }
    return traps;
}

/// A square of the size at the cell, on the floor's cells and off every other unit.
bool can_place(gameid::UNIT_ID id, std::int32_t size, std::int32_t x, std::int32_t y) {
    system_t* system = system_t::current();
    // Both tests come before the floor view is built, since that dereferences the system.
    if (system == nullptr || !system->floor()) {
        return false;
    }
    ai::battle_npc_floor_t floor(*system);
    return ai::can_place_at(floor, {x, y}, id, size);
}

void connect_floor(kinds::kind_services_t& services) {
    services.floor_setting = []() -> global_state_t* {
        system_t* system = system_t::current();
        return system != nullptr && system->floor() ? &system->global_state() : nullptr;
    };
    services.floor_level = [] {
        const system_t* system = system_t::current();
        return system != nullptr ? system->floor_context.level : 0;
    };
    services.floor_units = floor_units;
    services.party_members = party_members;
    services.unit_exists = [](gameid::UNIT_ID id) {
        const system_t* system = system_t::current();
        return system != nullptr && system->units().contains(id);
    };
    services.remove_floor_unit = [](gameid::UNIT_ID id) {
        if (system_t* system = system_t::current()) {
            system->remove_unit(id);
        }
    };
    services.floor_objects = floor_objects;
    services.floor_traps = floor_traps;
    services.remove_floor_object = [](gameid::UNIT_ID id) {
        if (system_t* system = system_t::current()) {
            system->remove_floor_object(id);
        }
    };
    // The floor run's index by cell is sorted again at its next question.
    services.floor_objects_changed = [] {
        const system_t* system = system_t::current();
        // Only a run that already has its index is touched; otherwise there is nothing to mark as
        // stale.
        if (const auto run = system != nullptr ? system->run() : nullptr; run && run->has_lowers()) {
            run->lowers().touch();
        }
    };
    // The unit's own id goes along so that its present square does not block it: at size 2, a step
    // from (4,4) to (5,4) overlaps itself.
    services.can_place_at = [](const unit::unit_t& unit, std::int32_t x, std::int32_t y) {
        return can_place(unit.id(), unit.size, x, y);
    };
    // A race has no unit yet, so 0 stands in the id's place and the size comes from the record.
    services.can_place_race = [](const info::unitinf_t& race, std::int32_t x, std::int32_t y) {
        return can_place(0, race.size, x, y);
    };
}

void connect_orders(kinds::kind_services_t& services) {
    // The pointer leads into the run, and the local handle ends on return, so it is valid only
    // while something else keeps the run.
    services.follow_up_queues = []() -> kinds::follow_up_queues_t* {
        system_t* system = system_t::current();
        const std::shared_ptr<main_t> run = system != nullptr ? system->run() : nullptr;
        return run ? &run->follow_ups : nullptr;
    };
    // False tells the caller that no battle took the entry.
    services.hand_over = [](handover_entry_t entry) {
        system_t* system = system_t::current();
        if (system == nullptr) {
            return false;
        }
        system->push_handover(entry);
        return true;
    };
    services.show_dark_suborder = [](act::action_t& order) {
        if (turn::turn_battle_t* battle = turn::turn_hooks().battle(system_t::current())) {
            turn::make_show_dark_so(order, *battle);
        }
    };
}

} // namespace

// The two halves fill different members, so their order is free.
void connect_kind_services() {
    kinds::kind_services_t& services = kinds::kind_services();
    connect_floor(services);
    connect_orders(services);
}

} // namespace velmora::battle
