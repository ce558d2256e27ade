#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "device/d3d/app.h"
#include "drive/drive.h"
#include "drive/steps.h"
#include "field/map/field_map.h"
#include "floor_scenery.h"
#include "frames.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// A battle frame as a player gets it on the sample's first cellar floor, against the same floor's scenery alone.
namespace {

namespace fs = std::filesystem;
using bench::as_frames;
using bench::measure;

/// The whole game in this process, played from the title onto the first cellar floor. Both halves of the pair use
/// the same floor, so it is made once; the second lets it go.
std::unique_ptr<drive_t>& cellar_floor() {
    static std::unique_ptr<drive_t> drive;
    if (drive) {
        return drive;
    }
    const fs::path home = fs::temp_directory_path() / ("folgrin_bench_battle_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("FOLGRIN_GAME_DIR", FOLGRIN_SAMPLE_GAME, 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    drive = std::make_unique<drive_t>();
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

bool on_floor(benchmark::State& state) {
    if (!cellar_floor()->running() || !velmora::battle::current_battle()) {
        state.SkipWithError("no battle started in the cellars");
        return false;
    }
    const gfx::image_t picture = cellar_floor()->screen();
    state.counters["width"] = picture.width();
    state.counters["height"] = picture.height();
    return true;
}

/// The game's whole frame: the floor, the units, their shadows and the HUD, presented.
void busy_frame(benchmark::State& state) {
    if (on_floor(state)) {
        measure(state, [] { cellar_floor()->frames(); });
    }
}

/// The floor's field maps alone, under the battle's own camera, lens and lights, presented.
void scenery_alone(benchmark::State& state) {
    if (on_floor(state)) {
        const auto battle = velmora::battle::current_battle();
        const SFieldExtend settings = battle->scene().active;
        measure(state, [&] {
            bench::view(settings);
            D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
            CFieldMap::Draw(nullptr, settings, {}, battle->field().get());
            D3D_Device().present();
        });
    }
    cellar_floor().reset();
}

BENCHMARK(busy_frame)->Name("battle_frame/busy")->Apply(as_frames);
BENCHMARK(scenery_alone)->Name("battle_frame/scenery")->Apply(as_frames);

} // namespace
