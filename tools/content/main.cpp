/*
 * Command line tool that turns a source folder into a game folder. It reads the sources, builds
 * the game's files from them, checks these and adds a tuning table if there is none, and only then
 * starts to write. A standard exception from any of these steps ends in a message on stderr and a
 * failure exit code.
 */
#include "content/config_writer.h"
#include "content/game_folder.h"
#include "content/sources/battle_tables.h"
#include "content/sources/sources.h"
#include "platform/os/path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

/// Every game reads tuning values as it starts, so one that brings none gets a table of zeros.
std::vector<content::archive_file_t> with_config(std::vector<content::archive_file_t> files) {
    const std::u16string path = u"data\\btConfig.dat";
    if (std::ranges::none_of(files, [&](const auto& file) { return os::same_name(file.path, path); })) {
        // Even with no cells given, write_config puts in the sentinels and the defaults of the
        // floor sizes.
        files.push_back({path, content::write_config({})});
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: folgrin_content SOURCE_FOLDER GAME_FOLDER\n", stderr);
        return EXIT_FAILURE;
    }
    try {
        const auto sources = content::read_source_folder(os::from_native_path(argv[1]));
        std::vector<content::archive_file_t> files = content::build_sources(sources);
        // Has to come before the next call, which moves the files away.
        content::require_battle_tables(files);
        content::write_game_folder(os::from_native_path(argv[2]), with_config(std::move(files)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "folgrin_content: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
