#include "battle/ai/battle_floor.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/growth.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/placement.h"
#include "battle/logic/steps.h"
#include "battle/system/io.h"
#include "battle/system/io_floor.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "data/tables/condition.h"
#include "data/tables/unit.h"
#include "store/items/equipment.h"
#include "store/state/tables.h"

#include <array>

namespace velmora::battle {
namespace {

/// The supplies that an item's three record tests look for, in the order of the restriction bits that name them.
constexpr std::array<std::int32_t, 3> record_test_supplies{info::appearance::food, info::appearance::breakable,
                                                           info::appearance::last_supply};

const data::item_list_t& pack() {
    return data::item_list(data::item_container_t::items);
}

} // namespace

std::int32_t equipped_weapon_slot(const unit::unit_t& unit) {
    const std::int32_t wearer = unit.record() ? unit.record()->id : 0;
    if (wearer == 0) {
        return -1;
    }
    const auto found = data::find_equipped_item(pack(), wearer, data::equipment_slot_t::weapon);
    return found ? static_cast<std::int32_t>(*found) : -1;
}

bool battle_item_usable(std::int32_t slot) {
    if (slot < 0) {
        return false;
    }
    const std::shared_ptr<io_t> io = make_battle_io();
    return io && io->usable(static_cast<std::size_t>(slot)) == io_t::usability_t::now;
}

const info::skillinf_t* pack_item_skill(std::int32_t slot) {
    const auto& records = pack().records;
    if (slot < 0 || static_cast<std::size_t>(slot) >= records.size()) {
        return nullptr;
    }
    return io_detail::item_skill(records[static_cast<std::size_t>(slot)].id);
}

bool item_record_test(std::int32_t test, const info::unitinf_t& record) {
    if (test < 0 || test >= static_cast<std::int32_t>(record_test_supplies.size())) {
        return false;
    }
    return info::is_supply_of(record, record_test_supplies[static_cast<std::size_t>(test)]);
}

unit::unit_t* valet_on_field(const system_t& system, std::int32_t race) {
    const auto valet = system.unit_of_kind(race, false);
    return valet && (valet->type & unit::type_bit::field_companion) != 0 ? valet.get() : nullptr;
}

void connect_kinds_thinking() {
    // A condition given outside a use, such as the one a side step leaves, takes the condition's rows at strength 1.
    ai::think_hooks().apply_condition = [](unit::unit_t& unit, gameid::CONDITION_ID id) {
        if (const info::conditioninf_t* record = info::find_conditioninf(id)) {
            (void)unit::apply_condition_rows(unit, *record, 1.0);
        }
    };
    ai::predicate_hooks().record_test = item_record_test;
    // An award's receivers on the field: the player and the companions that stand there.
    ai::defeat_hooks().field = [] {
        ai::award_field_t field;
        const system_t* system = system_t::current();
        if (system == nullptr) {
            return field;
        }
        field.player = system->player().get();
        field.valet_on_field = [system](std::int32_t race) { return valet_on_field(*system, race); };
        return field;
    };
    // A step's passive is looked up as the unit's other passives are.
    logic::step_hooks().passive_entries = [](const unit::unit_t& unit, std::int32_t passive) {
        std::vector<const info::passiveinf_t*> entries;
        if (!unit.has_passive(passive)) {
            return entries;
        }
        for (const auto& [entry, count] : unit.passive_value(passive)) {
            entries.push_back(entry);
        }
        return entries;
    };
    ai::item_use_hooks_t& items = ai::item_use_hooks();
    items.equipped_slot = [](unit::unit_t& unit) { return equipped_weapon_slot(unit); };
    // The game-state door decides whether the item may be used now; the use itself is the npc's own resolution.
    items.use_item = [](unit::unit_t&, std::int32_t slot) { return battle_item_usable(slot); };
    items.item_skill = pack_item_skill;
}

} // namespace velmora::battle
