#pragma once

#include "content/sources/sources.h"
#include "platform/os/code_page.h"
#include "support/sandbox.h"

#include <filesystem>
#include <span>
#include <vector>

namespace test {

/// Builds these sources of the sample game (paths below `sample_folder`) as the content tool does and writes what they
/// make into the test's game folder.
inline void write_sample_sources(const std::filesystem::path& sample_folder, std::span<const char* const> sources) {
    std::vector<content::archive_file_t> files;
    for (const char* source : sources) {
        files.push_back({os::to_wide(source, CP_UTF8), read_file(sample_folder / source), {}});
    }
    for (const content::archive_file_t& built : content::build_sources(files)) {
        write_file(game_folder() / os::to_utf8(built.path), built.bytes);
    }
}

} // namespace test
