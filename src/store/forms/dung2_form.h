#pragma once

#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "store/records/dung2_record.h"

/// The saved form of the second dungeon record.
namespace velmora::data {

[[nodiscard]] dung2_record_t read_dung2_record(const kdl_value_t& array);
/// Fills and closes the array.
void write_dung2_record(kdl_writer_t array, const dung2_record_t& record);

} // namespace velmora::data
