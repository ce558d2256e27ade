#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "cellar_floor.h"
#include "device/d3d/app.h"
#include "field/map/field_map.h"
#include "floor_scenery.h"
#include "frames.h"

// A battle frame as a player gets it on the sample's first cellar floor, against the same floor's scenery alone.
namespace {

using bench::as_frames;
using bench::cellar_floor;
using bench::measure;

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
