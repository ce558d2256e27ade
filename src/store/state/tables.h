#pragma once

#include "platform/os/byte_io.h"
#include "store/records/dung2_record.h"
#include "store/records/dungeon_record.h"
#include "store/records/item_record.h"
#include "store/records/small_records.h"
#include "store/records/status_record.h"
#include "store/records/valet_record.h"

#include <cstdint>

/// The game state, for the main thread. After a load a table is decoded on its first use, and a save writes anew only
/// the tables that were changed.
///
/// So each table has a getter for reading and an edit_ function for changing. Call the latter for every change: a
/// reference that is kept across a save would change the table unnoticed. A reset or a load ends all references.
namespace velmora::data {

[[nodiscard]] const info::level_record_t& pc_level_record();
[[nodiscard]] info::level_record_t& edit_pc_level_record();

/// The player characters that have joined.
[[nodiscard]] const id_set_t& exist_table();
[[nodiscard]] id_set_t& edit_exist_table();

/// The recruited companions.
[[nodiscard]] const valet_map_t& dvalet_table();
[[nodiscard]] valet_map_t& edit_dvalet_table();

/// The companions that are out with the player.
[[nodiscard]] const id_set_t& avalet_table();
[[nodiscard]] id_set_t& edit_avalet_table();

/// The attempts at capturing each race.
[[nodiscard]] const id_map_t& cvalet_table();
[[nodiscard]] id_map_t& edit_cvalet_table();

/// Youriki by unit id.
[[nodiscard]] const id_map_t& vyriki_table();
[[nodiscard]] id_map_t& edit_vyriki_table();

/// Youriki rank by unit id.
[[nodiscard]] const id_map_t& ryriki_table();
[[nodiscard]] id_map_t& edit_ryriki_table();

/// The best experience that each unit has held; the player's is under 0.
[[nodiscard]] const id_map_t& bexp_table();
[[nodiscard]] id_map_t& edit_bexp_table();

[[nodiscard]] const build_map_t& build_table();
[[nodiscard]] build_map_t& edit_build_table();

[[nodiscard]] const id_set_t& kill_table();
[[nodiscard]] id_set_t& edit_kill_table();

[[nodiscard]] const rdrp_t& rdrp_table();
[[nodiscard]] rdrp_t& edit_rdrp_table();

[[nodiscard]] const item_list_t& item_list(item_container_t container);
[[nodiscard]] item_list_t& edit_item_list(item_container_t container);

/// The item ids that an import refused.
[[nodiscard]] const id_set_t& notimport_table();
[[nodiscard]] id_set_t& edit_notimport_table();

[[nodiscard]] const shortcut_rows_t& shortcut_table();
[[nodiscard]] shortcut_rows_t& edit_shortcut_table();

[[nodiscard]] const result_record_t& result_table();
[[nodiscard]] result_record_t& edit_result_table();
/// Undecided again, with a change notice.
void reset_result_record();

// The three records below are made on their first use, and are in a save only once they exist.

[[nodiscard]] bool has_status_record();
[[nodiscard]] const status_data_t& status_data();
[[nodiscard]] status_data_t& edit_status_data();
void discard_status_record();

/// The party's TP, within its limit.
[[nodiscard]] std::int32_t status_count_clamped();
/// A companion's hit points: full_hp when it has no entry, 0 for id 0.
[[nodiscard]] double status_entry(std::int32_t unit_id);
/// False for id 0.
bool set_status_value(std::int32_t unit_id, double hp);

/// A fresh record takes its seed from the script values.
[[nodiscard]] bool has_dungeon_record();
[[nodiscard]] const dungeon_data_t& dungeon_data();
[[nodiscard]] dungeon_data_t& edit_dungeon_data();
/// The engine of a random word, for a draw that advances it: the record counts as changed.
[[nodiscard]] dungeon_engines_t::engine_t& dungeon_word(dungeon_word_t word);

[[nodiscard]] bool has_dung2_record();
[[nodiscard]] dung2_record_t& dung2_record();

/// Both of them.
void discard_dungeon_records();

/// The battle that was in progress when the loaded game was saved, until the battle takes it. Else empty.
[[nodiscard]] os::bytes_t& stored_battle_document();

} // namespace velmora::data
