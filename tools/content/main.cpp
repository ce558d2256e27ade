#include "content/game_folder.h"
#include "platform/os/path.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: folgrin_content SOURCE_FOLDER GAME_FOLDER\n", stderr);
        return EXIT_FAILURE;
    }
    try {
        content::write_game_folder(os::from_native_path(argv[2]),
                                   content::read_source_folder(os::from_native_path(argv[1])));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "folgrin_content: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
