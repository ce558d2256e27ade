/*
 * Fades a colour over the whole screen and then removes itself. advance() adds up the time while
 * the game runs, and draw() turns the elapsed share into an alpha for one quad.
 */
#include "camp/show/solid_flash.h"

#include "camp/scene/system.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "platform/math/convert.h"
#include "settings/screen.h"

#include <algorithm>
#include <array>

namespace velmora::camp {

// Registers itself from within the constructor, which needs the pre_shared base.
solid_flash_t::solid_flash_t(system_t& scene) : top_level_draw_t(0) {
    scene.advancers().insert(shared_from_this());
    scene.suiciders().adopt(shared_from_this());
}

void solid_flash_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.seconds;
    if (elapsed_ >= duration_) {
        suicide();
    }
}

gfx::color_t solid_flash_t::current_colour() const {
    const double alpha = static_cast<double>(colour_ >> 24) * (1 - elapsed_ / duration_);
    // At 0.25 of 0.5 seconds an alpha of 255 has fallen to about half. Past the end the product is
    // negative, and the clamp makes it 0 before the shift, where it would otherwise turn into a
    // high alpha.
    const std::int32_t clamped = std::clamp(math::to_int(alpha), 0, 255);
    return static_cast<gfx::color_t>(clamped) << 24 | (colour_ & 0xFFFFFF);
}

void solid_flash_t::draw() {
    if (!D3D_HasDevice()) {
        return;
    }
    // The whole back buffer, whatever its size, and not only the laid-out screen.
    const auto [width, height] = settings::screen().size;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const gfx::color_t colour = current_colour();
    const std::array<gfx::screen_vertex_t, 4> quad{{
        {0, 0, 1, 1, colour},
        {w, 0, 1, 1, colour},
        {w, h, 1, 1, colour},
        {0, h, 1, 1, colour},
    }};
    const graphic::scope_2d_t scope;
    graphic::saved_states_t states;
    states.fvf(gfx::screen_vertex_t::fvf);
    static_cast<void>(D3D_Device().draw(D3DPT_TRIANGLEFAN, quad));
}

} // namespace velmora::camp
