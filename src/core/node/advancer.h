#pragma once

#include "core/node/ptr_container.h"
#include "core/node/state.h"

#include <cstdint>

namespace velmora::advancer {

/// Something that moves with every step of a scene. Lower priorities go first.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;
    virtual ~node_t() = default;

    virtual void advance(const inputter::state_t& state) = 0;

    [[nodiscard]] std::int32_t advance_priority() const { return priority_; }
    void set_advance_priority(std::int32_t priority);

protected:
    explicit node_t(std::int32_t priority = 0) : priority_(priority) {}

private:
    std::int32_t priority_;
};

struct order_t {
    static bool less(const node_t& left, const node_t& right) {
        return left.advance_priority() < right.advance_priority();
    }
};

class container_t : public ptr_container::container_t<node_t, order_t> {
public:
    void advance(const inputter::state_t& state);
};

} // namespace velmora::advancer
