#include "core/node/inputter.h"

namespace velmora::inputter {

void state_t::capture_pointer() const {
    if (inputters) {
        inputters->set_focus(current_node);
    }
}

void state_t::release_pointer() const {
    if (const auto node = current_node.lock(); node && inputters) {
        inputters->release_focus(*node);
    }
}

void node_t::set_input_priority(std::int32_t priority) {
    if (priority != priority_) {
        priority_ = priority;
        ++ptr_container::insertion_serial<order_t>;
    }
}

void container_t::input(state_t& state) {
    const auto offer = [&](const std::shared_ptr<node_t>& node) {
        state.current_node = node;
        node->input(state);
    };
    const std::shared_ptr<node_t> first = focus();
    if (first) {
        offer(first);
    }
    for_each([&](const std::shared_ptr<node_t>& node) {
        if (node != first) {
            offer(node);
        }
    });
    state.current_node.reset();
}

void container_t::release_focus(const node_t& node) {
    if (focus().get() == &node) {
        focus_.reset();
    }
}

} // namespace velmora::inputter
