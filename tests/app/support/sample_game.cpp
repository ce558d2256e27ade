#include "app/support/sample_game.h"

#include "support/sandbox.h"

#include <filesystem>

namespace test {
namespace {

void install(const char* folder) {
    using enum std::filesystem::copy_options;
    std::filesystem::copy(folder, game_folder(), recursive | overwrite_existing);
}

} // namespace

void install_bare_game() {
    install(BARE_FOLDER);
}

void install_sample_game() {
    install(SAMPLE_FOLDER);
}

void install_proving_game() {
    install(PROVING_FOLDER);
}

std::filesystem::path drive_program() {
    return DRIVE_PROGRAM;
}

} // namespace test
