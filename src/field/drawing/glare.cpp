#include "field/drawing/glare.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "field/directives/field_extend.h"
#include "field/drawing/pass_states.h"
#include "platform/graphics/buffer.h"
#include "platform/graphics/effect.h"
#include "platform/graphics/effect_definition.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

using velmora::graphic::saved_states_t;

constexpr gfx::color_t dimmed = 0xffd9d9d9;
constexpr unsigned copies_stage = 1;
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

/// Where the stretched copies of the small picture lie, in the order in which they are added.
std::vector<math::rectf_t> copy_areas(const SFieldExtend& settings, const math::rectf_t& view) {
    const int directions = std::max(settings.glare_value4, 1);
    const int steps = settings.glare_value5;
    const math::rectf_t screen = math::rectf_t::from(D3D_Device().back_buffer().bounds());
    const math::vec2_t spread = math::vec2_t{screen.width(), screen.height()} * settings.glare_value3;
    std::vector<math::rectf_t> areas;
    for (int direction = 0; direction < directions; ++direction) {
        for (int step = 1; step <= steps; ++step) {
            const math::vec2_t reach = spread * (static_cast<float>(step) / static_cast<float>(steps));
            areas.push_back(stretched(view, reach, direction, directions));
        }
    }
    return areas;
}

/// The colour that each copy is drawn with: the strength shared among them, as a byte.
gfx::color_t copy_color(const SFieldExtend& settings) {
    const int directions = std::max(settings.glare_value4, 1);
    const float weight =
        settings.glare_value1 / (static_cast<float>(settings.glare_value5) * static_cast<float>(directions));
    return gfx::color_value_t{weight, weight, weight, 1}.packed();
}

/// The scene dimmed, and then each copy added to it in turn.
void draw_copy_by_copy(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                       const math::rect_t& view, std::span<const math::rectf_t> areas) {
    scene.DrawRect(view, view, dimmed);
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
    const gfx::color_t color = copy_color(settings);
    for (const math::rectf_t& area : areas) {
        D3DTexture::Draw(&small, area, {}, color);
    }
}

/// The scene dimmed with the copies added, each pixel summed at once by the effect: one pass over the view while the
/// copies fit into one draw, and an additive pass for each further batch of them.
void draw_in_one_pass(gfx::effect_t& effect, const D3DTexture& scene, const D3DTexture& small,
                      const SFieldExtend& settings, const math::rect_t& view, std::span<const math::rectf_t> areas) {
    gfx::device_t& device = D3D_Device();
    saved_states_t states;
    // The copies are sampled as drawing them from stage 0 would sample them.
    for (const auto state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MAXANISOTROPY}) {
        states.sampler(copies_stage, state, device.sampler_state(0, state));
    }
    states.sampler(copies_stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)
        .sampler(copies_stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP)
        .stage(copies_stage, D3DTSS_TEXCOORDINDEX, copies_stage)
        .fvf(two_picture_vertex_t::fvf);
    // The scene lies texel on pixel, where filtering has nothing to blend.
    states.sampler(0, D3DSAMP_MINFILTER, D3DTEXF_POINT).sampler(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    const std::shared_ptr<gfx::texture_t> saved_texture = device.texture(copies_stage);

    // A pixel centre samples a copy where the quad drawn over its area would: from 0 at the quad's first edge to 1 at
    // its last.
    std::vector<math::vec4_t> placings;
    for (const math::rectf_t& area : areas) {
        const math::rectf_t at = area.moved(to_pixel_edges);
        const math::vec2_t scale{1 / at.width(), 1 / at.height()};
        placings.push_back({scale.x, scale.y, -at.left * scale.x, -at.top * scale.y});
    }
    const gfx::color_value_t weight = gfx::color_value_t::from(copy_color(settings));
    effect.set_vector("Weight", {weight.r, weight.g, weight.b, weight.a});

    const math::rectf_t at = math::rectf_t::from(view).moved(to_pixel_edges);
    const math::rectf_t uv = scene.coordinates_of(math::rectf_t::from(view));
    const float z = settings::depth_2d();
    const two_picture_vertex_t corners[] = {
        {at.left, at.top, z, 1, dimmed, {uv.left, uv.top}, {}},
        {at.right, at.top, z, 1, dimmed, {uv.right, uv.top}, {}},
        {at.left, at.bottom, z, 1, dimmed, {uv.left, uv.bottom}, {}},
        {at.right, at.bottom, z, 1, dimmed, {uv.right, uv.bottom}, {}},
    };
    D3D_SetTexture(0, &scene);
    D3D_SetTexture(copies_stage, &small);
    effect.begin();
    for (std::size_t first = 0; first < placings.size(); first += gfx::stretched_copies_capacity) {
        const std::span<const math::vec4_t> batch = std::span(placings).subspan(
            first, std::min<std::size_t>(gfx::stretched_copies_capacity, placings.size() - first));
        effect.set_value("Copies", gfx::bytes_of(batch));
        effect.set_bool("WithBase", first == 0);
        if (first > 0) {
            switch_states(true, {D3DRS_ALPHABLENDENABLE});
            set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
        }
        effect.begin_pass(batch.size() - 1);
        log_object_error(scene.name(), device.draw(D3DPT_TRIANGLESTRIP, corners));
        effect.end_pass();
    }
    effect.end();
    device.set_texture(copies_stage, saved_texture);
}

} // namespace

void set_glare_states() {
    set_addressing(0, D3DTADDRESS_CLAMP);
    switch_states(false, {D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE, D3DRS_LIGHTING,
                          D3DRS_SPECULARENABLE, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ZERO);
}

std::unique_ptr<gfx::effect_t> make_glare_effect() {
    return std::make_unique<gfx::effect_t>(D3D_Device(), gfx::stretched_copies_effect());
}

void draw_glare(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                const math::rect_t& view, gfx::effect_t* in_one_pass) {
    const std::vector<math::rectf_t> areas = copy_areas(settings, math::rectf_t::from(view));
    if (in_one_pass && !areas.empty()) {
        draw_in_one_pass(*in_one_pass, scene, small, settings, view, areas);
    } else {
        draw_copy_by_copy(scene, small, settings, view, areas);
    }
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_alpha_blend_factors();
    if (settings.glare_value2 > 0) {
        scene.DrawRect(view, view, gfx::color_value_t{1, 1, 1, settings.glare_value2}.packed());
    }
    set_addressing(0, D3DTADDRESS_WRAP);
}
