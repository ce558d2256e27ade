// The records that a use's presentation copies from its units when the use is resolved, so that the orders never
// read a live unit while they play.

#include "battle/act/participant.h"
#include "battle/logic/controller.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/unit_scene.h"
#include "battle/unit/kinds.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

namespace velmora::battle::act {

namespace {

constexpr gameid::CONDITION_ID silencing_condition = 0x24000005;

/// Whether an npc keeps itself hidden (its controller's shown byte); the controller is only read, never made here.
bool shown(const unit::unit_t& unit) {
    return dynamic_cast<const unit::npc_unit_t*>(&unit) && unit.ai && unit.ai->shown;
}

} // namespace

detail::pre_unit_t::pre_unit_t(const unit::unit_t& unit)
    : id(unit.id()), data_id(unit.record() ? unit.record()->id : 0), data(unit.record()), shape(unit.type),
      held(unit.has_condition(silencing_condition)), present(shown(unit)), was_present(present),
      flag(unit.forced_active), active(logic::use_hooks().is_active_unit(unit)) {}

pre_unit_t::pre_unit_t(const unit::unit_t& unit) : detail::pre_unit_t(unit), area(unit.rect), shown_area(unit.rect) {}

unit_t::unit_t(const unit::unit_t& unit) : pre_unit_t(unit) {}

subject_t::subject_t(const unit::unit_t& unit) : unit_t(unit) {}

user_t::user_t(const unit::unit_t& unit, bool confused, bool keep_passives, std::int32_t used_record)
    : unit_t(unit), battle(logic::use_hooks().run_of(unit).get()), direction(unit.dir),
      npc_hit_serial(dynamic_cast<const unit::npc_unit_t*>(&unit) && unit.ai ? unit.ai->hit_serial : 0),
      confused(confused), keep_passives(keep_passives) {
    // The presentation lays the used record's range out as the rules did, steps included.
    if (const info::skillinf_t* used = info::skillinf_lookup(used_record)) {
        range_modifiers = logic::range_modifiers(unit, *used);
    }
    if (keep_passives) {
        unit::passive_display_t display = unit.passive_display();
        passive_ids = std::move(display.ids);
        passive_entries.reserve(display.entries.size());
        for (const unit::passive_entry_t& entry : display.entries) {
            passive_entries.push_back({entry.id, entry.a, entry.b});
        }
    }
}

} // namespace velmora::battle::act
