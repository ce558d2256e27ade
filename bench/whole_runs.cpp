#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// The game as a process of its own, stepped by the driver: from its start to the title's first frame, and a run
// from the title down through every cellar.
namespace {

namespace fs = std::filesystem;

struct program_t {
    std::string drive;
    std::string game;
};

/// The whole game as this tree builds it.
program_t whole_game() {
    return {FOLGRIN_DRIVE_PROGRAM, FOLGRIN_SAMPLE_GAME};
}

/// The same driver and sample as a tree before the battle was added builds them, named by
/// $FOLGRIN_EARLIER_DRIVE and $FOLGRIN_EARLIER_GAME_DIR.
std::optional<program_t> earlier_game() {
    const char* drive = std::getenv("FOLGRIN_EARLIER_DRIVE");
    const char* game = std::getenv("FOLGRIN_EARLIER_GAME_DIR");
    if (!drive || !game) {
        return std::nullopt;
    }
    return program_t{drive, game};
}

struct run_t {
    bool ok = false;
    double seconds = 0;
    long peak_kib = 0;
};

/// Runs the driver on `steps` with a home folder of its own, as a player's first start.
run_t drive(const program_t& program, const std::string& steps) {
    const fs::path home = fs::temp_directory_path() / ("folgrin_bench_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path steps_file = home / "steps";
    std::ofstream(steps_file) << steps;

    const std::vector<std::string> settings{"HOME=" + home.string(), "FOLGRIN_GAME_DIR=" + program.game,
                                            "SDL_VIDEODRIVER=offscreen"};
    std::vector<char*> environment;
    for (const std::string& setting : settings) {
        environment.push_back(const_cast<char*>(setting.c_str()));
    }
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view name(*inherited);
        if (!name.starts_with("HOME=") && !name.starts_with("FOLGRIN_GAME_DIR=") &&
            !name.starts_with("SDL_VIDEODRIVER=")) {
            environment.push_back(*inherited);
        }
    }
    environment.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, steps_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&files, home.c_str());
    std::vector<char*> arguments{const_cast<char*>(program.drive.c_str()), nullptr};

    run_t run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.drive.c_str(), &files, nullptr, arguments.data(), environment.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.peak_kib = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    fs::remove_all(home);
    return run;
}

void measure_runs(benchmark::State& state, const program_t& program, const std::string& steps) {
    long peak = 0;
    for (auto _ : state) {
        const run_t run = drive(program, steps);
        if (!run.ok) {
            state.SkipWithError("the driver failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peak_kib);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

// One frame is the title's first: the start script runs in the first frame and shows it.
const std::string to_title = "frames 1\n";

void title_whole(benchmark::State& state) {
    measure_runs(state, whole_game(), to_title);
}

void title_earlier(benchmark::State& state) {
    const auto earlier = earlier_game();
    if (!earlier) {
        state.SkipWithError("set FOLGRIN_EARLIER_DRIVE and FOLGRIN_EARLIER_GAME_DIR to an earlier build");
        return;
    }
    measure_runs(state, *earlier, to_title);
}

// From the title through the story onto the first cellar floor, then down every floor and through the crab's fall.
void dungeon_run(benchmark::State& state) {
    std::stringstream steps;
    for (const char* path : {FOLGRIN_DUNGEON_STEPS, FOLGRIN_DUNGEON_FLOORS_STEPS}) {
        std::ifstream file(path);
        steps << file.rdbuf();
    }
    measure_runs(state, whole_game(), steps.str());
}

BENCHMARK(title_whole)->Name("title_start/whole")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(title_earlier)
    ->Name("title_start/before_battle")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(dungeon_run)->Name("dungeon_run")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
