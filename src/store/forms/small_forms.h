#pragma once

#include "data/tables/level.h"
#include "klib/kdl_value.h"
#include "store/records/small_records.h"

#include <optional>

/// The saved forms of the id sets, the id maps and the records of a fixed size.
namespace velmora::data {

void read_id_set(id_set_t& ids, const kdl_value_t& root);
/// Also takes ids that are stored as text.
void read_notimport(id_set_t& ids, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_id_set(const id_set_t& ids);

void read_id_map(id_map_t& map, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_id_map(const id_map_t& map);

void read_pc_record(info::level_record_t& record, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_pc_record(const info::level_record_t& record);

void read_shortcut_rows(shortcut_rows_t& rows, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_shortcut_rows(const shortcut_rows_t& rows);

void read_result_record(result_record_t& record, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_result_record(const result_record_t& record);

void read_rdrp(rdrp_t& record, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_rdrp(const rdrp_t& record);

/// Takes one element: a null drops the engine, a number becomes its state, and anything else changes nothing.
void read_optional_engine(kdl_cursor_t& cursor, std::optional<Xorshift::xorshift_t<64>>& engine);

} // namespace velmora::data
