#include "core/scene/letterbox.h"

#include "device/d3d/app.h"
#include "settings/screen.h"

#include <array>
#include <limits>

namespace velmora::core {
namespace {

void clear_bars(const std::array<math::rect_t, 2>& bars) {
    // At the nearest depth, so that nothing with a depth test gets in afterwards. Stencil goes with it, as nothing
    // after the scene's last node reads it before clearing it.
    D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 0, 0, bars);
}

} // namespace

letterbox_t::letterbox_t() : draw::node_t(std::numeric_limits<std::int32_t>::max() - 1) {}

void letterbox_t::draw(const draw::draw_param_t& /*param*/) {
    const math::rect_t view = settings::screen().view;
    const auto [width, height] = settings::screen().size;
    if (view.left > 0) {
        clear_bars({{{0, 0, view.left, height}, {view.right, 0, width, height}}});
    } else if (view.top > 0) {
        clear_bars({{{0, 0, width, view.top}, {0, view.bottom, width, height}}});
    }
}

restore_t::restore_t() : draw::node_t(1) {}

void restore_t::draw(const draw::draw_param_t& /*param*/) {
    D3D_SetTransform(D3DTS_WORLD, {});
}

} // namespace velmora::core
