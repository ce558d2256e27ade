#pragma once

#include "core/driver/node.h"
#include "core/node/advancer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::driver::detail {

/// The inside of a driver::container_t, which its nodes and the scene point to weakly.
class container_t final : public advancer::node_t, public std::enable_shared_from_this<container_t> {
public:
    explicit container_t(std::int32_t priority) : advancer::node_t(priority) {}

    void advance(const inputter::state_t& /*state*/) override { drive(); }
    void drive();

    /// Starts a node, unless it has been started before.
    void attach(driver::node_t& node) { node.attach_to(*this); }
    void enter(const std::shared_ptr<driver::node_t>& node);
    void leave(driver::node_t& node);
    /// A node has finished and its followers have started.
    void note_finish();

    [[nodiscard]] bool empty() { return nodes_.empty(); }
    [[nodiscard]] std::vector<std::shared_ptr<driver::node_t>> nodes();

    std::function<void()> on_empty;

private:
    ptr_container::container_t<has_on_drive_t> driven_;
    ptr_container::container_t<driver::node_t, none_key, std::shared_ptr<driver::node_t>> nodes_;
    bool maybe_empty_ = false;
};

} // namespace velmora::driver::detail
