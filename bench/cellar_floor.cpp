#include "cellar_floor.h"

#include "drive/steps.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

namespace {

std::vector<std::unique_ptr<drive_t>*>& kept_games() {
    static std::vector<std::unique_ptr<drive_t>*> slots;
    return slots;
}

} // namespace

void keep_until_the_end(std::unique_ptr<drive_t>& slot) {
    if (std::ranges::find(kept_games(), &slot) == kept_games().end()) {
        kept_games().push_back(&slot);
    }
}

void end_kept_games() {
    for (std::unique_ptr<drive_t>* slot : kept_games()) {
        slot->reset();
    }
}

std::unique_ptr<drive_t> start_sample_game(std::string_view name) {
    // One game runs in a process at a time.
    end_kept_games();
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
    keep_until_the_end(drive);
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
