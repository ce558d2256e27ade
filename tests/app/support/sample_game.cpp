#include "app/support/sample_game.h"

#include "support/sandbox.h"

#include <filesystem>

namespace test {

void install_sample_game() {
    std::filesystem::copy(SAMPLE_FOLDER, game_folder(), std::filesystem::copy_options::recursive);
}

std::filesystem::path drive_program() {
    return DRIVE_PROGRAM;
}

} // namespace test
