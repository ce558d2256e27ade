/*
 * Advances the scene's entries by a step of time and draws them in layers. UpdateScene() runs the
 * programs, which can end entries, then the lip sync and the models. RenderScene() builds up the
 * picture from below: background, sorted entries, effects, curtain. The background colour, the
 * real-time clock and the periodic capture are state kept here; the capture gathers its time in
 * updates and is taken from the finished back buffer, so a frame goes update, render, refresh.
 */
#include "scenario/entries/stage.h"

#include "device/d3d/app.h"
#include "foundation/system/elapsed.h"
#include "l2d/manager.h"
#include "scenario/entries/commands.h"
#include "scenario/entries/curtain.h"
#include "scenario/entries/mask.h"
#include "scenario/entries/program.h"
#include "scenario/entries/reactions.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/process_names.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

namespace scenario {
namespace {

constexpr gfx::color_t black = 0xff000000;

struct periodic_capture_t {
    std::u16string name;
    double period = 0;
    double elapsed = 0;
};

gfx::color_t background_color = black;
double last_realtime_step = 0;
periodic_capture_t periodic_capture;

// Gives the time since the last call or since start_realtime_clock(), whichever is later. Without
// that start, the first step would span the whole time for which the flag was off.
double take_realtime_step() {
    const double now = ElapsedSeconds();
    return now - std::exchange(last_realtime_step, now);
}

void clear_back_buffer(gfx::device_t& device) {
    const math::extent_t size = device.back_buffer().size();
    device.set_viewport({.width = size.width, .height = size.height});
    // Nothing keeps stencil across frames, and clearing it with depth spares the renderer a masked clear.
    device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, black);
}

bool draw_scene_below() {
    for (const auto& process : AllProcesses()) {
        if (process->visible() && is_other_scene(*process)) {
            process->draw();
            return true;
        }
    }
    return false;
}

void fill_logical_screen(gfx::device_t& device, float scale) {
    const math::rect_t& view = settings::screen().view;
    const auto scaled = [scale](std::int32_t pixels) { return math::to_int(pixels * double{scale}); };
    // A clear stays within the viewport, so the colour fills only the logical screen and the
    // borders keep their black. At a scale of 0.5, a view 1280 wide takes 640 pixels.
    device.set_viewport({scaled(view.left), scaled(view.top), scaled(view.width()), scaled(view.height())});
    if (background_color != black) {
        device.clear(D3DCLEAR_TARGET, background_color);
    }
}

// Texture and diffuse colour are multiplied, in alpha as well, so a lower diffuse alpha fades a
// picture. The blend factors are not set here, so draw_effects() has to put back the one it
// changes.
void set_flat_states(gfx::device_t& device) {
    device.set_render_state(D3DRS_ZENABLE, false);
    device.set_render_state(D3DRS_ZWRITEENABLE, false);
    device.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device.set_render_state(D3DRS_FOGENABLE, false);
    device.set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device.set_texture_stage_state(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.set_texture_stage_state(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device.set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device.set_texture_stage_state(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device.set_texture_stage_state(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

/// A model that the reader skips into is to be seen in its pose, not on its way there.
void settle_new_models() {
    const auto is_new_model = [](const CSceneEntry& entry) { return entry.model() && !entry.model()->drawn; };
    // One model not yet drawn is enough, and the manager is then settled as a whole.
    if (L2DManager* manager = L2DManager::GetInstance();
        manager && skipping() && std::ranges::any_of(scene_entries(), is_new_model)) {
        manager->Settle();
    }
}

void draw_entries(gfx::device_t& device) {
    // Sorted again, since a stand may have been added or given another priority after the update.
    SortSceneEntries();
    for (CSceneEntry& entry : scene_entries()) {
        // A layer that tiles asks for wrapping itself.
        device.set_sampler_state(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device.set_sampler_state(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        if (entry.mask.texture) {
            draw_masked(entry);
        } else {
            entry.picture->draw(true);
        }
    }
    device.set_sampler_state(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device.set_sampler_state(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

void draw_effects(gfx::device_t& device) {
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_ONE);
    hooks().effects.draw();
    // The effects may leave states of their own behind, and the curtain is still to be drawn.
    set_flat_states(device);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

} // namespace

void UpdateScene(double seconds) {
    const double wanted = has_flag(flag_t::realtime_scene) ? take_realtime_step() : seconds;
    // Scripts choose the step of a skip.
    const double step = std::isfinite(wanted) ? std::max(wanted, 0.0) : 0;

    SortSceneEntries();
    auto& entries = scene_entries();
    for (auto entry = entries.begin(); entry != entries.end();) {
        // erase() returns the next entry, so the walk never steps from a removed one.
        entry = RunEntryProgram(*entry, step) ? std::next(entry) : entries.erase(entry);
    }
    if (step > 0) {
        UpdateLipSync();
    }
    if (L2DManager* manager = L2DManager::GetInstance()) {
        manager->Update(step);
    }
    periodic_capture.elapsed += step;
}

void RenderScene(float scale) {
    if (!D3D_HasDevice()) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    clear_back_buffer(device);
    if (!draw_scene_below()) {
        fill_logical_screen(device, scale);
    }
    set_flat_states(device);
    settle_new_models();
    draw_entries(device);
    draw_effects(device);
    draw_curtain(curtain());
}

void set_background_color(gfx::color_t color) {
    background_color = color;
}

void start_realtime_clock() {
    last_realtime_step = ElapsedSeconds();
}

void start_periodic_capture(std::u16string_view name, double period) {
    periodic_capture = {std::u16string(name), period};
}

void refresh_periodic_capture() {
    auto& [name, period, elapsed] = periodic_capture;
    CLayer* layer = period > 0 ? FindSceneLayer(name) : nullptr;
    // A layer that is gone ends the capture; one of that name added later needs a new
    // start_periodic_capture().
    if (!layer) {
        period = 0;
    } else if (elapsed >= period) {
        // Late captures are not made up for: with a period of 0.5 and 1.3 gone by, one is taken
        // and 0.3 is carried over.
        elapsed = std::fmod(elapsed, period);
        layer->recapture(D3D_Device().back_buffer());
    }
}

void clear_entries() {
    RemoveSceneEntries();
    clear_model_reactions();
    if (L2DManager* manager = L2DManager::GetInstance()) {
        manager->ResetClock();
    }
}

void reset_entries() {
    clear_entries();
    reset_entry_commands();
    background_color = black;
    periodic_capture = {};
}

} // namespace scenario
