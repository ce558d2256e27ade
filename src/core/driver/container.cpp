#include "core/driver/container.h"

#include "core/driver/running_nodes.h"

#include <utility>

namespace velmora::driver {

void detail::container_t::drive() {
    const auto keep = shared_from_this();
    driven_.for_each([](has_on_drive_t& node) { node.on_drive(); });
    if (std::exchange(maybe_empty_, false) && on_empty && empty()) {
        const auto callback = on_empty; // It may set another.
        callback();
    }
}

void detail::container_t::enter(const std::shared_ptr<driver::node_t>& node) {
    driven_.insert(std::dynamic_pointer_cast<has_on_drive_t>(node));
    nodes_.insert(node);
}

void detail::container_t::leave(driver::node_t& node) {
    if (const auto* driven = dynamic_cast<has_on_drive_t*>(&node)) {
        driven_.remove(*driven);
    }
    nodes_.remove(node);
}

void detail::container_t::note_finish() {
    if (empty()) {
        maybe_empty_ = true;
    }
}

std::vector<std::shared_ptr<node_t>> detail::container_t::nodes() {
    std::vector<std::shared_ptr<driver::node_t>> running;
    nodes_.for_each([&](const std::shared_ptr<driver::node_t>& node) { running.push_back(node); });
    return running;
}

container_t::container_t(advancer::container_t& advancers, std::int32_t priority)
    : detail_(advancers.insert(std::make_shared<detail::container_t>(priority))) {}

bool container_t::advance(double /*seconds*/) {
    const auto detail = detail_; // A node may end this container.
    detail->drive();
    return !detail->empty();
}

bool container_t::empty() const {
    return detail_->empty();
}

void container_t::set_on_empty(std::function<void()> on_empty) {
    detail_->on_empty = std::move(on_empty);
}

void container_t::accept(const std::shared_ptr<node_t>& node) {
    detail_->attach(*node);
}

has_push_t::node_list_t container_t::chain_heads() {
    return detail_->nodes();
}

} // namespace velmora::driver
