/*
 * Draws the cursor as a bar that pulses with the time gathered by Advance, in the colour of its
 * draw state.
 */
#include "ui/menu2/look/cursor.h"

#include "device/d3d/guards.h"
#include "ui/menu2/look/quad.h"

#include <cmath>

namespace menu2 {
namespace {

/// In radians a second.
constexpr double pulse_speed = 2;

} // namespace

void CStandardCursorAppearance::Restart() {
    time_ = 0;
    // A frozen cursor keeps color_ as it is, so a new state's colour reaches it through here.
    color_ = state_color();
}

void CStandardCursorAppearance::Prepare() {
    bar_ = snap_to_pixels({}, size());
}

void CStandardCursorAppearance::Draw(const draw_param_t& param) {
    if (param.alpha <= 0 || gfx::alpha_of(state_color()) == 0) {
        return;
    }
    if (!freeze) {
        // Full at 0 seconds, dark at about 0.79 and full again at about 1.57.
        color_ = faded(state_color(), static_cast<float>(std::abs(std::cos(pulse_speed * time_))));
    }
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_DESTBLEND, destination_blend);
    const screen_quad_t quad = screen_quad_t::covering(bar_);
    draw_quads(nullptr, {&quad, 1}, param, color_);
}

} // namespace menu2
