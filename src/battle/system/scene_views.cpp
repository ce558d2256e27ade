#include "battle/system/scene_views.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/resolve/area.h"
#include "battle/resolve/stratum_floor.h"
#include "battle/resolve/targets.h"
#include "battle/resolve/unit_scene.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "interface/interface.h"
#include "store/records/item_record.h"

namespace velmora::battle {

std::shared_ptr<turn::turn_battle_t> make_turn_view(system_t& system);
std::shared_ptr<logic::kind_floor_t> make_kind_view(system_t& system);

namespace {

/// The scene's floor-wide state in the turn code's terms.
void pull_floor_state(const global_state_t& state, turn::floor_state_t& floor) {
    for (std::size_t i = 0; i < floor.masks.size(); ++i) {
        floor.masks[i] = static_cast<std::int32_t>(state.flag_words[i]);
    }
    floor.time_stop = state.stop_watch;
    floor.loss = state.loss;
    floor.darkness = state.dkfh;
}

template <class Value>
void push_changed(const Value& now, const Value& pulled, Value& scene) {
    if (now != pulled) {
        scene = now;
    }
}

/// A unit scene that keeps the floor grid it reads alive with it.
struct owned_unit_scene_t {
    explicit owned_unit_scene_t(const stratum::stratum_t& floor, std::vector<std::shared_ptr<unit::unit_t>> units)
        : grid(floor), scene(grid, std::move(units)) {}
    logic::stratum_floor_t grid;
    logic::unit_scene_t scene;
};

std::vector<std::shared_ptr<unit::unit_t>> live_units(const system_t& system) {
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [id, object] : system.units()) {
        if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
            units.push_back(std::move(unit));
        }
    }
    return units;
}

/// Holds what a placement hands over until the stage has shown the newcomer.
void hold_until_shown(system_t& system, const std::shared_ptr<int>& counter) {
    if (counter) {
        static_cast<void>(system.facade().driver()->push(system.facade().release(counter)));
    }
}

void connect_floor_object_views(scene_view_hooks_t& hooks) {
    hooks.place_trap = [](system_t& system, const info::unitinf_t& record, logic::cell_t cell, bool ignite,
                          const std::shared_ptr<int>& counter, bool /*last*/) -> std::shared_ptr<unit::ltrap_t> {
        if (!info::is_trap(record.kind)) {
            return nullptr;
        }
        auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(
            make_floor_object(system, &record, {cell.x, cell.y}, 0, 0, nullptr, 0));
        if (trap && !ignite && record.has(info::unit_flag_t::ignitable)) {
            scene_views(system).dormant_traps.insert(trap->id());
        }
        hold_until_shown(system, counter);
        return trap;
    };
    hooks.place_item = [](system_t& system, const data::item_record_t& item, logic::cell_t cell, std::int32_t mode,
                          const std::shared_ptr<int>& counter) {
        auto made = make_floor_item(system, item.info, {cell.x, cell.y}, mode, item, nullptr).object;
        hold_until_shown(system, counter);
        return made;
    };
    hooks.is_dormant = [](system_t& system, const unit::ltrap_t& trap) {
        return scene_views(system).dormant_traps.contains(trap.id());
    };
    hooks.hide_trap = [](system_t& /*system*/, unit::ltrap_t& trap) {
        if (trap.record() == nullptr || !trap.record()->has(info::unit_flag_t::hidden_until_triggered)) {
            return false;
        }
        trap.ext = true;
        return true;
    };
}

const logic::body_t* body_in(const logic::battle_scene_t& scene, gameid::UNIT_ID id) {
    for (const logic::body_t& body : scene.units()) {
        if (body.id == id) {
            return &body;
        }
    }
    return nullptr;
}

/// The area and reach rules of resolution, asked on the scene's units as they stand now.
void connect_area_views(scene_view_hooks_t& hooks) {
    hooks.area_cells = [](system_t& system, const info::skillinf_t& area, const unit::unit_t& around) {
        std::vector<logic::cell_t> cells;
        const auto scene = unit_scene_of(system);
        const logic::body_t* user = scene ? body_in(*scene, around.id()) : nullptr;
        if (user == nullptr) {
            return cells;
        }
        logic::area_use_t request;
        request.skill = &area;
        request.user = user;
        request.direction = around.dir;
        const logic::area_result_t result = logic::collect_area(*scene, request);
        cells.assign(result.cells.begin(), result.cells.end());
        return cells;
    };
    hooks.skill_reaches = [](system_t& system, const unit::unit_t& user, const unit::unit_t& target,
                             const info::skillinf_t& skill) {
        const auto scene = unit_scene_of(system);
        const logic::body_t* from = scene ? body_in(*scene, user.id()) : nullptr;
        const logic::body_t* to = scene ? body_in(*scene, target.id()) : nullptr;
        return from != nullptr && to != nullptr && logic::skill_reaches_unit(*scene, *from, *to, skill);
    };
}

} // namespace

scene_views_t& scene_views(system_t& system) {
    if (!system.views_slot) {
        auto made = std::make_shared<scene_views_t>();
        pull_floor_state(system.global_state(), made->floor);
        made->pulled = made->floor;
        system.views_slot = std::move(made);
    }
    return *std::static_pointer_cast<scene_views_t>(system.views_slot);
}

void sync_floor_state(system_t& system) {
    scene_views_t& views = scene_views(system);
    global_state_t& state = system.global_state();
    for (std::size_t i = 0; i < views.floor.masks.size(); ++i) {
        if (views.floor.masks[i] != views.pulled.masks[i]) {
            state.flag_words[i] = static_cast<std::uint32_t>(views.floor.masks[i]);
        }
    }
    push_changed(views.floor.time_stop, views.pulled.time_stop, state.stop_watch);
    push_changed(views.floor.loss, views.pulled.loss, state.loss);
    push_changed(views.floor.darkness, views.pulled.darkness, state.dkfh);
    pull_floor_state(state, views.floor);
    views.pulled = views.floor;
}

scene_view_hooks_t& scene_view_hooks() {
    static scene_view_hooks_t hooks;
    return hooks;
}

turn::turn_battle_t& turn_view(system_t& system) {
    scene_views_t& views = scene_views(system);
    if (!views.turn_view) {
        views.turn_view = make_turn_view(system);
    }
    return *views.turn_view;
}

logic::kind_floor_t& kind_view(system_t& system) {
    scene_views_t& views = scene_views(system);
    if (!views.kind_view) {
        views.kind_view = make_kind_view(system);
    }
    return *views.kind_view;
}

std::shared_ptr<logic::battle_scene_t> unit_scene_of(system_t& system) {
    if (!system.floor()) {
        return nullptr;
    }
    auto owned = std::make_shared<owned_unit_scene_t>(*system.floor(), live_units(system));
    return {owned, &owned->scene};
}

void connect_scene_views() {
    turn::turn_hooks().battle = [](system_t* system) -> turn::turn_battle_t* {
        return system != nullptr ? &turn_view(*system) : nullptr;
    };
    logic::kind_floor_of() = [](const unit::unit_t& unit) -> logic::kind_floor_t* {
        return unit.main() != nullptr ? &kind_view(*unit.main()) : nullptr;
    };
    ai::skill_use_hooks().scene = [](unit::unit_t& unit) -> std::shared_ptr<logic::battle_scene_t> {
        return unit.main() != nullptr ? unit_scene_of(*unit.main()) : nullptr;
    };
    ai::think_hooks().sacrifice_mark = [](system_t& system) {
        sync_floor_state(system);
        return scene_views(system).floor.sacrifice;
    };
    ai::think_hooks().floor_kind = [](system_t& system) { return system.floor_context.kind(); };
    connect_floor_object_views(scene_view_hooks());
    connect_area_views(scene_view_hooks());
}

} // namespace velmora::battle
