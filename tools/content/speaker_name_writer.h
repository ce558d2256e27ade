#pragma once

#include "platform/os/byte_io.h"
#include "scenario/message/speaker_names.h"

#include <span>

namespace content {

/// "data\mainName.dat". The first record is the default. Throws std::runtime_error for a text that is too long.
[[nodiscard]] os::bytes_t write_speaker_names(std::span<const scenario::speaker_name_t> records);

} // namespace content
