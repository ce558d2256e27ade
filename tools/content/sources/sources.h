#pragma once

#include "content/archive_writer.h"

#include <vector>

namespace content {

/// Turns a game's text sources into the files that the program reads, each by the ending of its name
/// (docs/game-folder.md). Other files pass as they are, but for the folder "parts", which only serves pictures.
/// Throws std::runtime_error with the name of the source that is at fault.
[[nodiscard]] std::vector<archive_file_t> build_sources(const std::vector<archive_file_t>& sources);

} // namespace content
