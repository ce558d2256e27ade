#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <optional>

namespace menu2 {
namespace {

/// 0 without a stencil buffer.
int largest_stencil_value() {
    const gfx::surface_t& buffer = D3D_Device().depth_stencil();
    switch (buffer ? buffer.format() : D3DFMT_UNKNOWN) {
    case D3DFMT_D15S1: return 1;
    case D3DFMT_D24X4S4: return 15;
    case D3DFMT_D24S8: return 255;
    default: return 0;
    }
}

/// Gives the groups behind the front one rising stencil values, from the back. When there are more groups than values,
/// the upper ones share one.
class stencil_levels_t {
public:
    stencil_levels_t(int group_count, int maximum)
        : limit_(std::max(maximum - 1, 0)), level_(std::max(maximum - group_count, 1)) {}

    std::uint32_t level_of(const CWidget& widget) {
        if (group_ != widget.GetGroup()) {
            group_ = widget.GetGroup();
            level_ = std::min(level_ + 1, limit_);
        }
        return static_cast<std::uint32_t>(level_);
    }

private:
    int limit_;
    int level_;
    std::optional<std::uint32_t> group_;
};

// Widgets never test or write depth, and nothing drawn after them in a frame does either: depth goes with the
// stencil, which spares the renderer a clear that keeps one of the two.
void clear_stencil() {
    D3D_Device().clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0);
}

} // namespace

template <class Visitor>
void CWidgets::for_each_drawable(Visitor visit) {
    for_each(direction_t::back_to_front, [&](CWidget& widget) {
        if (widget.drawn_frame_ != current_frame_ && widget.IsVisible() && widget.GetGroup() >= draw_floor_) {
            widget.while_alive([&] { visit(widget); });
        }
    });
}

void CWidgets::Draw() {
    const menu2_guard_t guard(menu2_lock());
    if (!empty()) {
        const DrawStateScope states;
        const int stencil_maximum = largest_stencil_value();
        if (const int groups = count_drawable_groups(); stencil_maximum > 0 && groups > 1) {
            draw_layered(groups, stencil_maximum);
        } else {
            for_each_drawable([this](CWidget& widget) { draw_widget(widget, false); });
        }
    }
    balloon_.draw();
}

void CWidgets::AdvanceFrame() {
    previous_frame_ = current_frame_;
    current_frame_ = std::max(current_frame_ + 1, 1u);
}

void CWidgets::draw_widget(CWidget& widget, bool mask_pass) {
    widget.while_alive([&] {
        widget.drawn_frame_ = current_frame_;
        widget.Draw(mask_pass);
        if (mask_pass) {
            widget.drawn_frame_ = previous_frame_; // The colour pass has yet to draw it.
        }
    });
}

int CWidgets::count_drawable_groups() {
    int count = 0;
    std::optional<std::uint32_t> group;
    for_each_drawable([&](const CWidget& widget) {
        if (group != widget.GetGroup()) {
            group = widget.GetGroup();
            ++count;
        }
    });
    return count;
}

/// Frames are translucent, and a lower group must not shine through a higher one. So every widget first marks what it
/// covers, and then draws only where no higher group has left its mark.
void CWidgets::draw_layered(int group_count, int stencil_maximum) {
    gfx::device_t& device = D3D_Device();
    clear_stencil();
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_ALPHATESTENABLE, true).render(D3DRS_ALPHAFUNC, D3DCMP_GREATER).render(D3DRS_ALPHAREF, 0);
    states.render(D3DRS_STENCILENABLE, true).render(D3DRS_STENCILFUNC, D3DCMP_ALWAYS).render(D3DRS_STENCILREF);

    // A depth test that always fails keeps the marks out of the picture.
    states.render(D3DRS_ZFUNC, D3DCMP_NEVER).render(D3DRS_STENCILZFAIL, D3DSTENCILOP_REPLACE);
    stencil_levels_t marks(group_count, stencil_maximum);
    for_each_drawable([&](CWidget& widget) {
        const std::uint32_t level = marks.level_of(widget);
        const auto front_level = static_cast<std::uint32_t>(stencil_maximum);
        device.set_render_state(D3DRS_STENCILREF, widget.InFrontGroup() ? front_level : level);
        draw_widget(widget, true);
    });

    states.render(D3DRS_ZFUNC, D3DCMP_ALWAYS).render(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    stencil_levels_t tests(group_count, stencil_maximum);
    for_each_drawable([&](CWidget& widget) {
        device.set_render_state(D3DRS_STENCILREF, tests.level_of(widget));
        device.set_render_state(D3DRS_STENCILFUNC, widget.InFrontGroup() ? D3DCMP_ALWAYS : D3DCMP_GREATEREQUAL);
        draw_widget(widget, false);
    });
    clear_stencil();
}

} // namespace menu2
