#pragma once

#include "core/driver/node.h"
#include "core/node/advancer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::driver {

/// Owns the nodes that have started and not yet finished, and drives them in every step of a scene. When it ends they
/// end with it, and their followers never start.
class container_t final : public has_push_t {
public:
    container_t(advancer::container_t& advancers, std::int32_t priority);

    /// Drives the nodes once, outside the scene's own steps. True while any is left. Nodes keep their own time, so the
    /// seconds do not reach them.
    bool advance(double seconds);
    [[nodiscard]] bool empty() const;

    /// Called at the end of a drive, when the last node has finished since the one before.
    void set_on_empty(std::function<void()> on_empty);

private:
    void accept(const std::shared_ptr<node_t>& node) override;
    [[nodiscard]] node_list_t chain_heads() override;

    std::shared_ptr<detail::container_t> detail_;
};

} // namespace velmora::driver
