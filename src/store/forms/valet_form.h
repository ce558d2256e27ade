/*
 * Declares readers that fill companion and build maps owned by the caller, and writers that return
 * the finished document as bytes.
 */
#pragma once

#include "klib/kdl_value.h"
#include "store/records/valet_record.h"

/// The saved forms of companions.
namespace velmora::data {

void read_dvalet(valet_map_t& valets, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_dvalet(const valet_map_t& valets);

void read_builds(build_map_t& builds, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_builds(const build_map_t& builds);

} // namespace velmora::data
