#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <string_view>

/// The files of fixed-size records. docs/tables.md describes the format.
namespace velmora {

inline constexpr std::string_view fld0_magic = "FLD0";
inline constexpr std::string_view fld1_magic = "FLD1";
inline constexpr std::size_t fld0_header_size = 8;
inline constexpr std::size_t fld1_header_size = 16;

/// The whole records of a file that can be used; none when the file is damaged. Logs every fault under the table's
/// name.
[[nodiscard]] os::byte_view_t fld_check_header(os::byte_view_t file, std::u16string_view name, std::size_t record_size);

/// What keeps a table of the data folder from being used.
enum class fld_fault_t { none, missing, damaged };

/// Whether the table of that name in the data folder is there with at least one whole record. Logs what
/// fld_check_header logs.
[[nodiscard]] fld_fault_t fld_fault(std::u16string_view name, std::size_t record_size);

/// The whole records of the table of that name in the data folder; none when it is damaged or missing.
[[nodiscard]] os::bytes_t fld_read(std::u16string_view name, std::size_t record_size);

} // namespace velmora
