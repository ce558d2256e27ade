/*
 * Forwards each accessor to its table in the store, where get() leaves the encoded blob alone and
 * edit() drops it, so that it is written anew. The status, dungeon and dung2 records live in
 * optionals that the first access fills. Even the reading functions for them therefore create a
 * record, so ask the matching has_ function first where its existence matters.
 */
#include "store/state/tables.h"

#include "data/config.h"
#include "store/state/store.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::int32_t max_tp_cell = 3;

store_table_t<item_list_t>& table_of(item_container_t container) {
    switch (container) {
    case item_container_t::strage: return store().strage;
    case item_container_t::delivery: return store().delivery;
    case item_container_t::items: break;
    }
    // The bag also serves for a value outside the enumeration.
    return store().items;
}

} // namespace

// clang-format off
const info::level_record_t& pc_level_record() { return store().pc.get(); }
// As with the other edit_ functions, the blob is dropped even if the caller then changes nothing,
// so use the getter when a change is not certain.
info::level_record_t& edit_pc_level_record() { return store().pc.edit(); }

const id_set_t& exist_table() { return store().exist.get(); }
id_set_t& edit_exist_table() { return store().exist.edit(); }

const valet_map_t& dvalet_table() { return store().dvalet.get(); }
valet_map_t& edit_dvalet_table() { return store().dvalet.edit(); }

const id_set_t& avalet_table() { return store().avalet.get(); }
id_set_t& edit_avalet_table() { return store().avalet.edit(); }

const id_map_t& cvalet_table() { return store().cvalet.get(); }
id_map_t& edit_cvalet_table() { return store().cvalet.edit(); }

const id_map_t& vyriki_table() { return store().vyriki.get(); }
id_map_t& edit_vyriki_table() { return store().vyriki.edit(); }

const id_map_t& ryriki_table() { return store().ryriki.get(); }
id_map_t& edit_ryriki_table() { return store().ryriki.edit(); }

const id_map_t& bexp_table() { return store().bexp.get(); }
id_map_t& edit_bexp_table() { return store().bexp.edit(); }

const build_map_t& build_table() { return store().build.get(); }
build_map_t& edit_build_table() { return store().build.edit(); }

const id_set_t& kill_table() { return store().kill.get(); }
id_set_t& edit_kill_table() { return store().kill.edit(); }

const rdrp_t& rdrp_table() { return store().rdrp.get(); }
rdrp_t& edit_rdrp_table() { return store().rdrp.edit(); }

const id_set_t& notimport_table() { return store().notimport.get(); }
id_set_t& edit_notimport_table() { return store().notimport.edit(); }

const shortcut_rows_t& shortcut_table() { return store().shortcut.get(); }
shortcut_rows_t& edit_shortcut_table() { return store().shortcut.edit(); }

const result_record_t& result_table() { return store().result.get(); }
result_record_t& edit_result_table() { return store().result.edit(); }

const status_data_t& status_data() { return store().status_record().get(); }
status_data_t& edit_status_data() { return store().status_record().edit(); }

const dungeon_data_t& dungeon_data() { return store().dungeon_record().get(); }
dungeon_data_t& edit_dungeon_data() { return store().dungeon_record().edit(); }
dungeon_engines_t::engine_t& dungeon_word(dungeon_word_t word) { return engine_of(edit_dungeon_data().engines, word); }

const item_list_t& item_list(item_container_t container) { return table_of(container).get(); }
item_list_t& edit_item_list(item_container_t container) { return table_of(container).edit(); }
// clang-format on

void reset_result_record() {
    store().result.reset();
    // Sent after the reset, and also when the record was fresh already.
    store_changed();
}

bool has_status_record() {
    return store().status.has_value();
}

void discard_status_record() {
    // Drops the content together with its blob, and the next access starts from a default record.
    store().status.reset();
}

std::int32_t status_count_clamped() {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a limit of 3, a stored 5 reads as 3; with a limit of -2 it reads as 0. The record keeps
    // its 5.
    return std::clamp(status_data().tp, 0, std::max(config_int_or(max_tp_cell, 1), 0));
}

double status_entry(std::int32_t unit_id) {
    // Answered before status_data(), so asking for id 0 does not create the record.
    if (unit_id == 0) {
        return 0;
    }
    const auto& entries = status_data().entries;
    // A lookup with find adds no entry for an unknown unit.
    const auto found = entries.find(unit_id);
    return found == entries.end() ? full_hp : found->second.hp;
}

bool set_status_value(std::int32_t unit_id, double hp) {
    if (unit_id == 0) {
        return false;
    }
    // Adds an entry for a unit that has none. The hit points are stored as given, without a range
    // check.
    edit_status_data().entries[unit_id].hp = hp;
    return true;
}

bool has_dungeon_record() {
    return store().dungeon.has_value();
}

bool has_dung2_record() {
    return store().dung2.has_value();
}

dung2_record_t& dung2_record() {
    // This record has no encoded form beside it, so one function serves for reading and changing.
    return has_dung2_record() ? *store().dung2 : store().dung2.emplace();
}

void discard_dungeon_records() {
    // The next dungeon_data() then makes a new record from the seed words of that time.
    store().dungeon.reset();
    store().dung2.reset();
}

os::bytes_t& stored_battle_document() {
    return store().battle;
}

} // namespace velmora::data
