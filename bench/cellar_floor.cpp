/*
 * Starts whole games inside the benchmark process and keeps them in static slots, so that several
 * benchmarks can share one played-in floor. Starting a game first empties the registered slots,
 * then prepares a fresh home folder and the environment, and constructs the drive last. The
 * cellar_floor functions return their slot when it is filled; otherwise they register it, start a
 * game and play the story's steps onto the floor. For a grown floor, a temporary game folder links
 * to the sample and adds a rebuilt room table.
 */
#include "cellar_floor.h"

#include "content/sources/records.h"
#include "drive/steps.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// Holds the addresses of slots, not games, so a registered slot must outlive the last call to
// end_kept_games. The slots in this file are static for that reason.
std::vector<std::unique_ptr<drive_t>*>& kept_games() {
    static std::vector<std::unique_ptr<drive_t>*> slots;
    return slots;
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The sample game with the first cellar's row of the room table laid loose over it, its cells grown.
std::string grown_game(floor_area_t area) {
    namespace fs = std::filesystem;
    // Blocks of 9 to 11 cells with rooms from 5: the sides times the root of two, or times two.
    const std::string_view sample_cells =
        R"("least_block_cells": [9, 9], "largest_block_cells": [11, 11], "least_room_cells": [5, 5])";
    // For twice the area, 9, 11 and 5 times 1.414 give 12.7, 15.6 and 7.1, rounded to 13, 16 and
    // 7. A least block then covers 169 cells in place of 81.
    const std::string_view grown_cells =
        area == floor_area_t::twice
            ? R"("least_block_cells": [13, 13], "largest_block_cells": [16, 16], "least_room_cells": [7, 7])"
            : R"("least_block_cells": [18, 18], "largest_block_cells": [22, 22], "least_room_cells": [10, 10])";
    std::string table = read_text(FOLGRIN_SAMPLE_SOURCE "/data/btRoom.table.json");
    // The match is on exact text, spacing included, and the first hit is replaced. An unreadable
    // file gives an empty string and ends in the same exception.
    const std::size_t at = table.find(sample_cells);
    if (at == std::string::npos) {
        throw std::runtime_error("the sample's first cellar row has changed");
    }
    table.replace(at, sample_cells.size(), grown_cells);

    // The area and the process id keep the folders of different sizes and runs apart.
    const fs::path folder =
        fs::temp_directory_path() /
        ("folgrin_bench_floor_" + std::to_string(static_cast<int>(area)) + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    // `data` is a real folder made just above, and linking throws if a name is taken, so the
    // sample game must have no top-level entry called `data`.
    for (const fs::directory_entry& entry : fs::directory_iterator(FOLGRIN_SAMPLE_GAME)) {
        fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    const os::bytes_t bytes = content::build_table(content::json_t::parse(table));
    // The temporary stream closes at the end of this statement, so the table is fully written
    // before the folder is handed to a game.
    std::ofstream(folder / "data" / "btRoom.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return folder.string();
}

/// Plays the story's steps up to the picture of the first cellar floor, and a second on it.
void play_onto_the_floor(drive_t& drive) {
    std::ifstream steps(FOLGRIN_DUNGEON_STEPS);
    for (std::string line; std::getline(steps, line);) {
        // No pictures are taken here; the shot lines are passed over, and the floor's one marks
        // where to stop, leaving later steps unplayed.
        if (line.starts_with("shot ")) {
            // The floor is laid out, and Mira, her companion and the rats stand on it.
            if (line == "shot floor.png") {
                break;
            }
            continue;
        }
        run_step(drive, line);
    }
    drive.frames(60);
}

} // namespace

void keep_until_the_end(std::unique_ptr<drive_t>& slot) {
    if (std::ranges::find(kept_games(), &slot) == kept_games().end()) {
        kept_games().push_back(&slot);
    }
}

void end_kept_games() {
    // Slots stay registered after the reset, so a game started later in the same slot is ended
    // too. Resetting an empty slot does nothing.
    for (std::unique_ptr<drive_t>* slot : kept_games()) {
        slot->reset();
    }
}

std::unique_ptr<drive_t> start_sample_game(std::string_view name) {
    return start_game(name, FOLGRIN_SAMPLE_GAME);
}

std::unique_ptr<drive_t> start_game(std::string_view name, const std::string& folder) {
    // One game runs in a process at a time.
    end_kept_games();
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() / ("folgrin_bench_" + std::string(name) + "_" + std::to_string(::getpid()));
    // Two games with the same name share this path within a process, so it is emptied to give the
    // second one a first start as well.
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("FOLGRIN_GAME_DIR", folder.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return std::make_unique<drive_t>();
}

// The slot becomes null when another game starts, and the next call plays from the title again.
// Callers should fetch it anew, not hold on to the game.
std::unique_ptr<drive_t>& cellar_floor() {
    static std::unique_ptr<drive_t> drive;
    if (drive) {
        return drive;
    }
    keep_until_the_end(drive);
    drive = start_sample_game("battle");
    play_onto_the_floor(*drive);
    return drive;
}

std::unique_ptr<drive_t>& cellar_floor(floor_area_t area) {
    if (area == floor_area_t::sample) {
        return cellar_floor();
    }
    static std::unique_ptr<drive_t> grown[2];
    std::unique_ptr<drive_t>& drive = grown[area == floor_area_t::twice ? 0 : 1];
    if (drive) {
        return drive;
    }
    keep_until_the_end(drive);
    // grown_game runs before start_game ends the kept games, so another area's game may still be
    // open while this folder is built.
    drive = start_game("battle_grown", grown_game(area));
    play_onto_the_floor(*drive);
    return drive;
}

} // namespace bench
