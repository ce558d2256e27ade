#include "core/node/advancer.h"

namespace velmora::advancer {

void node_t::set_advance_priority(std::int32_t priority) {
    if (priority != priority_) {
        priority_ = priority;
        ++ptr_container::insertion_serial<order_t>;
    }
}

void container_t::advance(const inputter::state_t& state) {
    for_each([&](node_t& node) { node.advance(state); });
}

} // namespace velmora::advancer
