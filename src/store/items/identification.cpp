/*
 * Settles the curse and identification of a new item, and keeps what is known of each id in the
 * dungeon data. The curse is written first, because the identification step reads it. Inside a
 * dungeon an undecided id is rolled once and the outcome stored, so later items of that id share
 * it. An id learnt in play overrides both that roll and a request to hide.
 */
#include "store/items/identification.h"

#include "data/config.h"
#include "store/items/item.h"
#include "store/state/derived.h"
#include "store/state/reset.h"
#include "store/state/tables.h"

namespace velmora::data {
namespace {

using info::unit_flag_t;
using state_t = item_kind_state_t::state_t;

constexpr std::int32_t equipment_chance_cell = 38;
constexpr std::int32_t other_chance_cell = 39;

// A lucky roll sets the state alone and leaves the second member as it was, so known by chance is
// not yet the same as learnt.
constexpr item_kind_state_t learnt{state_t::known, true};

// Both fixed flags answer before the engine is touched, so an id that has one uses up no roll.
bool roll_known(const item_record_t& item, item_engines_t& engines) {
    if (item_info_has(item, unit_flag_t::identified_by_default)) {
        return true;
    }
    if (item_info_has(item, unit_flag_t::never_identified_by_chance)) {
        return false;
    }
    const double chance = config_double_or(item.is_equipment() ? equipment_chance_cell : other_chance_cell, 0);
    return item_luck().identification.roll(engines.identification, chance);
}

item_kind_state_t decided_state(const item_record_t& item, item_engines_t& engines) {
    item_kind_state_t kind = item_kind_state(item.id);
    if (kind.state == state_t::undecided) {
        kind.state = roll_known(item, engines) ? state_t::known : state_t::unknown;
        // kind is a copy, so without this write the next item of the id would roll again.
        edit_dungeon_data().item_kinds[item.id] = kind;
    }
    return kind;
}

// The order of the tests matters. A cursed weapon whose id merely rolled known stays unidentified,
// but once the id is learnt the first test wins.
void identify_in_dungeon(item_record_t& item, item_kind_state_t kind, identify_mode_t mode) {
    if (kind == learnt || mode >= identify_mode_t::reveal || item_info_has(item, unit_flag_t::identified_by_default)) {
        set_item_identified(item);
    } else if (mode == identify_mode_t::hide || item_info_has(item, unit_flag_t::always_cursed) ||
               (item.is_equipment() && item.is_cursed())) {
        set_item_identified(item, false);
    } else if (!item.has(item_flag::identified | item_flag::unidentified)) {
        set_item_identified(item, kind.state == state_t::known);
    }
}

} // namespace

item_kind_state_t item_kind_state(std::int32_t id) {
    const item_kind_map_t& kinds = dungeon_data().item_kinds;
    const auto found = kinds.find(id);
    return found == kinds.end() ? item_kind_state_t{} : found->second;
}

// An id that only rolled known still counts as news here, and from then on hide has no effect on
// it.
bool identify_item_kind(std::int32_t id) {
    if (id == 0 || item_kind_state(id) == learnt) {
        return false;
    }
    edit_dungeon_data().item_kinds[id] = learnt;
    return true;
}

void apply_item_state(item_record_t& item, item_engines_t& engines, curse_directive_t curse, identify_mode_t mode) {
    if (curse != curse_directive_t::leave && item.is_equipment()) {
        item.set(item_flag::cursed, curse != curse_directive_t::lift);
    }
    if (!store_hooks().in_dungeon()) {
        set_item_identified(item);
    } else if (item.id != 0) {
        identify_in_dungeon(item, decided_state(item, engines), mode);
    }
}

} // namespace velmora::data
