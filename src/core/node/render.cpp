/*
 * Depth changes only bump a serial shared by the containers keyed on order_t; each re-sorts at its
 * next outermost walk, before calling nodes.
 */
#include "core/node/render.h"

namespace velmora::render {

void node_t::set_render_depth(float depth) {
    if (depth != depth_) {
        depth_ = depth;
        ++ptr_container::insertion_serial<order_t>;
    }
}

void container_t::prepare(const render_param_t& param) {
    for_each([&](node_t& node) { node.prepare(param); });
}

void container_t::render(const render_param_t& param) {
    for_each([&](node_t& node) { node.render(param); });
}

} // namespace velmora::render
