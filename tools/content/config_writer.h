#pragma once

#include "data/config.h"
#include "platform/os/byte_io.h"

#include <cstdint>
#include <map>

namespace content {

/// btConfig with these cells and the sentinels. The table has no gaps, so every other cell up to the last sentinel
/// is 0, or a floor size's default where 0 would be refused: name each value that a rule under test reads.
[[nodiscard]] os::bytes_t write_config(std::map<std::int32_t, velmora::config_cell_t> cells);

} // namespace content
