/*
 * Clears the view and draws the field's background picture into it, in one of four forms.
 * draw_background chooses the colour and what to clear, then draw_picture sets the states and
 * hands over to the flat, panorama or landscape drawing. The corners are given in screen
 * coordinates, and the camera in D3D_App().kept decides which part of a panorama or of the ground
 * they show, so it has to be up to date before the call. The fog states of the device are read as
 * well, for the colour of empty space and for the ground.
 */
#include "field/drawing/background.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "device/model/geometry.h"
#include "field/drawing/pass_states.h"
#include "field/map/field_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr float full_turn = 2 * math::pi;
// Direct3D 9 puts the centre of a pixel at whole coordinates, so its edges lie half a pixel before
// them.
constexpr math::vec2_t to_pixel_edges{-0.5f, -0.5f};
constexpr std::uint32_t clear_depth = D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;

math::vec3_t look_direction() {
    return normalize(D3D_App().kept.look_at - D3D_App().kept.eye);
}

void draw_flat(const D3DTexture& picture, const SFieldExtend& settings, const math::rect_t& view, gfx::color_t color) {
    // The two values choose how much of the picture is used: for one 256 wide, a bg_image_value1
    // of 0.5 gives a part 128 wide.
    const math::extent_t size = picture.source_size();
    const math::rect_t part{0, 0, math::to_int(static_cast<float>(size.width) * settings.bg_image_value1),
                            math::to_int(static_cast<float>(size.height) * settings.bg_image_value2)};
    picture.DrawRect(view, part, color);
}

/// The part of a pipe or a sphere that the camera faces, in texture coordinates.
math::rectf_t panorama_window(const D3DTexture& picture, const SFieldExtend& settings) {
    const math::rectf_t whole =
        picture.coordinates_of(math::rectf_t::from(math::rect_t::at({}, picture.source_size())));
    const math::vec3_t look = look_direction();
    // In turns, from -0.5 to 0.5: 0 when looking along +z and 0.25 along +x. It jumps from one end
    // to the other at -z; as mirrored addressing repeats every 2, the jump does not show when
    // u_scale is a multiple of 2.
    const float heading = std::atan2(look.x, look.z) / full_turn;
    const float span = settings.perspective.fov_y / full_turn;
    const float u_scale = whole.right * settings.bg_image_value1;
    if (settings.bg_form == background_form_t::pipe) {
        return {heading * u_scale, 0, (heading + span) * u_scale, 1};
    }
    const float v_scale = whole.bottom * settings.bg_image_value2;
    // 0 when looking straight up, 0.5 when level and 1 straight down. The clamp is there because
    // rounding can take a unit vector just past 1, where asin gives NaN.
    const float pitch = (std::asin(std::clamp(-look.y, -1.0f, 1.0f)) / (math::pi / 2) + 1) / 2;
    const float v_span = span * settings.perspective.aspect;
    // A sphere shows one span to each side of the look direction, while a pipe shows a single span
    // that starts there. With a field of view of a quarter turn and a u_scale of 1, a look along
    // +z gives u from -0.25 to 0.25.
    return {(heading - span) * u_scale, (pitch - v_span) * v_scale, (heading + span) * u_scale,
            (pitch + v_span) * v_scale};
}

void draw_panorama(const D3DTexture& picture, const SFieldExtend& settings, const math::rect_t& view,
                   gfx::color_t color) {
    const math::rectf_t at = math::rectf_t::from(view).moved(to_pixel_edges);
    const math::rectf_t uv = panorama_window(picture, settings);
    // A depth of 0 and a reciprocal w of 1 at each corner make the picture spread evenly, without
    // perspective.
    const gfx::textured_screen_vertex_t corners[] = {{at.left, at.top, 0, 1, color, uv.left, uv.top},
                                                     {at.right, at.top, 0, 1, color, uv.right, uv.top},
                                                     {at.left, at.bottom, 0, 1, color, uv.left, uv.bottom},
                                                     {at.right, at.bottom, 0, 1, color, uv.right, uv.bottom}};
    D3DTexture::DrawStrip(&picture, gfx::textured_screen_vertex_t::fvf, corners);
}

// The members have to stay in the order that the vertex format prescribes. The device does not
// work out vertex fog for vertices that are already in screen coordinates, but takes it from the
// specular alpha.
struct ground_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

    math::vec4_t position;
    gfx::color_t color;
    /// Its alpha is the fog factor.
    gfx::color_t specular;
    math::vec2_t uv;
};

/// How much of a thing at this depth shows through the device's fog.
float fog_factor(float depth) {
    const gfx::device_t& device = D3D_Device();
    const float start = device.render_state_float(D3DRS_FOGSTART);
    const float end = device.render_state_float(D3DRS_FOGEND);
    const float thickness = device.render_state_float(D3DRS_FOGDENSITY) * depth;
    switch (device.render_state(D3DRS_FOGVERTEXMODE)) {
    case D3DFOG_EXP: return std::exp(-thickness);
    case D3DFOG_EXP2: return std::exp(-thickness * thickness);
    // With a start of 100 and an end of 300, a depth of 150 gives 0.75. Equal limits would divide
    // by 0, so they make a sharp edge instead.
    case D3DFOG_LINEAR: return end != start ? (end - depth) / (end - start) : depth < end ? 1.0f : 0.0f;
    default: return 1;
    }
}

/// The row in which the ground is lost in the fog, or meets the sky.
int horizon_row(const math::rect_t& view, float height) {
    const view_state_t& camera = D3D_App().kept;
    const math::vec3_t ahead = normalize(math::vec3_t{look_direction().x, 0, look_direction().z});
    // A w of 0 makes this a direction, which the camera's position does not move: the horizon of
    // an endless plane. With fog it becomes a real point on the ground, at the distance where the
    // fog ends.
    math::vec4_t far_point{ahead.x, 0, ahead.z, 0};
    if (D3D_Device().render_state(D3DRS_FOGENABLE)) {
        const math::vec3_t fog_end = camera.eye + ahead * D3D_Device().render_state_float(D3DRS_FOGEND);
        far_point = {fog_end.x, height, fog_end.z, 1};
    }
    const math::vec4_t clip = transform(far_point, camera.view * camera.projection);
    // A look straight up or down has no level direction, and a point that is not in front of the
    // camera has no row. The search then starts at the top.
    if (ahead == math::vec3_t{} || !(clip.w > 0)) {
        return view.top;
    }
    const double row = view.top + (1 - clip.y / clip.w) * (view.height() / 2);
    // Limited before the conversion, so a huge row cannot overflow the integer. A NaN fails the
    // comparison and gives the top.
    return math::to_int(row > view.top ? std::min<double>(row, view.bottom) : view.top);
}

/// Nothing when no ground lies behind this corner of a pixel.
std::optional<ground_vertex_t> ground_at(math::point_t corner, const math::rect_t& view, const SFieldExtend& settings,
                                         gfx::color_t color) {
    const pick_ray_t ray = ScreenRay(corner - view.origin(), view);
    // How far along the ray the ground's height is met: from a height of 10 down to 0, a
    // direction.y of -0.5 gives 20, while 0.5 gives -20, which is behind. A level ray gives an
    // infinity or a NaN, and the test below refuses both.
    const float depth = (settings.bg_form_value - ray.origin.y) / ray.direction.y;
    if (!(depth > 0) || std::isinf(depth)) {
        return std::nullopt;
    }
    const math::vec3_t hit = ray.origin + ray.direction * depth;
    const math::vec4_t clip = transform(hit, D3D_App().kept.view * D3D_App().kept.projection);
    // The reciprocal of w lets the device interpolate the picture in perspective, though the
    // corners are flat on the screen.
    return ground_vertex_t{{static_cast<float>(corner.x) + to_pixel_edges.x,
                            static_cast<float>(corner.y) + to_pixel_edges.y, clip.z / clip.w, 1 / clip.w},
                           color,
                           gfx::with_alpha(0, gfx::channel_to_byte(fog_factor(clip.w))),
                           {hit.x / settings.bg_image_value1, -hit.z / settings.bg_image_value2}};
}

/// An endless level ground, on which the picture is bg_image_value1 by bg_image_value2 units large.
void DrawLandscape(const D3DTexture& picture, const SFieldExtend& settings, const math::rect_t& view,
                   gfx::color_t color) {
    // The picture's sizes are divisors in ground_at.
    if (settings.bg_image_value1 == 0 || settings.bg_image_value2 == 0 || view.empty()) {
        return;
    }
    D3D_SetTransform(D3DTS_WORLD, {});
    const auto ground = [&](int x, int y) { return ground_at({x, y}, view, settings, color); };
    // These two corners serve whichever row the top edge ends up in. If either sees no ground,
    // nothing is drawn.
    const auto bottom_left = ground(view.left, view.bottom);
    const auto bottom_right = ground(view.right, view.bottom);
    // The horizon's own row may look just past the ground.
    for (int top = horizon_row(view, settings.bg_form_value); bottom_left && bottom_right && top < view.bottom; ++top) {
        const auto top_left = ground(view.left, top);
        const auto top_right = ground(view.right, top);
        if (top_left && top_right) {
            const ground_vertex_t corners[] = {*top_left, *top_right, *bottom_left, *bottom_right};
            D3DTexture::DrawStrip(&picture, ground_vertex_t::fvf, corners);
            return;
        }
    }
}

void draw_picture(const D3DTexture& picture, const SFieldExtend& settings, const math::rect_t& view,
                  gfx::color_t color) {
    using enum background_form_t;
    const background_form_t form = settings.bg_form;
    switch_states(false, {D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ZERO);
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_LIGHTING, false).render(D3DRS_ZENABLE, false).render(D3DRS_CULLMODE, D3DCULL_NONE);
    // Only the ground has vertices that carry a fog factor.
    if (form != landscape) {
        states.render(D3DRS_FOGENABLE, false);
    }
    // A flat picture holds its edge colours. The other forms run past the picture and are mirrored
    // there, except for v on a pipe, which wraps.
    const D3DTEXTUREADDRESS address = form == flat ? D3DTADDRESS_CLAMP : D3DTADDRESS_MIRROR;
    states.sampler(0, D3DSAMP_ADDRESSU, address)
        .sampler(0, D3DSAMP_ADDRESSV, form == pipe ? D3DTADDRESS_WRAP : address);

    switch (form) {
    case flat: return draw_flat(picture, settings, view, color);
    case pipe:
    case sphere: return draw_panorama(picture, settings, view, color);
    case landscape: return DrawLandscape(picture, settings, view, color);
    }
}

} // namespace

gfx::color_t empty_space_color(const SFieldExtend& settings) {
    // A colour of 0 means that none is given, so black has to be asked for with a nonzero alpha.
    // The fog's colour comes next, so that ground lost in the fog runs into the space above it.
    if (settings.bg_color != 0) {
        return settings.bg_color;
    }
    return D3D_Device().render_state(D3DRS_FOGENABLE) ? D3D_Device().render_state(D3DRS_FOGCOLOR) : 0xff000000;
}

void draw_background(const D3DTexture* picture, const SFieldExtend& settings, const math::rect_t& view) {
    // A landscape leaves the space above its horizon open, so the target is cleared for it as it
    // is without a picture. The other forms fill the view, and only depth and stencil need
    // clearing.
    const bool covered = picture && settings.bg_form != background_form_t::landscape;
    const gfx::color_t color = light_scaled(covered ? settings.bg_color : empty_space_color(settings), settings);
    D3D_Device().clear(covered ? clear_depth : clear_depth | D3DCLEAR_TARGET, color);
    if (picture) {
        draw_picture(*picture, settings, view, color);
    }
}
