// The stage facade's construction, where its commands run, its waits, calls and sounds, and what the HUD asks of the
// stage.

#include "interface/stage_facade.h"

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "core/scene/script_calls.h"
#include "core/world/has_3d.h"
#include "data/config.h"
#include "device/d3d/app.h"
#include "interface/actor/body.h"
#include "interface/actor/motion_table.h"
#include "interface/hud/floor_map.h"
#include "interface/hud/overlays.h"
#include "interface/stage_radar.h"
#include "interface/waits.h"
#include "platform/os/code_page.h"
#include "stratum/stratum.h"

#include <utility>

namespace velmora::Interface {

// Ties the battle stage, the HUD and the radar's list of subjects together behind one object. The
// stage is built first, because the radar list takes it and the HUD receives the facade itself as
// its host. Commands and waits pass straight to the stage, which builds their nodes, while the
// host methods answer the HUD from the stage, the radar list, the floor source and the Direct3D
// app. Callbacks left with the stage and in the shared light table point back at the facade, so
// teardown has to follow a fixed order.
stage_facade_t::stage_facade_t(core::core_t& core, core::has_3d_t& world, stage_facade_sources_t sources)
    : core_(&core), world_(&world), sources_(std::move(sources)), layer_(core, world),
      stage_(std::make_unique<implement_t>(layer_)), radar_(std::make_unique<stage_radar_subjects_t>(*stage_)) {
    // While the battle plays, the bodies it loads share one model loader.
    keep_load_accelerator(kept_loaders_);
    // Made in the constructor's body because the HUD may question its host from here on, and by
    // now stage_, radar_ and world_ are ready to answer.
    cockpit_ = std::make_shared<cockpit_t>(static_cast<cockpit_host_t&>(*this));
    stage_->hooks.hud_relocate = [this](gameid::UNIT_ID unit, std::int32_t /*to*/) {
        // The radar list hears of the erasure too, since actor_change_count() adds its count to
        // the number of actors made.
        radar_->actor_erased();
        // The destructor drops the cockpit before the stage, so a relocation raised while the
        // stage ends finds cockpit_ empty here.
        if (cockpit_) {
            // A companion whose actor leaves the stage takes its panel with it.
            cockpit_->remove_valet(static_cast<std::int32_t>(unit), false);
        }
    };
    connect_lights();
    // A cell without a value answers nullopt, which keeps a missing entry apart from a configured
    // 0.
    stage_->hooks.config_float = [](std::int32_t cell) -> std::optional<float> {
        const config_cell_t* value = config_cell(cell);
        if (!value) {
            return std::nullopt;
        }
        return velmora::config_float(*value);
    };
}

stage_facade_t::~stage_facade_t() {
    if (lights_connected_) {
        // The table is shared and light_override captures this facade, so the callbacks are
        // emptied before the cockpit they read goes away.
        stage_lights() = {};
    }
    // The HUD goes first: its panels ask the stage while they end.
    cockpit_.reset();
    // Members are destroyed in reverse order of declaration, which would end radar_ before stage_.
    // The explicit reset lets the stage end while hud_relocate can still reach radar_.
    stage_.reset();
}

void stage_facade_t::connect_lights() {
    // While the darkness is lit, models draw without its negative light and with the base ambient colour.
    stage_lights_t& lights = stage_lights();
    lights.light_override = [this]() -> std::optional<light_override_t> {
        const dark_light_t dark = cockpit_ ? cockpit_->dark_light() : dark_light_t{};
        // An override needs both a lit darkness and a slot of 0 or more; slot -1 gives none even
        // while lit.
        if (!dark.lit || dark.slot < 0) {
            return std::nullopt;
        }
        return light_override_t{dark.slot, dark.base_ambient};
    };
    // The app is looked up at each call and no device pointer is stored, so the callbacks follow
    // the current device and cope with there being none.
    const auto device = []() -> gfx::device_t* {
        const D3DApp* app = D3DApp::instance();
        return app ? app->device() : nullptr;
    };
    lights.light_enabled = [device](std::int32_t light) -> std::optional<bool> {
        const gfx::device_t* on = device();
        // nullopt says the state cannot be read, unlike false for a light that is off. The sign is
        // tested before the cast, which would turn -1 into 4294967295.
        if (!on || light < 0) {
            return std::nullopt;
        }
        return on->light_enabled(static_cast<unsigned>(light));
    };
    lights.enable_light = [device](std::int32_t light, bool enabled) {
        if (gfx::device_t* on = device(); on && light >= 0) {
            on->enable_light(static_cast<unsigned>(light), enabled);
        }
    };
    lights.ambient = [device]() -> std::optional<std::uint32_t> {
        const gfx::device_t* on = device();
        return on ? std::optional<std::uint32_t>(on->render_state(D3DRS_AMBIENT)) : std::nullopt;
    };
    lights.set_ambient = [device](std::uint32_t colour) {
        if (gfx::device_t* on = device()) {
            on->set_render_state(D3DRS_AMBIENT, colour);
        }
    };
    lights_connected_ = true;
}

std::shared_ptr<driver::container_t> stage_facade_t::driver() {
    return stage_->driver();
}

std::shared_ptr<driver::container_t> stage_facade_t::front_driver() {
    return stage_->front_driver();
}

// Sets a barrier in the front container for what is_actor_t matches for the unit;
// after_actor_back() asks the stage for a watch instead.
node_ptr stage_facade_t::after_actor(gameid::UNIT_ID unit) {
    return stage_->front_driver()->barrier_if(is_actor_t(unit));
}

node_ptr stage_facade_t::after_actors(const std::vector<gameid::UNIT_ID>& units) {
    return stage_->front_driver()->barrier_if(is_actors_t(units));
}

node_ptr stage_facade_t::after_actor_back(gameid::UNIT_ID unit) {
    return stage_->watch_actor(unit);
}

node_ptr stage_facade_t::after_actors_back(const std::vector<gameid::UNIT_ID>& units) {
    return stage_->watch_actors(units);
}

// Waits.

node_ptr stage_facade_t::wait_time(double seconds) {
    return stage_->wait_time(seconds);
}

node_ptr stage_facade_t::wait_adv() {
    return stage_->wait_adv();
}

node_ptr stage_facade_t::wait_watch(const watched_t& watched) {
    return stage_->wait_watch(watched);
}

node_ptr stage_facade_t::odd(const watched_t& watched) {
    return stage_->odd(watched);
}

node_ptr stage_facade_t::wait_watches(std::vector<watched_t>&& watched) {
    return stage_->wait_watches(std::move(watched));
}

std::shared_ptr<void> stage_facade_t::wait_drive(const std::function<void()>& call) {
    return stage_->wait_drive(call);
}

node_ptr stage_facade_t::wait_node(const node_ptr& node) {
    return stage_->wait_node(node);
}

node_ptr stage_facade_t::unit_wait(gameid::UNIT_ID unit, const watched_t& watched) {
    return stage_->unit_wait(unit, watched);
}

// Calls and held objects.

node_ptr stage_facade_t::call(const std::function<void()>& call) {
    return stage_->call(call);
}

node_ptr stage_facade_t::release(held_t object) {
    return stage_->release(std::move(object));
}

node_ptr stage_facade_t::release_all(std::vector<held_t> objects) {
    return stage_->release_all(std::move(objects));
}

node_ptr stage_facade_t::adv_request(const std::u16string& label, const std::function<void()>& before,
                                     const std::function<void()>& after) {
    return stage_->adv_request(label, before, after);
}

// Queues the script call at once and returns no node, unlike adv_request(). When the core has no
// script calls, the label and both callbacks are dropped and neither callback is queued.
void stage_facade_t::script_request(const std::u16string& label, std::function<void()> before,
                                    std::function<void()> after) {
    if (core::has_adv_t* calls = core_->script_calls()) {
        calls->queue_call({.label = os::to_utf8(label), .before = std::move(before), .after = std::move(after)});
    }
}

// The HUD's host.

core::core_t& stage_facade_t::hud_core() {
    return *core_;
}

// Made and erased are added, not subtracted, so a swap of actors still shows. With 3 made and 1
// erased the count is 4; one more of each gives 6, although 2 actors stand on the stage both
// times.
std::uint32_t stage_facade_t::actor_change_count() const {
    return static_cast<std::uint32_t>(stage_->actors_made()) + radar_->erased();
}

std::vector<std::weak_ptr<const radar_subject_t>> stage_facade_t::radar_subjects() const {
    return radar_->subjects();
}

// The wrapper is kept for as long as the floor's map stays the same object and is replaced when
// the map's address changes. The returned pointer is therefore good until a later call finds
// another map, and it is null without a floor.
floor_map_i* stage_facade_t::floor_map() {
    stratum::stratum_t* floor = sources_.floor ? sources_.floor() : nullptr;
    ROGUE::CRogueMap* map = floor ? &floor->map() : nullptr;
    if (map != floor_map_of_) {
        floor_map_of_ = map;
        floor_map_ = map ? std::make_unique<rogue_floor_map_t>(*map) : nullptr;
    }
    return floor_map_.get();
}

void stage_facade_t::hide_hp_gauges(const std::shared_ptr<const void>& token) {
    stage_->hide_hp_gauges(token);
}

cockpit_host_t::stage_shift_t stage_facade_t::stage_shift() {
    const math::vec2_t offset = stage_->anchor_screen_offset();
    return {offset.x, offset.y, stage_->anchor_settled()};
}

core::scene3d_t* stage_facade_t::stage_scene() {
    return &world_->scene();
}

// Viewport and matrix are read together from the app at the time of the call; without an app there
// is no camera to report.
std::optional<stage_camera_t> stage_facade_t::stage_camera() {
    const D3DApp* app = D3DApp::instance();
    if (!app) {
        return std::nullopt;
    }
    return stage_camera_t{app->kept.viewport, app->view_data.view_projection};
}

} // namespace velmora::Interface
