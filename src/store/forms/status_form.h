#pragma once

#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "store/records/status_record.h"

/// The saved forms of the status record and of conditions.
namespace velmora::data {

/// A list takes three elements of the array around it.
void read_timed_passives(timed_passive_map& list, kdl_cursor_t& cursor);
void write_timed_passives(kdl_writer_t& array, const timed_passive_map& list);

void read_status_data(status_data_t& status, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_status_data(const status_data_t& status);

} // namespace velmora::data
