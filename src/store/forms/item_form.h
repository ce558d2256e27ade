#pragma once

#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "store/records/item_record.h"

/// The saved forms of items.
namespace velmora::data {

[[nodiscard]] item_record_t read_item_record(const kdl_value_t& array);
/// Fills and closes the array.
void write_item_record(kdl_writer_t array, const item_record_t& item);

void read_item_list(item_list_t& list, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_item_list(const item_list_t& list);

} // namespace velmora::data
