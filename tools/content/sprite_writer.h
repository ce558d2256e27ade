#pragma once

#include "device/sprite/sprite_file.h"
#include "platform/os/byte_io.h"

namespace content {

/// The .spr file of a sheet. Throws std::runtime_error for what its version of the format cannot hold.
[[nodiscard]] os::bytes_t write_sprite_sheet(const sprite_file_t& sheet);

} // namespace content
