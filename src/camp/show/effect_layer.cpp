/*
 * Runs the effect engine over the camp screen through one shared node. camp_effect asks
 * ensure_effect_layer for that node and then spawns its effects at a world point worked out from a
 * place on the screen. From then on the node updates and draws the engine until its time is up and
 * the effect table is empty. Spawning, updating and drawing all take their camera from
 * camp_effect_camera, so an effect appears where it was placed. The device is shared with the 2D
 * drawing, so the camera and the render states are put back after use.
 */
#include "camp/show/effect_layer.h"

#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "data/config.h"
#include "device/d3d/app.h"
#include "device/d3d/presets.h"
#include "device/sound/game_sound.h"
#include "effect/effect.h"
#include "effect/lights.h"
#include "effect/view.h"
#include "foundation/util/orbit.h"
#include "settings/screen.h"
#include "store/io/io.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <optional>
#include <utility>

namespace velmora::camp {
namespace {

constexpr std::int32_t layer_draw_priority = 0x7FFF8015;
constexpr double minimum_lifetime = 10;
// When the time is up but effects are still alive, the layer gives itself this many seconds more
// and then checks again.
constexpr double look_again_after = 1;

constexpr std::int32_t scale_cell = 72;
constexpr float default_scale = 5.0F;
// With the default cell value the effects are spawned at 5.0 * 0.4 = 2.0.
constexpr float scale_factor = 0.4F;
constexpr std::int32_t angle_cell = 71;
constexpr float default_angle = 25.0F;
constexpr float degrees_to_radians = 0.01745329238474369F;
constexpr float field_of_view = 0.19634954631328583F;
constexpr double reference_aspect = 16.0 / 9.0;
constexpr float near_plane = 1;
constexpr float far_plane = 10000;

constexpr math::vec2_t anchor{1184, 684};
constexpr std::array<std::uint32_t, 2> rising_colours{0xC8C83232, 0xC8C85032};
constexpr std::array<std::u16string_view, 3> battle_sounds{u"ef064", u"ef109", u"ef802"};

// Effect groups: the solid one first, then the see-through ones in this order.
constexpr std::int32_t solid_group = 0;
constexpr std::array<std::int32_t, 3> blended_groups{6, 2, 5};

// The static pointer can outlast the node's stay in its scene, so ensure_effect_layer checks
// adopted() and the scene before it uses the node again.
std::shared_ptr<effects_t>& shared_layer() {
    static std::shared_ptr<effects_t> layer;
    return layer;
}

/// Read at each effect, so that it follows btConfig when a new run reads the file again.
float effect_scale() {
    return config_float_or(scale_cell, default_scale) * scale_factor;
}

/// Puts back the render states that it changed.
class render_states_t {
public:
    render_states_t(const render_states_t&) = delete;
    render_states_t& operator=(const render_states_t&) = delete;
    render_states_t() = default;
    ~render_states_t() {
        for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
            D3D_Device().set_render_state(saved->first, saved->second);
        }
    }

    void set(D3DRENDERSTATETYPE state, std::uint32_t value) {
        // The value is saved at the first change of a state and not at later ones. draw() sets
        // alpha blending to 1, 0 and 1 again, and what comes back at the end is the value from
        // before the first of these.
        if (std::ranges::none_of(saved_, [state](const auto& saved) { return saved.first == state; })) {
            saved_.emplace_back(state, D3D_Device().render_state(state));
        }
        D3D_Device().set_render_state(state, value);
    }

private:
    std::vector<std::pair<D3DRENDERSTATETYPE, std::uint32_t>> saved_;
};

/// Keeps the device's kept view, as the 2D drawing around the layer expects it.
class kept_view_t {
public:
    // Copies the view by value, so the camera set afterwards does not alter what the destructor
    // puts back.
    kept_view_t() : kept_(D3D_App().kept) {}
    kept_view_t(const kept_view_t&) = delete;
    kept_view_t& operator=(const kept_view_t&) = delete;
    ~kept_view_t() {
        D3D_SetTransform(D3DTS_WORLD, kept_.world);
        D3D_SetTransform(D3DTS_VIEW, kept_.view);
        D3D_SetTransform(D3DTS_PROJECTION, kept_.projection);
        D3D_SetViewport(kept_.viewport);
    }

private:
    view_state_t kept_;
};

// Call this while a kept_view_t is alive, or the camera stays on the device after the effects are
// done.
void apply_camera(const effect_camera_t& camera) {
    D3D_SetViewport(camera.viewport);
    D3D_SetTransform(D3DTS_WORLD, camera.world);
    D3D_SetTransform(D3DTS_VIEW, camera.view);
    D3D_SetTransform(D3DTS_PROJECTION, camera.projection);
    CEffectView::Get().UpdateCamera(camera.eye, camera.at, {0, 1, 0}, camera.view, camera.projection);
}

// A screen position has no depth of its own, so this borrows the depth of the point that the
// camera looks at and unprojects the anchor there. The anchor is in layout units: at a screen
// scale of 1.5 and a view starting at 0, 0 it becomes the pixel 1776, 1026.
math::vec3_t world_under_anchor(const effect_camera_t& camera) {
    const math::matrix_t to_clip = camera.world * camera.view * camera.projection;
    const float depth = math::project(camera.at, camera.viewport, to_clip).z;
    const settings::screen_t& screen = settings::screen();
    const math::vec3_t point{static_cast<float>(screen.view.left + anchor.x * screen.scale),
                             static_cast<float>(screen.view.top + anchor.y * screen.scale), depth};
    return math::unproject(point, camera.viewport, to_clip);
}

} // namespace

// shared_from_this() is called inside the constructor, which works through the pre_shared base;
// create the node with pre_shared::make.
effects_t::effects_t(system_t& scene) : draw::node_t(layer_draw_priority, 1), scene_(&scene) {
    scene.advancers().insert(shared_from_this());
    scene.drawers().insert(shared_from_this());
    scene.suiciders().adopt(shared_from_this());
}

void effects_t::extend_to(double seconds) {
    // Takes the longer of the two times and does not add them: asking for 10 with 3 left gives 10,
    // with 12 left it stays 12.
    remaining_ = std::max(remaining_, seconds);
}

void effects_t::advance(const inputter::state_t& state) {
    if (state.runs) {
        remaining_ -= state.seconds;
    }
    if (remaining_ > 0) {
        // The camera is on the device just long enough for the capture; kept_view_t takes it off
        // again when the lambda ends, before the lights and effects are updated.
        camp_effect_camera(false, [](const effect_camera_t& camera) {
            const kept_view_t kept;
            apply_camera(camera);
            CEffectView::Capture();
        });
        efEffect::CLight::ApplyAll();
        // While the game does not run, the effects are still updated, but by 0 seconds, so they
        // stand still.
        CEffect::UpdateAll(state.runs ? state.seconds : 0);
        CEffectView::Get().second_flag = false;
        return;
    }
    // As many free slots as slots means that no effect is alive.
    if (CEffect::TableSize() == CEffect::FreeSlotCount()) {
        suicide();
    } else {
        remaining_ = look_again_after;
    }
}

void effects_t::draw(const draw::draw_param_t& /*param*/) {
    if (!D3D_HasDevice()) {
        return;
    }
    camp_effect_camera(false, [](const effect_camera_t& camera) {
        const kept_view_t kept;
        apply_camera(camera);
        render_states_t states;
        states.set(D3DRS_FOGENABLE, 0);
        states.set(D3DRS_LIGHTING, 0);
        states.set(D3DRS_SPECULARENABLE, 0);
        states.set(D3DRS_ALPHAREF, 8);
        states.set(D3DRS_ALPHABLENDENABLE, 1);
        efEffect::CLight::ApplyAll();
        // The solid group goes first, with depth test and depth writing on and blending off, so
        // its effects hide each other by distance.
        states.set(D3DRS_ZENABLE, 1);
        states.set(D3DRS_ZWRITEENABLE, 1);
        states.set(D3DRS_ALPHABLENDENABLE, 0);
        CEffect::DrawGroup(solid_group, 0xFFFFFFFF);
        // With the depth test off, the see-through groups cover what is already there, so their
        // order in blended_groups decides which lies on top.
        states.set(D3DRS_ZENABLE, 0);
        states.set(D3DRS_ZWRITEENABLE, 0);
        states.set(D3DRS_ALPHABLENDENABLE, 1);
        for (const std::int32_t group : blended_groups) {
            // Starts every group from the camera's world matrix, whatever the group before left on
            // the device.
            D3D_SetTransform(D3DTS_WORLD, camera.world);
            CEffect::DrawGroup(group, 0xFFFFFFFF);
        }
    });
}

std::shared_ptr<effects_t> ensure_effect_layer(system_t& scene, double seconds) {
    std::shared_ptr<effects_t>& layer = shared_layer();
    // A node that has left its scene, or that belongs to another one, is replaced and not revived.
    if (!layer || !layer->adopted() || layer->scene() != &scene) {
        layer = pre_shared::make<effects_t>(scene);
        scene.mark_effects_used();
    }
    layer->extend_to(seconds);
    return layer;
}

// Expects a negative record distance and returns a positive one. Below 16:9 the distance grows so
// that distance times aspect stays the same: -10 gives 10 at 16:9 or wider, and 13.33 at 4:3.
double effect_camera_distance(double record_distance, double display_aspect) {
    const double distance = -record_distance;
    return display_aspect < reference_aspect ? distance * (reference_aspect / display_aspect) : distance;
}

void camp_effect_camera(bool /*flag*/, const std::function<void(const effect_camera_t&)>& use) {
    const graphic::raw_camera_t record = graphic::default_camera();
    // The initialiser runs at the first call, so the angle cell and the display aspect are read
    // then and not again.
    static const math::vec3_t eye = [&] {
        const float angle = config_float_or(angle_cell, default_angle) * degrees_to_radians;
        // The function negates its argument, so the record's distance is negated beforehand to
        // keep its own sign.
        const auto distance =
            static_cast<float>(effect_camera_distance(-record.distance, settings::screen().view_aspect));
        return record.look_at + transform_by_rotate_translate(0, angle, -distance);
    }();
    effect_camera_t camera;
    camera.viewport = graphic::default_viewport();
    // A viewport without height falls back to 16:9 and avoids a division by zero.
    const float aspect =
        camera.viewport.height > 0 ? static_cast<float>(camera.viewport.width) / camera.viewport.height : 16.0F / 9;
    camera.projection = math::matrix_t::perspective_fov(field_of_view, aspect, near_plane, far_plane);
    camera.view = math::matrix_t::look_at(eye, record.look_at, {0, 1, 0});
    camera.eye = eye;
    camera.at = record.look_at;
    // The camera is a local, so the callback must not keep the reference after it returns.
    use(camera);
}

void camp_effect(system_t& scene, bool flag) {
    if (scene.io().in_battle()) {
        for (const std::u16string_view sound : battle_sounds) {
            sound::play(sound, 1);
        }
        return;
    }
    const float scale = effect_scale();
    // The layer must exist before the effects are spawned, since it is what updates and draws them
    // here.
    ensure_effect_layer(scene, minimum_lifetime);
    camp_effect_camera(flag, [&](const effect_camera_t& camera) {
        const math::vec3_t at = world_under_anchor(camera);
        for (const std::uint32_t colour : rising_colours) {
            camp_hooks().spawn_rising_effect(at, scale, colour);
        }
    });
}

} // namespace velmora::camp
