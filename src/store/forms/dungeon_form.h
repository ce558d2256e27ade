#pragma once

#include "klib/kdl_value.h"
#include "store/records/dungeon_record.h"

/// The saved form of the dungeon record.
namespace velmora::data {

/// What the document lacks stays as it is. Two engines then advance by the clock, so that loading again does not bring
/// the same blows.
void read_dungeon_data(dungeon_data_t& data, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_dungeon_data(const dungeon_data_t& data);

} // namespace velmora::data
