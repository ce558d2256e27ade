/*
 * Builds a scene's core, empties it at the end, and passes window messages to the state maker and
 * the settings hooks. The constructor enters two nodes and takes the cursor, while the 3D part
 * waits for resume() to bind it. Settings hooks are held weakly, so the caller's token alone
 * decides how long one stays registered.
 */
#include "core/scene/core.h"

#include "core/scene/cursor_service.h"
#include "core/scene/letterbox.h"
#include "core/scene/part_3d.h"
#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "platform/os/clock.h"
#include "process/commands.h"
#include "process/run_state.h"

namespace velmora::core {
namespace {

bool vsync_is_off() {
    const D3DApp* const app = D3DApp::instance();
    return app && app->present_parameters().presentation_interval == D3DPRESENT_INTERVAL_IMMEDIATE;
}

} // namespace

core_t::core_t(part_3d_i* part_3d, has_adv_t* script_calls)
    : part_3d_(part_3d), script_calls_(script_calls), state_maker_(state_maker_t::shared()),
      debug_(drawers_, inputters_), birth_time_(os::clock_seconds()), vsync_off_(vsync_is_off()) {
    enter(std::make_shared<letterbox_t>());
    enter(std::make_shared<restore_t>());
    take_cursor();
}

core_t::~core_t() {
    // The scene's parts are destroyed by now, so nodes that end below must find null here and not
    // a dangling pointer.
    part_3d_ = nullptr;
    script_calls_ = nullptr;
    release_nodes();
}

void core_t::release_nodes() {
    // An ending node may leave others behind, and so may those.
    constexpr int rounds = 10;
    release_holdings();
    // The count is fixed, so nodes that keep creating successors cannot make this loop forever.
    for (int round = 0; round < rounds; ++round) {
        keep_alive_.clear();
        advancers_.clear();
        inputters_.clear();
        drawers_.clear();
        release_holdings();
    }
}

void core_t::release_holdings() {
    deferred_.release();
    timed_holds_.release();
    held_.release();
    // Whatever a node defers or holds in on_suicide() arrives after the three lists above were
    // emptied, and waits for the next round.
    suiciders_.clear();
}

void core_t::resume() {
    if (part_3d_) {
        part_3d_->resume_3d(*this);
    }
    restart_input();
}

void core_t::restart_input() {
    DIApplication::ClearState(run_state().paused);
}

void core_t::take_cursor() {
    cursor_service().bring_to_top(shared_from(&cursor_));
    cursor_service().refresh();
}

void core_t::on_message(std::uint32_t message, std::uintptr_t wparam) {
    if (message == WM_ACTIVATE) {
        state_maker_->on_activate(wparam != 0);
    } else if (message == WM_SETTINGS_CHANGED) {
        run_settings_hooks();
        sound::clear_buffers();
    }
}

std::shared_ptr<void> core_t::add_settings_hook(settings_hook_fn hook) {
    std::erase_if(settings_hooks_, [](const auto& entry) { return entry.expired(); });
    auto token = std::make_shared<settings_hook_fn>(std::move(hook));
    // An empty function still gets a token, but is not stored, so run_settings_hooks() never calls
    // it.
    if (*token) {
        settings_hooks_.push_back(token);
    }
    return token;
}

void core_t::run_settings_hooks() {
    // A hook may add others.
    for (const auto& entry : std::vector(settings_hooks_)) {
        // Locking keeps the function alive if the hook drops its own token during the call, and
        // skips a hook whose token an earlier one dropped.
        if (const auto hook = entry.lock()) {
            (*hook)(*this);
        }
    }
    std::erase_if(settings_hooks_, [](const auto& entry) { return entry.expired(); });
}

} // namespace velmora::core
