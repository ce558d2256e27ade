#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "cellar_floor.h"
#include "device/d3d/app.h"
#include "field/map/field_map.h"
#include "floor_scenery.h"
#include "frames.h"
#include "shots.h"
#include "stratum/stratum.h"

#include <string>

// A battle frame as a player gets it on the sample's first cellar floor, against the same floor's scenery alone; and
// the same frame on that floor laid out larger.
namespace {

using bench::as_frames;
using bench::cellar_floor;
using bench::floor_area_t;
using bench::measure;

bool on_floor(benchmark::State& state, floor_area_t area) {
    if (!cellar_floor(area)->running() || !velmora::battle::current_battle()) {
        state.SkipWithError("no battle started in the cellars");
        return false;
    }
    const gfx::image_t picture = cellar_floor(area)->screen();
    state.counters["width"] = picture.width();
    state.counters["height"] = picture.height();
    const auto& floor = velmora::battle::current_battle()->floor();
    state.counters["cells"] = floor ? floor->cell_count() : 0;
    return true;
}

/// The game's whole frame: the floor, the units, their shadows and the HUD, presented. With `FOLGRIN_SHOTS` set, the
/// first frame is written there as `name`.png.
void busy_frame(benchmark::State& state, floor_area_t area, const std::string& name) {
    if (!on_floor(state, area)) {
        return;
    }
    std::unique_ptr<drive_t>& game = cellar_floor(area);
    if (const auto folder = bench::shots_folder()) {
        game->frames();
        bench::write_shot(game->screen(), *folder / (name + ".png"));
    }
    std::uint64_t frames = 0;
    const std::uint64_t draws_before = D3D_Device().submitted_draws();
    measure(state, [&] {
        game->frames();
        ++frames;
    });
    state.counters["draws"] = static_cast<double>(D3D_Device().submitted_draws() - draws_before) / frames;
}

/// The floor's field maps alone, under the battle's own camera, lens and lights, presented.
void scenery_alone(benchmark::State& state) {
    if (on_floor(state, floor_area_t::sample)) {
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

void grown_frame(benchmark::State& state, floor_area_t area, const std::string& name) {
    busy_frame(state, area, name);
    cellar_floor(area).reset();
}

BENCHMARK_CAPTURE(busy_frame, busy, floor_area_t::sample, "battle_frame")->Name("battle_frame/busy")->Apply(as_frames);
BENCHMARK(scenery_alone)->Name("battle_frame/scenery")->Apply(as_frames);
BENCHMARK_CAPTURE(grown_frame, twice, floor_area_t::twice, "battle_frame_twice_the_floor")
    ->Name("battle_frame/busy_on_twice_the_floor")
    ->Apply(as_frames);
BENCHMARK_CAPTURE(grown_frame, four_times, floor_area_t::four_times, "battle_frame_four_times_the_floor")
    ->Name("battle_frame/busy_on_four_times_the_floor")
    ->Apply(as_frames);

} // namespace
