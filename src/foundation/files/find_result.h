#pragma once

#include "platform/os/file_time.h"

#include <cstdint>
#include <string>

/// What a lookup found.
struct FileFindResult {
    std::u16string name; ///< of a loose file the full path, of a packed one the upper-case entry name
    std::uint64_t size = 0;
    os::file_time_t write_time;
    bool packed = false;
    bool is_folder = false;
};
