#include "field/drawing/glare.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "field/directives/field_extend.h"
#include "field/drawing/pass_states.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr gfx::color_t dimmed = 0xffd9d9d9;

void set_addressing(D3DTEXTUREADDRESS mode) {
    D3D_Device().set_sampler_state(0, D3DSAMP_ADDRESSU, mode);
    D3D_Device().set_sampler_state(0, D3DSAMP_ADDRESSV, mode);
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

void add_copies(const D3DTexture& small, const SFieldExtend& settings, const math::rectf_t& view) {
    const int directions = std::max(settings.glare_value4, 1);
    const int steps = settings.glare_value5;
    const float weight = settings.glare_value1 / (static_cast<float>(steps) * static_cast<float>(directions));
    const gfx::color_t color = gfx::color_value_t{weight, weight, weight, 1}.packed();
    const math::rectf_t screen = math::rectf_t::from(D3D_Device().back_buffer().bounds());
    const math::vec2_t spread = math::vec2_t{screen.width(), screen.height()} * settings.glare_value3;
    for (int direction = 0; direction < directions; ++direction) {
        for (int step = 1; step <= steps; ++step) {
            const math::vec2_t reach = spread * (static_cast<float>(step) / static_cast<float>(steps));
            D3DTexture::Draw(&small, stretched(view, reach, direction, directions), {}, color);
        }
    }
}

} // namespace

void set_glare_states() {
    set_addressing(D3DTADDRESS_CLAMP);
    switch_states(false, {D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE, D3DRS_LIGHTING,
                          D3DRS_SPECULARENABLE, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ZERO);
}

void draw_glare(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                const math::rect_t& view) {
    scene.DrawRect(view, view, dimmed);
    switch_states(true, {D3DRS_ALPHABLENDENABLE});
    set_blend_factors(D3DBLEND_ONE, D3DBLEND_ONE);
    add_copies(small, settings, math::rectf_t::from(view));

    set_alpha_blend_factors();
    if (settings.glare_value2 > 0) {
        scene.DrawRect(view, view, gfx::color_value_t{1, 1, 1, settings.glare_value2}.packed());
    }
    set_addressing(D3DTADDRESS_WRAP);
}
