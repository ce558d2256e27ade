#pragma once

#include "content/sources/json.h"
#include "platform/os/byte_io.h"

// Files of fixed-size records, from a source that names its columns:
//
//     {"size": 12, "columns": {"id": [0, "i32"], "name": ["0x04", "text", 8]}, "rows": [{"id": 1, "name": "one"}]}
//
// The types are i8, u8, i16, u16, i32, u32, f32, f64, and with a capacity text (UTF-8) and wide (UTF-16). A list of
// numbers fills one field after another. What a row leaves out is zero, but for a float column marked as one that may
// be unset, such as "scale": [12, "f32", "unset"], whose readers take NaN for a value not given.
namespace content {

/// The records alone.
[[nodiscard]] os::bytes_t build_records(const json_t& source);
/// With the header of a data table (docs/tables.md).
[[nodiscard]] os::bytes_t build_table(const json_t& source);

} // namespace content
