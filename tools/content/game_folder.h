#pragma once

#include "content/archive_writer.h"

#include <string_view>
#include <vector>

// Folders are game paths (platform/os/path.h). Failures throw std::runtime_error.
namespace content {

/// Every file below a folder, with its path from there. Hidden files and folders are left out.
[[nodiscard]] std::vector<archive_file_t> read_source_folder(std::u16string_view folder);

/// Lays files out as the game expects them. The language descriptions lang_*.json stay loose, each top-level folder
/// lang_TAG goes into game_TAG.pak, whose presence offers that language, and all else goes into game.pak.
/// A script NAME.lua becomes NAME.scb, the name that the game loads it by.
void write_game_folder(std::u16string_view folder, std::vector<archive_file_t> files);

} // namespace content
