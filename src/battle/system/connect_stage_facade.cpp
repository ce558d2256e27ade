#include "battle/system/connect_stage_facade.h"

#include "battle/act/performance_builder.h"
#include "battle/logic/warping.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "core/scene/skip_input.h"
#include "device/d3d/app.h"
#include "interface/actor/hugs.h"
#include "interface/actor/steps.h"
#include "interface/actor/warp_executor.h"
#include "interface/stage_facade.h"
#include "scenario/state/hooks.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"

#include <memory>

namespace velmora::battle {
namespace {

Interface::stage_facade_t* stage_of(system_t& system) {
    return dynamic_cast<Interface::stage_facade_t*>(&system.facade());
}

/// A counted move's record names its user; its object is the warp state of the use, which knows the warper's place
/// and the mark it stands on meanwhile.
std::optional<Interface::warp_reading_t> read_warp(const Interface::warp_t& warp) {
    if (!warp.object) {
        return std::nullopt;
    }
    const auto* warping = static_cast<const logic::warping_t*>(warp.object.get());
    Interface::warp_reading_t reading;
    reading.unit = static_cast<gameid::UNIT_ID>(warp.source);
    reading.cells.origin = {warping->warper.x, warping->warper.y};
    reading.cells.origin_direction = warping->warper.facing;
    reading.cells.destination = {warping->destination.x, warping->destination.y};
    reading.cells.destination_direction = warping->destination.facing;
    reading.cells.returns = true;
    return reading;
}

} // namespace

void connect_stage_facade() {
    scene_hooks_t& hooks = scene_hooks();
    hooks.make_facade = [](system_t& system) -> std::unique_ptr<Interface::interface_t> {
        Interface::stage_facade_sources_t sources;
        sources.floor = [&system] { return system.floor().get(); };
        sources.fast_forward = [&system] { return system.boosted(); };
        return std::make_unique<Interface::stage_facade_t>(system, system, std::move(sources));
    };
    hooks.cockpit = [](system_t& system) -> Interface::cockpit_t* {
        Interface::stage_facade_t* stage = stage_of(system);
        return stage ? &stage->cockpit() : nullptr;
    };
    hooks.pick_view = [](system_t& /*system*/) -> std::optional<pick_view_t> {
        const D3DApp* app = D3DApp::instance();
        if (!app) {
            return std::nullopt;
        }
        return pick_view_t{app->kept.viewport, app->view_data.view_projection};
    };
    Interface::connect_hugs();
    Interface::step_hooks().warp_executor = Interface::warp_executor_for;
    Interface::warp_hooks().read = read_warp;
    act::battle_fast_forward() = [] {
        const system_t* system = system_t::current();
        return system && system->boosted();
    };
    // Every step of the player the map's markers decide again, and the floor map follows the reveal bit.
    hooks.reveal_floor = [](system_t& system) {
        if (Interface::stage_facade_t* stage = stage_of(system)) {
            stage->reveal_floor_and_redraw(
                (data::dungeon_data().floor_start_word & data::dungeon_data_t::reveals_map) != 0);
        }
    };
    // A story scene played inside a battle skips while the battle's skip input is held.
    scenario::hooks().battle.skip_input_held = [] { return system_t::current() != nullptr && core::skip_input_held(); };
}

} // namespace velmora::battle
