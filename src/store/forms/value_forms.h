#pragma once

#include "foundation/strings/counted_string.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <vector>

/// The saved forms of the script values. Like all forms, a reader takes a document of any shape and never fails.
namespace velmora::data {

void read_ivalues(std::vector<std::int32_t>& values, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_ivalues(const std::vector<std::int32_t>& values);

void read_fvalues(std::vector<double>& values, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_fvalues(const std::vector<double>& values);

void read_svalues(std::vector<string_t>& values, const kdl_value_t& root);
[[nodiscard]] os::bytes_t write_svalues(const std::vector<string_t>& values);

} // namespace velmora::data
