#include "cellar_floor.h"

#include "drive/steps.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

std::unique_ptr<drive_t> start_sample_game(std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() / ("folgrin_bench_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("FOLGRIN_GAME_DIR", FOLGRIN_SAMPLE_GAME, 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return std::make_unique<drive_t>();
}

std::unique_ptr<drive_t>& cellar_floor() {
    static std::unique_ptr<drive_t> drive;
    if (drive) {
        return drive;
    }
    drive = start_sample_game("battle");
    std::ifstream steps(FOLGRIN_DUNGEON_STEPS);
    for (std::string line; std::getline(steps, line);) {
        if (line.starts_with("shot ")) {
            // The floor is laid out, and Mira, her companion and the rats stand on it.
            if (line == "shot floor.png") {
                break;
            }
            continue;
        }
        run_step(*drive, line);
    }
    drive->frames(60);
    return drive;
}

} // namespace bench
