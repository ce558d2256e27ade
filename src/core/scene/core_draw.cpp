/*
 * Draws one frame of a core: first the background, which is either black or the processes beneath,
 * then the nodes, in one pass or in layers around a 3D part. Afterwards it lets the script calls
 * react to the scene being drawn, releases the deferred objects, and answers whether anything
 * still keeps the scene alive.
 */
#include "core/scene/core.h"
#include "core/scene/part_3d.h"
#include "core/scene/script_calls.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "process/process.h"
#include "process/system_menus.h"

namespace velmora::core {
namespace {

constexpr gfx::color_t black = 0xff000000;

void draw_process_below(CProcess& owner) {
    // Invisible processes are passed over; when none beneath is visible, nothing is drawn.
    std::shared_ptr<CProcess> below = ProcessBelow(owner);
    while (below && !below->visible()) {
        below = ProcessBelow(*below);
    }
    if (below) {
        // That process may in turn draw those around it.
        const bool was_visible = owner.visible();
        // Hidden for the time of the call, so that a process which draws its neighbours finds the
        // owner invisible. The earlier visibility is put back, whatever it was.
        owner.set_visible(false);
        below->draw();
        owner.set_visible(was_visible);
    }
}

/// The top process draws the scenes beneath it; under the system-level menus, which draw only the scene beneath
/// them, that scene does it in their place.
bool draws_for_the_top(const CProcess& owner) {
    const std::shared_ptr<CProcess> top = TopProcess();
    return top &&
           (top.get() == &owner || (top->IsNamed(system_menus_process_name) && ProcessBelow(*top).get() == &owner));
}

draw::priority_range_t priorities_of(part_3d_i::LAYER layer) {
    // The ranges meet without overlap: priority -1 is the last one behind, 0 the first in front,
    // so no node is drawn twice.
    return layer == part_3d_i::LAYER::behind ? draw::priority_range_t{.highest = -1}
                                             : draw::priority_range_t{.lowest = 0};
}

} // namespace

see_through_hooks_t& see_through_hooks() {
    static see_through_hooks_t hooks;
    return hooks;
}

bool core_t::draw(CProcess& owner) {
    draw_background(owner);
    draw_nodes();
    if (script_calls_) {
        script_calls_->check_draw(owner, *this);
    }
    // Comes after the nodes, so that objects which ended during the advance outlive the drawing.
    // The cleared flag tells advance() that this release has been done.
    deferred_.release();
    advanced_ = false;
    return keep_alive_.sweep();
}

void core_t::draw_background(CProcess& owner) {
    if (!see_through_) {
        D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, black);
        return;
    }
    if (draws_for_the_top(owner)) {
        draw_process_below(owner);
        if (const auto& drawn = see_through_hooks().beneath_drawn) {
            drawn();
        }
    }
    // The colour stays, as it holds the picture from below; only the depth and stencil left by it
    // must go.
    D3D_Device().clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0);
}

void core_t::draw_nodes() {
    const draw::draw_param_t root = draw::root_param();
    if (!part_3d_) {
        const graphic::scope_2d_t scope;
        drawers_.transform_nodes(root);
        drawers_.draw_nodes(root);
        return;
    }
    part_3d_->draw_3d(
        [&] {
            // The filter guard covers only the transform pass, and ends before any layer is drawn.
            const graphic::sampler_filter_guard_t filter(static_cast<D3DTEXTUREFILTERTYPE>(root.filter.current));
            drawers_.transform_nodes(root);
        },
        [&](part_3d_i::LAYER layer) {
            const graphic::scope_2d_t scope;
            drawers_.draw_nodes(root, priorities_of(layer));
        });
}

} // namespace velmora::core
