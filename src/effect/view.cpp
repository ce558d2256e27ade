/*
 * Keeps one shared snapshot of camera, viewport and fog, and projects and fogs points from it.
 * Capture reads the device: fog first, then the viewport halves and offsets, then the camera.
 * FogFactor and ToScreen then work from the stored fields without asking the device, so they are
 * only as fresh as the last Capture.
 */
#include "effect/view.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"

#include <algorithm>
#include <cmath>

CEffectView& CEffectView::Get() {
    static CEffectView view;
    return view;
}

void CEffectView::Capture() {
    auto& view = Get();
    // Without a device the earlier snapshot stays whole, `captured` included.
    if (!D3D_HasDevice()) {
        return;
    }
    view.CaptureFog();
    const auto& kept = D3D_App().kept;
    const auto& viewport = D3D_Device().viewport();
    view.half_width = static_cast<float>(viewport.width) / 2;
    view.half_height = static_cast<float>(viewport.height) / 2;
    // In half-viewport units: x 100 and width 800 give 100 / 400 + 1 = 1.25, so ToScreen puts clip
    // x 0 at 1.25 * 400 = 500.
    view.x_offset = view.half_width != 0 ? static_cast<float>(viewport.x) / view.half_width + 1 : 1;
    view.y_offset = view.half_height != 0 ? static_cast<float>(viewport.y) / view.half_height + 1 : 1;
    // Must follow the viewport lines, because projection_scale is built from half_width.
    view.UpdateCamera(kept.eye, kept.look_at, kept.up, D3D_Device().transform(D3DTS_VIEW),
                      D3D_Device().transform(D3DTS_PROJECTION));
    view.captured = true;
    view.second_flag = false;
}

void CEffectView::CaptureFog() {
    // Cleared before the early return, so that with fog off FogFactor takes its default case and
    // returns the colour unchanged.
    fog_enabled = false;
    fog_mode = D3DFOG_NONE;
    const auto& device = D3D_Device();
    if (device.render_state(D3DRS_FOGENABLE) == 0) {
        return;
    }
    fog_mode_state = device.render_state(D3DRS_RANGEFOGENABLE) == 1 ? D3DRS_FOGVERTEXMODE : D3DRS_FOGTABLEMODE;
    fog_mode = device.render_state(static_cast<D3DRENDERSTATETYPE>(fog_mode_state));
    if (fog_mode == D3DFOG_EXP || fog_mode == D3DFOG_EXP2) {
        fog_density_or_start = device.render_state_float(D3DRS_FOGDENSITY);
    } else if (fog_mode == D3DFOG_LINEAR) {
        fog_density_or_start = device.render_state_float(D3DRS_FOGSTART);
        fog_end = device.render_state_float(D3DRS_FOGEND);
    }
    fog_color = device.render_state(D3DRS_FOGCOLOR);
    const auto rebuilt = [&](int shift) {
        const float channel = std::clamp(static_cast<float>((fog_color >> shift) & 0xff) / 255.0f, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(channel * 255 + 0.5f) << shift;
    };
    fog_color_copy = rebuilt(24) | rebuilt(16) | rebuilt(8) | rebuilt(0);
    fog_enabled = true;
}

void CEffectView::UpdateCamera(math::vec3_t eye, math::vec3_t at, math::vec3_t camera_up, const math::matrix_t& view,
                               const math::matrix_t& projection) {
    math::vec3_t d = at - eye;
    look_distance = length(d);
    yaw = std::atan2(d.x, d.z);
    // Positive when looking down. The clamp keeps a ratio that rounding pushed past 1 from making
    // asin return NaN.
    pitch = look_distance != 0 ? std::asin(std::clamp(-d.y / look_distance, -1.0f, 1.0f)) : 0;
    roll = 0;
    look = normalize(d);
    up = camera_up;
    right = cross(up, look);
    const auto& p = projection.m;
    // An orthographic projection has no depth term; it then counts as depth 1.
    const float depth = p[2][3] != 0 ? 1 / p[2][3] : 1;
    // Projects the point (1, 1, depth, 1), then scales its x to pixels.
    const float x = p[0][0] + p[1][0] + p[2][0] * depth + p[3][0];
    const float w = p[0][3] + p[1][3] + p[2][3] * depth + p[3][3];
    projection_scale = w != 0 ? x / w * half_width : 0;
    view_projection = view * projection;
}

// Linear fog from 100 to 300 at depth 150 gives 150 / 200 = 0.75, stored as alpha 191. The
// colour's own alpha is lost.
std::uint32_t CEffectView::FogFactor(std::uint32_t color, float depth) const {
    constexpr float e = 2.7182819843292236f;
    float f = 1;
    switch (fog_mode) {
    case D3DFOG_LINEAR:
        // Equal bounds would divide by zero: everything beyond them is fogged.
        f = fog_end != fog_density_or_start ? (fog_end - depth) / (fog_end - fog_density_or_start)
                                            : (depth < fog_end ? 1.0f : 0.0f);
        break;
    case D3DFOG_EXP: f = 1 / std::pow(e, fog_density_or_start * depth); break;
    case D3DFOG_EXP2: f = 1 / std::pow(e, (fog_density_or_start * depth) * (fog_density_or_start * depth)); break;
    default: return color;
    }
    // NaN counts as fully fogged. The clamp must precede the conversion, since a negative float
    // has no defined unsigned value.
    f = std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f);
    return (color & 0x00ffffff) | static_cast<std::uint32_t>(f * 255) << 24;
}

CEffectView::screen_point_t CEffectView::ToScreen(const math::vec4_t& clip) const {
    const float rhw = 1 / clip.w;
    // Clip y grows upwards and screen y downwards, hence the subtraction. The division needs a w
    // other than 0.
    return {(clip.x * rhw + x_offset) * half_width, (y_offset - clip.y * rhw) * half_height, clip.z * rhw, rhw};
}
