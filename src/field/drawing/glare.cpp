#include "field/drawing/glare.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "field/directives/field_extend.h"
#include "field/drawing/pass_states.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

using velmora::graphic::saved_states_t;

constexpr gfx::color_t dimmed = 0xffd9d9d9;
constexpr gfx::color_t none = 0;
constexpr unsigned sum_stage = 1;
constexpr math::vec2_t to_pixel_edges{-0.5f, -0.5f};

/// A corner of a quad on the screen, with its places in two pictures.
struct two_picture_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2;

    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    gfx::color_t color = 0xffffffff;
    math::vec2_t first;
    math::vec2_t second;
};

void set_addressing(unsigned stage, D3DTEXTUREADDRESS mode) {
    D3D_Device().set_sampler_state(stage, D3DSAMP_ADDRESSU, mode);
    D3D_Device().set_sampler_state(stage, D3DSAMP_ADDRESSV, mode);
}

/// The view stretched toward one of several directions, or with a single direction toward all sides.
math::rectf_t stretched(const math::rectf_t& view, math::vec2_t reach, int direction, int directions) {
    if (directions < 2) {
        return {view.left - reach.x / 2, view.top - reach.y / 2, view.right + reach.x / 2, view.bottom + reach.y / 2};
    }
    const float angle = (static_cast<float>(direction) + 0.5f) * 2 * math::pi / static_cast<float>(directions);
    const float dx = reach.x * std::cos(angle);
    const float dy = reach.y * std::sin(angle);
    return {view.left + std::min(dx, 0.0f), view.top + std::min(dy, 0.0f), view.right + std::max(dx, 0.0f),
            view.bottom + std::max(dy, 0.0f)};
}

/// Adds the stretched copies of the small picture, each at the place that `place` gives for its area of the screen.
void add_copies(const D3DTexture& small, const SFieldExtend& settings, const math::rectf_t& view,
                const std::function<math::rectf_t(const math::rectf_t&)>& place) {
    const int directions = std::max(settings.glare_value4, 1);
    const int steps = settings.glare_value5;
    const float weight = settings.glare_value1 / (static_cast<float>(steps) * static_cast<float>(directions));
    const gfx::color_t color = gfx::color_value_t{weight, weight, weight, 1}.packed();
    const math::rectf_t screen = math::rectf_t::from(D3D_Device().back_buffer().bounds());
    const math::vec2_t spread = math::vec2_t{screen.width(), screen.height()} * settings.glare_value3;
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
    for (int direction = 0; direction < directions; ++direction) {
        for (int step = 1; step <= steps; ++step) {
            const math::vec2_t reach = spread * (static_cast<float>(step) / static_cast<float>(steps));
            D3DTexture::Draw(&small, place(stretched(view, reach, direction, directions)), {}, color);
        }
    }
}

/// The scene dimmed and the sum added to it, in one pass over the view with blending off.
void draw_dimmed_with_sum(const D3DTexture& scene, const D3DTexture& sum, const math::rect_t& view) {
    gfx::device_t& device = D3D_Device();
    saved_states_t states;
    for (const auto state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MAXANISOTROPY}) {
        states.sampler(sum_stage, state, device.sampler_state(0, state));
    }
    states.sampler(sum_stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)
        .sampler(sum_stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    for (const auto& [operation, first, second] : {std::tuple{D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2},
                                                   {D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2}}) {
        states.stage(sum_stage, operation, D3DTOP_ADD)
            .stage(sum_stage, first, D3DTA_TEXTURE)
            .stage(sum_stage, second, D3DTA_CURRENT);
    }
    states.stage(sum_stage, D3DTSS_TEXCOORDINDEX, sum_stage).fvf(two_picture_vertex_t::fvf);
    // The scene lies texel on pixel, where filtering has nothing to blend.
    states.sampler(0, D3DSAMP_MINFILTER, D3DTEXF_POINT).sampler(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    const std::shared_ptr<gfx::texture_t> saved_texture = device.texture(sum_stage);

    const math::rectf_t at = math::rectf_t::from(view).moved(to_pixel_edges);
    const math::rectf_t uv = scene.coordinates_of(math::rectf_t::from(view));
    const float z = settings::depth_2d();
    const two_picture_vertex_t corners[] = {
        {at.left, at.top, z, 1, dimmed, {uv.left, uv.top}, {0, 0}},
        {at.right, at.top, z, 1, dimmed, {uv.right, uv.top}, {1, 0}},
        {at.left, at.bottom, z, 1, dimmed, {uv.left, uv.bottom}, {0, 1}},
        {at.right, at.bottom, z, 1, dimmed, {uv.right, uv.bottom}, {1, 1}},
    };
    D3D_SetTexture(0, &scene);
    D3D_SetTexture(sum_stage, &sum);
    log_object_error(scene.name(), device.draw(D3DPT_TRIANGLESTRIP, corners));
    device.set_texture(sum_stage, saved_texture);
}

} // namespace

void set_glare_states() {
    set_addressing(0, D3DTADDRESS_CLAMP);
    switch_states(false, {D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE, D3DRS_LIGHTING,
                          D3DRS_SPECULARENABLE, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ZERO);
}

bool glare_sums_at_small_size() {
    // Stretching the sum blends the copies as stretching each one would; nearest texels would fall elsewhere.
    return D3D_Device().sampler_state(0, D3DSAMP_MAGFILTER) >= D3DTEXF_LINEAR;
}

void sum_glare(const D3DTexture& small, const D3DTexture& sum, const SFieldExtend& settings, const math::rect_t& view) {
    D3D_SetRenderTarget(&sum);
    D3D_Device().clear(D3DCLEAR_TARGET, none);
    const math::rectf_t area = math::rectf_t::from(view);
    const math::extent_t sum_size = sum.image_size();
    const math::vec2_t scale{static_cast<float>(sum_size.width) / area.width(),
                             static_cast<float>(sum_size.height) / area.height()};
    add_copies(small, settings, area, [&](const math::rectf_t& copy) {
        return math::rectf_t{(copy.left - area.left) * scale.x, (copy.top - area.top) * scale.y,
                             (copy.right - area.left) * scale.x, (copy.bottom - area.top) * scale.y};
    });
    switch_states(false, {D3DRS_ALPHABLENDENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ZERO);
}

void draw_glare(const D3DTexture& scene, const D3DTexture& small, const D3DTexture* sum, const SFieldExtend& settings,
                const math::rect_t& view) {
    if (sum) {
        draw_dimmed_with_sum(scene, *sum, view);
    } else {
        scene.DrawRect(view, view, dimmed);
        add_copies(small, settings, math::rectf_t::from(view), [](const math::rectf_t& copy) { return copy; });
    }
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_alpha_blend_factors();
    if (settings.glare_value2 > 0) {
        scene.DrawRect(view, view, gfx::color_value_t{1, 1, 1, settings.glare_value2}.packed());
    }
    set_addressing(0, D3DTADDRESS_WRAP);
}
