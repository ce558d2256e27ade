/*
 * Draws what the water shows: a view turned over at its surface, and a ceiling of clouds for it. A
 * mirrored_view_t takes over the device's view and projection when it is made and puts them back
 * when it goes, so whatever is drawn in between appears reflected. The view and the clouds both
 * work from a field_water_t, whose bottom point and normal give the surface.
 */
#include "field/drawing/reflection.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "field/directives/field_extend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t sky_fog_alpha = 0x80;

struct sky_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    math::vec3_t position;
    gfx::color_t color;
    math::vec2_t uv;
};

/// The turn that takes "up" to the water's normal, so many times over.
math::matrix_t tilt(math::vec3_t normal, float times) {
    constexpr float level = 1e-6f;
    const math::vec3_t axis{normal.z, 0, -normal.x};
    if (length(axis) < level) {
        return {};
    }
    // The axis is as long as the sine of the tilt: a unit normal of (0.6, 0.8, 0) gives 0.6, about
    // 37 degrees. The min keeps a length rounded to just over 1 from making asin return NaN.
    const float angle = std::asin(std::min(length(axis), 1.0f));
    return math::matrix_t::rotation_axis(axis, times * (normal.y < 0 ? math::pi - angle : angle));
}

// Doubles the way to the foot of the perpendicular: with the surface at y = 2, (1, 5, 3) lands at
// (1, -1, 3). Without an intersection the point comes back unchanged.
math::vec3_t mirrored(math::vec3_t point, math::plane_t plane) {
    return intersect_line(plane, point, point + plane.normal()).value_or(point) * 2 - point;
}

/// Half way between the ambient light and the first light.
gfx::color_t sky_color(const gfx::device_t& device) {
    const bool lit = device.render_state(D3DRS_LIGHTING) && device.light_enabled(0);
    const gfx::color_t light = lit ? device.light(0)->diffuse.packed() : 0xffffffff;
    return ((gfx::color_value_t::from(device.render_state(D3DRS_AMBIENT)) + gfx::color_value_t::from(light)) * 0.5f)
        .packed();
}

void draw_sky_quad(const D3DTexture* picture, const SFieldExtend& settings, math::vec2_t drift, gfx::color_t color) {
    const auto [width, height, depth] = settings.sky_corner;
    const float repeats = settings.sky_repeats;
    const sky_vertex_t corners[] = {{{-width, height, -depth}, color, drift},
                                    {{width, height, -depth}, color, drift + math::vec2_t{repeats, 0}},
                                    {{-width, height, depth}, color, drift + math::vec2_t{0, repeats}},
                                    {{width, height, depth}, color, drift + math::vec2_t{repeats, repeats}}};
    D3DTexture::DrawStrip(picture, sky_vertex_t::fvf, corners);
}

} // namespace

mirrored_view_t::mirrored_view_t(const field_water_t& water)
    : surface_(water.plane()), view_(D3D_Device().transform(D3DTS_VIEW)),
      projection_(D3D_Device().transform(D3DTS_PROJECTION)) {
    const view_state_t& camera = D3D_App().kept;
    // Reflecting plain up at the surface gives the exact opposite of this vector. The negated y
    // scale below makes up for that, since look_at can only turn a view, not mirror it.
    const math::vec3_t up = tilt(water.normal, 2).row(1);
    D3D_SetTransform(D3DTS_VIEW,
                     math::matrix_t::look_at(mirrored(camera.eye, surface_), mirrored(camera.look_at, surface_), up));
    math::matrix_t upside_down = projection_;
    upside_down.m[1][1] = -upside_down.m[1][1];
    D3D_SetTransform(D3DTS_PROJECTION, upside_down);
}

mirrored_view_t::~mirrored_view_t() {
    D3D_SetTransform(D3DTS_VIEW, view_);
    D3D_SetTransform(D3DTS_PROJECTION, projection_);
    // Switches off every clip plane, even one that was on before this object was made.
    D3D_Device().set_render_state(D3DRS_CLIPPLANEENABLE, 0);
}

void mirrored_view_t::keep_above_water() const {
    D3D_Device().set_clip_plane(surface_);
    // The state is a bit mask, so 1 turns on plane 0 alone. Direct3D keeps the side that the
    // plane's normal points to.
    D3D_Device().set_render_state(D3DRS_CLIPPLANEENABLE, 1);
}

void draw_sky(const D3DTexture& picture, const SFieldExtend& settings, const field_water_t& water, double seconds) {
    const gfx::device_t& device = D3D_Device();
    // The colour and the fog switch are read before the states below turn lighting and fog off.
    const gfx::color_t color = sky_color(device);
    const bool foggy = device.render_state(D3DRS_FOGENABLE) != 0;
    // Only the fraction matters on a repeating texture: 0.25 over 10 seconds is 2.5, which becomes
    // 0.5. It also keeps the float precise as the seconds grow.
    const math::vec2_t drift{static_cast<float>(std::fmod(settings.sky_value1 * seconds, 1)),
                             static_cast<float>(std::fmod(settings.sky_value2 * seconds, 1))};

    D3D_SetTransform(D3DTS_WORLD, tilt(water.normal, 1) * math::matrix_t::translation(water.bottom));
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_CULLMODE, D3DCULL_NONE).render(D3DRS_LIGHTING, false).render(D3DRS_FOGENABLE, false);
    states.render(D3DRS_ZENABLE, false).render(D3DRS_ZWRITEENABLE, false);
    draw_sky_quad(&picture, settings, drift, color);
    if (foggy) {
        states.render(D3DRS_ALPHABLENDENABLE, true);
        states.render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA).render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // The same quad again in the fog colour, at 128 of 255, so about half of the clouds'
        // colour remains. With the depth test off it cannot lose against the first quad.
        draw_sky_quad(nullptr, settings, drift, gfx::with_alpha(device.render_state(D3DRS_FOGCOLOR), sky_fog_alpha));
    }
}
