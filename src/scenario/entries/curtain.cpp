/*
 * Fades the screen to or from black by drawing over the finished scene. draw_curtain() works out
 * how far the curtain is closed and fills the whole target with black of that opacity, after
 * draw_bars() has darkened the borders once already. It widens the viewport for this and puts the
 * old one back, but leaves its blend states set.
 */
#include "scenario/entries/curtain.h"

#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
#include "settings/screen.h"

#include <algorithm>

namespace scenario {
namespace {

void draw_bars(double share, gfx::color_t color) {
    const auto [width, height] = settings::screen().size;
    const math::rect_t& view = settings::screen().view;
    const auto part_of = [share](std::int32_t border) { return math::to_int(border * share); };
    // Bars grow inwards from the screen's edge: with a border of 240 and a share of 0.5, each is
    // 120 wide.
    if (view.left > 0) {
        D3D_ColorFillRect(math::rect_t{0, 0, part_of(view.left), height}, color);
        D3D_ColorFillRect(math::rect_t{width - part_of(width - view.right), 0, width, height}, color);
    } else if (view.top > 0) {
        D3D_ColorFillRect(math::rect_t{0, 0, width, part_of(view.top)}, color);
        D3D_ColorFillRect(math::rect_t{0, height - part_of(height - view.bottom), width, height}, color);
    }
}

} // namespace

void draw_curtain(const curtain_t& curtain) {
    const double left = std::clamp(curtain.seconds_left / curtain_t::default_seconds, 0.0, 1.0);
    const double closed = curtain.closing ? 1 - left : left;
    if (!(closed > 0)) {
        return;
    }
    const gfx::color_t color = gfx::argb(static_cast<std::uint32_t>(closed * 255), 0, 0, 0);
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    const gfx::viewport_t scene_viewport = device.viewport();
    device.set_viewport({.width = settings::screen().size.width, .height = settings::screen().size.height});
    // The bars reach full width when the curtain is half closed.
    draw_bars(std::min(2 * closed, 1.0), color);
    D3D_ColorFillRect({}, color);
    device.set_viewport(scene_viewport);
}

} // namespace scenario
