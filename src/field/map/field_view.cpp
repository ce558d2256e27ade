/*
 * Moves a field's settings toward their goals and writes camera, lights, ambient and fog to the
 * device. The approach functions change only the settings, while the others read them and set
 * device state. A frame that moves the camera must therefore approach first, since both
 * SetFieldView and ApplyFog use the distance that this leaves.
 */
#include "field/map/field_view.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "foundation/util/orbit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// One limit for positions, angles and perspective alike. It decides only what is reported; nothing
// snaps to its goal at this distance.
constexpr float arrival_distance = 0.01f;

/// Moves values toward their goals over one frame, and notes whether any is still on its way.
struct approach_t {
    double seconds;
    double step;
    bool moving = false;

    void operator()(float& value, float goal, float lag) {
        // A zero step would be a divisor below. A jump leaves `moving` as earlier values set it.
        if (step == 0 || lag <= 1) {
            value = goal;
            return;
        }
        if (seconds > 0) {
            // With a lag of 9 and a frame of one step, the value covers 1/10 of the way: from 0
            // toward 10 it reaches 1. The share stays below 1, so a positive step never
            // overshoots.
            value += (goal - value) / (static_cast<float>(lag / (seconds / step)) + 1);
        }
        moving |= std::abs(goal - value) > arrival_distance;
    }
};

} // namespace

math::vec3_t CameraEye(const field_camera_t& camera) {
    return camera.position + transform_by_rotate_translate(camera.azimuth, camera.elevation, -camera.distance);
}

void SetFieldView(const SFieldExtend& settings) {
    math::vec3_t look_at = settings.camera.position + settings.camera_offset;
    if (const float reach = std::abs(settings.camera_shake); reach != 0) {
        const auto shake = [reach] { return velmora::random_range(-reach, reach); };
        // Only the target shakes, not the eye, so the view swings. The braces fix the order of the
        // draws as x, y, z.
        look_at += math::vec3_t{shake(), shake(), shake()};
    }
    D3D_SetLookAt(CameraEye(settings.camera), look_at, {0, 1, 0});
}

bool ApproachCamera(SFieldExtend& settings, const field_camera_t& goal, double seconds, double step) {
    field_camera_t& camera = settings.camera;
    const field_camera_t& lags = settings.camera_speed;
    approach_t approach{seconds, step};
    for (const auto axis : {&math::vec3_t::x, &math::vec3_t::y, &math::vec3_t::z}) {
        approach(camera.position.*axis, goal.position.*axis, lags.position.*axis);
    }
    for (const auto value : {&field_camera_t::azimuth, &field_camera_t::elevation, &field_camera_t::distance}) {
        approach(camera.*value, goal.*value, lags.*value);
    }
    return approach.moving;
}

bool ApproachPerspective(SFieldExtend& settings, const _FLDPERS& goal, double seconds, double step) {
    approach_t approach{seconds, step};
    for (const auto value : {&_FLDPERS::fov_y, &_FLDPERS::aspect, &_FLDPERS::near_z, &_FLDPERS::far_z}) {
        approach(settings.perspective.*value, goal.*value, settings.perspective_lags.*value);
    }
    return approach.moving;
}

void ApplyLights(const SFieldExtend& settings) {
    gfx::device_t& device = D3D_Device();
    const bool lit = std::ranges::any_of(settings.light_enabled, std::identity{});
    device.set_render_state(D3DRS_LIGHTING, lit);
    // With lighting off the loop is skipped and the device keeps its old light switches, so
    // D3DRS_LIGHTING has to be tested before light_enabled, as sky_color does.
    for (unsigned index = 0; lit && index < gfx::light_count; ++index) {
        if (settings.light_enabled[index]) {
            // Scaled in a copy, or the scale would build up frame after frame.
            gfx::light_t light = settings.lights[index];
            light.diffuse = light.diffuse * settings.light_scale;
            light.ambient = light.ambient * settings.light_scale;
            device.set_light(index, light);
        }
        device.enable_light(index, settings.light_enabled[index]);
    }
}

gfx::color_t light_scaled(gfx::color_t color, const SFieldExtend& settings) {
    return (gfx::color_value_t::from(color) * settings.light_scale).packed();
}

void ApplyAmbient(const SFieldExtend& settings) {
    D3D_Device().set_render_state(D3DRS_AMBIENT, light_scaled(settings.ambient, settings));
}

void ApplyFog(const SFieldExtend& settings) {
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_FOGENABLE, settings.fog_enabled);
    if (!settings.fog_enabled) {
        return;
    }
    device.set_render_state(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    // Range fog works with vertex fog only, so table fog has to be off.
    device.set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device.set_render_state(D3DRS_FOGCOLOR, settings.fog_color);
    device.set_render_state(D3DRS_RANGEFOGENABLE, true);

    const auto zoomed = [&settings](float distance) {
        // Holds the fog in place around the target as the camera backs off: with a reference of 50
        // and a distance of 80, a start of 100 becomes 130. A reference of 0 turns this off.
        const float shift = settings.camera.distance - settings.fog_reference;
        return settings.fog_reference == 0 ? distance : std::max(0.0f, shift + distance);
    };
    device.set_render_state_float(D3DRS_FOGSTART, zoomed(settings.fog_start));
    device.set_render_state_float(D3DRS_FOGEND, zoomed(settings.fog_end));
}
