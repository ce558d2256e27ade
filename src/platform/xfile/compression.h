#pragma once

#include "platform/os/byte_io.h"

namespace xfile {

/// Inflates all that follows the header of a "tzip" or "bzip" file. Throws error_t.
[[nodiscard]] os::bytes_t inflate_body(os::byte_view_t compressed);

} // namespace xfile
