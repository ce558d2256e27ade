/*
 * Makes the controllers that units keep their memory in and hands out references to them. A slot
 * of the unit is filled the first time it is asked for, or beforehand from saved forms by
 * make_controller. Npc controllers and the one-off unit pick both start from the unit's own
 * engine.
 */
#include "battle/logic/controller.h"
#include "battle/logic/resolver_services.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "klib/kdl_value.h"
#include "platform/os/clock.h"
#include "store/state/tables.h"

namespace velmora::battle::logic {

namespace {

/// Passive 84 names the units that an npc may pick from.
constexpr std::int32_t unit_pick_passive = 84;

// Each engine copies unit.seeds and skips its own index, so the streams start 0, 1, 2 and 3 steps
// in, and the unit's engine itself does not advance.
std::shared_ptr<ai_t> new_ai(const unit::unit_t& unit) {
    auto ai = std::make_shared<ai_t>();
    for (std::size_t i = 0; i < ai->engines.size(); ++i) {
        ai->engines[i] = unit.seeds;
        ai->engines[i].discard(i);
    }
    if ((unit.type & unit::type_bit::field_companion) != 0 && data::has_dung2_record()) {
        const data::dung2_record_t& marks = data::dung2_record();
        ai->store_count_a = marks.party_mark.count - 1;
        ai->store_count_b = marks.valet_mark_count - 1;
    }
    ai->incomplete = false;
    return ai;
}

} // namespace

pc_t& pc_of(unit::unit_t& unit) {
    if (!unit.pc) {
        unit.pc = std::make_shared<pc_t>();
    }
    return *unit.pc;
}

ai_t& ai_of(unit::unit_t& unit) {
    if (!unit.ai) {
        unit.ai = new_ai(unit);
    }
    return *unit.ai;
}

log_t& controller_of(unit::unit_t& unit) {
    if (dynamic_cast<unit::npc_unit_t*>(&unit)) {
        return ai_of(unit);
    }
    if (dynamic_cast<unit::player_unit_t*>(&unit)) {
        return pc_of(unit);
    }
    if (!unit.log) {
        unit.log = std::make_shared<log_t>();
    }
    return *unit.log;
}

controllers_t make_controller(const unit::unit_t& /*unit*/, const kdl_value_t& ai_form, const kdl_value_t& pc_form) {
    controllers_t slots;
    if (pc_form.is_array()) {
        slots.pc = restore_pc_controller(pc_form);
    }
    if (ai_form.is_array()) {
        slots.ai = restore_ai_controller(ai_form, os::clock_seconds());
    }
    return slots;
}

unit_pick_t make_unit_pick(const unit::unit_t& unit) {
    std::vector<id_range_t> ranges;
    for (const auto& [record, count] : unit.passive_value(unit_pick_passive)) {
        (void)count;
        ranges.push_back({record->params[0], record->params[1]});
    }
    std::vector<std::int32_t> ids;
    // The unit table is read only when some passive entry gave a range. The sort supplies the
    // ascending ids that the pick requires.
    if (!ranges.empty()) {
        for (const info::unitinf_t& record : info::unit_table.records()) {
            ids.push_back(record.id);
        }
        std::ranges::sort(ids);
    }
    return make_unit_pick(unit.seeds, ranges, ids);
}

// A delta of 0 and a unit that is no npc are allowed before ai_of is reached, because ai_of would
// create a controller.
bool npc_allows_change(unit::unit_t& unit, std::int32_t id, std::int32_t delta) {
    if (delta == 0 || !dynamic_cast<unit::npc_unit_t*>(&unit)) {
        return true;
    }
    return npc_allows_change(ai_of(unit), id, delta);
}

} // namespace velmora::battle::logic
