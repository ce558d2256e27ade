#include "field/drawing/glare.h"

#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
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

/// Each copy added to the target in turn.
void add_each_copy(const D3DTexture& small, const SFieldExtend& settings, std::span<const math::rectf_t> areas) {
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
    const gfx::color_t color = copy_color(settings);
    for (const math::rectf_t& area : areas) {
        D3DTexture::Draw(&small, area, {}, color);
    }
}

/// The scene dimmed, and then each copy added to it in turn.
void draw_copy_by_copy(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                       const math::rect_t& view, std::span<const math::rectf_t> areas) {
    scene.DrawRect(view, view, dimmed);
    add_each_copy(small, settings, areas);
}

/// Where a target's pixels lie on the screen: the centre of pixel c is at origin + (c + 0.5) x step.
struct pixel_grid_t {
    math::vec2_t origin;
    math::vec2_t step{1, 1};
};

/// How the effect finds, from a target pixel's index, the place of a picture stretched over the area: the index times
/// xy plus zw. A pixel samples the picture where a quad drawn over the area would: from 0 at its first edge to 1 at its
/// last.
math::vec4_t placing(const math::rectf_t& area, const pixel_grid_t& grid) {
    const math::vec2_t edge = grid.origin + grid.step * 0.5f;
    const math::rectf_t at = area.moved(-edge);
    const math::vec2_t per_pixel{1 / at.width(), 1 / at.height()};
    return {grid.step.x * per_pixel.x, grid.step.y * per_pixel.y, -at.left * per_pixel.x, -at.top * per_pixel.y};
}

/// The device set up for the effect: the copies sampled from stage 1 as drawing them from stage 0 would sample them,
/// the base picture from stage 0 texel on pixel. The states and stage 1's texture come back when it goes.
class copy_stages_t {
public:
    copy_stages_t() : saved_texture_(D3D_Device().texture(copies_stage)) {
        gfx::device_t& device = D3D_Device();
        for (const auto state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MAXANISOTROPY}) {
            states_.sampler(copies_stage, state, device.sampler_state(0, state));
        }
        states_.sampler(copies_stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)
            .sampler(copies_stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP)
            .stage(copies_stage, D3DTSS_TEXCOORDINDEX, copies_stage)
            .fvf(two_picture_vertex_t::fvf);
        // The scene lies texel on pixel, where filtering has nothing to blend.
        states_.sampler(0, D3DSAMP_MINFILTER, D3DTEXF_POINT).sampler(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    copy_stages_t(const copy_stages_t&) = delete;
    copy_stages_t& operator=(const copy_stages_t&) = delete;
    ~copy_stages_t() { D3D_Device().set_texture(copies_stage, saved_texture_); }

private:
    std::shared_ptr<gfx::texture_t> saved_texture_;
    saved_states_t states_;
};

/// One quad over the target's area, the base picture's area of `base_uv` on it in `base_color`.
struct effect_quad_t {
    math::rectf_t area;
    math::rectf_t base_uv;
    gfx::color_t base_color = 0;
};

/// Whether every copy covers every pixel that the quad draws.
enum class coverage_t { partial, whole };

/// Whether the stage's samplers filter its picture both ways. The copies take stage 0's, and are drawn from stage 1.
bool filtered_at(unsigned stage) {
    const gfx::device_t& device = D3D_Device();
    const auto filtered = [&](D3DSAMPLERSTATETYPE state) {
        return device.sampler_state(stage, state) >= D3DTEXF_LINEAR;
    };
    return filtered(D3DSAMP_MINFILTER) && filtered(D3DSAMP_MAGFILTER);
}

/// Draws the quad with the effect: each pixel the base picture, when there is one, plus every placed copy of the
/// picture of stage 1 in the weight's share. One pass while the copies fit into one draw, and an additive pass for each
/// further batch of them.
void add_copies(gfx::effect_t& effect, const D3DTexture* base, const D3DTexture& copied,
                std::span<const math::vec4_t> placings, gfx::color_t weight, const effect_quad_t& quad,
                coverage_t coverage = coverage_t::partial) {
    // Without a base and with every pixel inside every copy, the pixels need neither the base nor the copies' edges;
    // filtered copies are sampled where they lie, with no nudge toward a texel.
    const bool covering = !base && coverage == coverage_t::whole && filtered_at(copies_stage);
    effect.set_technique(covering ? gfx::stretched_copies_covering : gfx::stretched_copies_universal);
    const gfx::color_value_t share = gfx::color_value_t::from(weight);
    effect.set_vector("Weight", {share.r, share.g, share.b, share.a});
    const math::rectf_t at = quad.area.moved(to_pixel_edges);
    const math::rectf_t& uv = quad.base_uv;
    const float z = settings::depth_2d();
    const two_picture_vertex_t corners[] = {
        {at.left, at.top, z, 1, quad.base_color, {uv.left, uv.top}, {}},
        {at.right, at.top, z, 1, quad.base_color, {uv.right, uv.top}, {}},
        {at.left, at.bottom, z, 1, quad.base_color, {uv.left, uv.bottom}, {}},
        {at.right, at.bottom, z, 1, quad.base_color, {uv.right, uv.bottom}, {}},
    };
    D3D_SetTexture(0, base);
    D3D_SetTexture(copies_stage, &copied);
    effect.begin();
    for (std::size_t first = 0; first < placings.size(); first += gfx::stretched_copies_capacity) {
        const std::span<const math::vec4_t> batch =
            placings.subspan(first, std::min<std::size_t>(gfx::stretched_copies_capacity, placings.size() - first));
        effect.set_value("Copies", gfx::bytes_of(batch));
        effect.set_bool("WithBase", base && first == 0);
        if (first > 0) {
            switch_states(true, {D3DRS_ALPHABLENDENABLE});
            set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
        }
        effect.begin_pass(batch.size() - 1);
        log_object_error(copied.name(), D3D_Device().draw(D3DPT_TRIANGLESTRIP, corners));
        effect.end_pass();
    }
    effect.end();
}

/// The copies' places for the effect, each pixel of the view sampling them as a copy drawn over it would.
std::vector<math::vec4_t> placings_on_screen(std::span<const math::rectf_t> areas) {
    std::vector<math::vec4_t> placings;
    for (const math::rectf_t& area : areas) {
        placings.push_back(placing(area, {}));
    }
    return placings;
}

/// The scene dimmed with the copies added, each pixel summed at once by the effect.
void draw_in_one_pass(gfx::effect_t& effect, const D3DTexture& scene, const D3DTexture& small,
                      const SFieldExtend& settings, const math::rect_t& view, std::span<const math::rectf_t> areas) {
    const copy_stages_t stages;
    const math::rectf_t whole = math::rectf_t::from(view);
    add_copies(effect, &scene, small, placings_on_screen(areas), copy_color(settings),
               {whole, scene.coordinates_of(whole), dimmed});
}

/// Whether the copies can be summed in a small picture and stretched once, and give what summing them at each pixel
/// gives: they are filtered, so that the sum varies smoothly between the small picture's texels, and each covers the
/// whole view, so that the sum has no edge within it.
bool can_sum_small(const D3DTexture& sum, const math::rect_t& view, std::span<const math::rectf_t> areas) {
    const math::extent_t size = sum.surface().size();
    const math::rectf_t whole = math::rectf_t::from(view);
    const auto covers = [&](const math::rectf_t& area) {
        return area.left <= whole.left && area.top <= whole.top && area.right >= whole.right &&
               area.bottom >= whole.bottom;
    };
    return filtered_at(0) && size.width >= 2 && size.height >= 2 && view.width() >= 2 && view.height() >= 2 &&
           std::ranges::all_of(areas, covers);
}

/// The area over which the sum is stretched: its first and last texels' centres fall on the centres of the view's
/// first and last pixels, so that every pixel lies between four of them.
math::rectf_t sum_area(const math::rect_t& view, math::extent_t size) {
    const math::vec2_t spacing{static_cast<float>(view.width() - 1) / static_cast<float>(size.width - 1),
                               static_cast<float>(view.height() - 1) / static_cast<float>(size.height - 1)};
    return {static_cast<float>(view.left) + 0.5f - spacing.x / 2, static_cast<float>(view.top) + 0.5f - spacing.y / 2,
            static_cast<float>(view.right) - 0.5f + spacing.x / 2,
            static_cast<float>(view.bottom) - 0.5f + spacing.y / 2};
}

/// The sum's places at the view's edges, where its texels are stretched over the given area.
math::rectf_t sum_coordinates(const math::rectf_t& whole, const math::rectf_t& stretch) {
    // The quad's edges lie half a pixel before the first and last pixels' centres, as its texture coordinates do.
    const auto sum_u = [&](float x) { return (x - stretch.left) / stretch.width(); };
    const auto sum_v = [&](float y) { return (y - stretch.top) / stretch.height(); };
    return {sum_u(whole.left), sum_v(whole.top), sum_u(whole.right), sum_v(whole.bottom)};
}

/// The scene dimmed with the sum added, stretched over the given area, in one pass of two texture stages.
void add_stretched_sum(const D3DTexture& scene, const D3DTexture& sum, const math::rect_t& view,
                       const math::rectf_t& stretch) {
    const copy_stages_t stages;
    saved_states_t states;
    states.stage(copies_stage, D3DTSS_COLOROP, D3DTOP_ADD)
        .stage(copies_stage, D3DTSS_COLORARG1, D3DTA_TEXTURE)
        .stage(copies_stage, D3DTSS_COLORARG2, D3DTA_CURRENT)
        .stage(copies_stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2)
        .stage(copies_stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT)
        .stage(copies_stage + 1, D3DTSS_COLOROP, D3DTOP_DISABLE)
        .stage(copies_stage + 1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    const math::rectf_t whole = math::rectf_t::from(view);
    const math::rectf_t at = whole.moved(to_pixel_edges);
    const math::rectf_t uv = scene.coordinates_of(whole);
    const math::rectf_t sum_uv = sum_coordinates(whole, stretch);
    const float z = settings::depth_2d();
    const two_picture_vertex_t corners[] = {
        {at.left, at.top, z, 1, dimmed, {uv.left, uv.top}, {sum_uv.left, sum_uv.top}},
        {at.right, at.top, z, 1, dimmed, {uv.right, uv.top}, {sum_uv.right, sum_uv.top}},
        {at.left, at.bottom, z, 1, dimmed, {uv.left, uv.bottom}, {sum_uv.left, sum_uv.bottom}},
        {at.right, at.bottom, z, 1, dimmed, {uv.right, uv.bottom}, {sum_uv.right, sum_uv.bottom}},
    };
    D3D_SetTexture(0, &scene);
    D3D_SetTexture(copies_stage, &sum);
    log_object_error(sum.name(), D3D_Device().draw(D3DPT_TRIANGLESTRIP, corners));
}

/// Each texel of the sum's target the copies added up where its centre lies over the view. The texels' centres lie
/// between the view's first and last pixels' centres, so within every copy where the sum may be made.
void sum_copies(gfx::effect_t& effect, const D3DTexture& small, const D3DTexture& sum, const SFieldExtend& settings,
                const math::rectf_t& stretch, std::span<const math::rectf_t> areas) {
    gfx::device_t& device = D3D_Device();
    const copy_stages_t stages;
    const math::extent_t size = sum.surface().size();
    const pixel_grid_t texels{
        {stretch.left, stretch.top},
        {stretch.width() / static_cast<float>(size.width), stretch.height() / static_cast<float>(size.height)}};
    std::vector<math::vec4_t> placings;
    for (const math::rectf_t& area : areas) {
        placings.push_back(placing(area, texels));
    }
    const gfx::surface_t target = device.render_target();
    const math::viewport_t viewport = device.viewport();
    D3D_SetRenderTarget(&sum);
    add_copies(effect, nullptr, small, placings, copy_color(settings),
               {math::rectf_t::from(math::rect_t::at({}, size)), {}, 0}, coverage_t::whole);
    switch_states(false, {D3DRS_ALPHABLENDENABLE});
    device.set_render_target(target);
    D3D_SetViewport(viewport);
}

/// The copies added up in the sum's small target, and the scene dimmed with the sum stretched over it in one pass:
/// the copies' filtered samples are taken once a texel of the sum instead of once a pixel of the view.
void draw_summed_small(gfx::effect_t& effect, const D3DTexture& scene, const D3DTexture& small, const D3DTexture& sum,
                       const SFieldExtend& settings, const math::rect_t& view, std::span<const math::rectf_t> areas) {
    const math::rectf_t stretch = sum_area(view, sum.surface().size());
    sum_copies(effect, small, sum, settings, stretch, areas);
    add_stretched_sum(scene, sum, view, stretch);
}

// Where the target already holds the scene, the blend dims it in place: the destination's factor is one less the
// source's alpha, and an alpha of 255 - 217 leaves what `dimmed` leaves of it. The target's alpha stays the scene's, as
// it does when the dimmed scene is drawn.
constexpr gfx::color_t dimming = 0x26ffffff;

/// The blend that adds the source to the target dimmed in place, or only dims it, while it lives.
class dimming_blend_t {
public:
    explicit dimming_blend_t(D3DBLEND source) {
        states_.render(D3DRS_ALPHABLENDENABLE, true)
            .render(D3DRS_SRCBLEND, source)
            .render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)
            .render(D3DRS_BLENDOP, D3DBLENDOP_ADD)
            .render(D3DRS_SEPARATEALPHABLENDENABLE, true)
            .render(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO)
            .render(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE)
            .render(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
    }

private:
    saved_states_t states_;
};

/// The small picture made from the view of the target, as drawing the scene into it would make it.
void make_small_from_target(const D3DTexture& small, const math::rect_t& view) {
    gfx::device_t& device = D3D_Device();
    const auto filter = static_cast<D3DTEXTUREFILTERTYPE>(device.sampler_state(0, D3DSAMP_MINFILTER));
    log_object_error(small.name(), device.stretch_rect(device.render_target(), view, small.surface(), {}, filter));
}

/// The target dimmed in place with the sum added, stretched over the given area, in one pass of one texture.
void add_stretched_sum_over_scene(const D3DTexture& sum, const math::rect_t& view, const math::rectf_t& stretch) {
    const dimming_blend_t blend(D3DBLEND_ONE);
    saved_states_t states;
    states.stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1)
        .stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE)
        .stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2)
        .stage(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE)
        .stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE)
        .stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    const math::rectf_t whole = math::rectf_t::from(view);
    const math::rectf_t at = whole.moved(to_pixel_edges);
    const math::rectf_t uv = sum_coordinates(whole, stretch);
    const float z = settings::depth_2d();
    const two_picture_vertex_t corners[] = {
        {at.left, at.top, z, 1, dimming, {uv.left, uv.top}, {}},
        {at.right, at.top, z, 1, dimming, {uv.right, uv.top}, {}},
        {at.left, at.bottom, z, 1, dimming, {uv.left, uv.bottom}, {}},
        {at.right, at.bottom, z, 1, dimming, {uv.right, uv.bottom}, {}},
    };
    D3DTexture::DrawStrip(&sum, two_picture_vertex_t::fvf, corners);
}

/// The view of the target dimmed in place, for the copies to be added to.
void dim_in_place(const math::rect_t& view) {
    const dimming_blend_t blend(D3DBLEND_ZERO);
    D3D_ColorFill(math::rectf_t::from(view).moved(to_pixel_edges), dimming);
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
                const math::rect_t& view, gfx::effect_t* in_one_pass, const D3DTexture* sum) {
    const std::vector<math::rectf_t> areas = copy_areas(settings, math::rectf_t::from(view));
    if (in_one_pass && sum && !areas.empty() && can_sum_small(*sum, view, areas)) {
        draw_summed_small(*in_one_pass, scene, small, *sum, settings, view, areas);
    } else if (in_one_pass && !areas.empty()) {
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

bool glare_draws_over_scene(const SFieldExtend& settings) {
    return settings.glare_value2 <= 0;
}

void draw_glare_over_scene(const D3DTexture& small, const SFieldExtend& settings, const math::rect_t& view,
                           gfx::effect_t* in_one_pass, const D3DTexture* sum) {
    make_small_from_target(small, view);
    const std::vector<math::rectf_t> areas = copy_areas(settings, math::rectf_t::from(view));
    if (in_one_pass && sum && !areas.empty() && can_sum_small(*sum, view, areas)) {
        const math::rectf_t stretch = sum_area(view, sum->surface().size());
        sum_copies(*in_one_pass, small, *sum, settings, stretch, areas);
        add_stretched_sum_over_scene(*sum, view, stretch);
    } else {
        dim_in_place(view);
        if (in_one_pass && !areas.empty()) {
            const copy_stages_t stages;
            switch_states(true, {D3DRS_ALPHABLENDENABLE});
            set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
            add_copies(*in_one_pass, nullptr, small, placings_on_screen(areas), copy_color(settings),
                       {math::rectf_t::from(view), {}, 0});
        } else {
            add_each_copy(small, settings, areas);
        }
    }
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_alpha_blend_factors();
    set_addressing(0, D3DTADDRESS_WRAP);
}
