#include "core/draw/node.h"

namespace velmora::draw {

void node_t::set_order(std::int32_t priority, float depth) {
    if (priority != priority_ || depth != depth_) {
        priority_ = priority;
        depth_ = depth;
        ++ptr_container::insertion_serial<order_t>;
    }
}

void container_t::transform_nodes(const draw_param_t& param) {
    for_each([&](node_t& node) { node.transform(param); });
}

void container_t::draw_nodes(const draw_param_t& param, priority_range_t priorities) {
    for_each([&](node_t& node) {
        if (priorities.lowest <= node.draw_priority() && node.draw_priority() <= priorities.highest) {
            node.draw(param);
        }
    });
}

} // namespace velmora::draw
