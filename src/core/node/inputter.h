#pragma once

#include "core/node/ptr_container.h"
#include "core/node/state.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace velmora::inputter {

/// Something that is offered the input of every step of a scene. Lower priorities go first.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;
    virtual ~node_t() = default;

    /// Called whether or not there is input to act on: see state_t::fresh_input.
    virtual void input(state_t& state) = 0;

    [[nodiscard]] std::int32_t input_priority() const { return priority_; }
    void set_input_priority(std::int32_t priority);

    /// Empty until the node is inserted into a container.
    [[nodiscard]] const std::weak_ptr<node_t>& weak_inputter() const { return weak_self_; }

protected:
    explicit node_t(std::int32_t priority = 0) : priority_(priority) {}

private:
    friend class container_t;

    std::int32_t priority_;
    std::weak_ptr<node_t> weak_self_;
};

struct order_t {
    static bool less(const node_t& left, const node_t& right) { return left.input_priority() < right.input_priority(); }
};

class container_t : public ptr_container::container_t<node_t, order_t> {
    using base_t = ptr_container::container_t<node_t, order_t>;

public:
    template <class Derived>
    std::shared_ptr<Derived> insert(std::shared_ptr<Derived> node) {
        if (const std::shared_ptr<node_t> inputter = node) {
            inputter->weak_self_ = inputter;
        }
        return base_t::insert(std::move(node));
    }

    /// Offers the state to the focus, then to every other node.
    void input(state_t& state);

    /// The node that has captured the pointer, if any.
    [[nodiscard]] std::shared_ptr<node_t> focus() const { return focus_.lock(); }
    void set_focus(std::weak_ptr<node_t> node) { focus_ = std::move(node); }
    /// Does nothing when another node has the focus.
    void release_focus(const node_t& node);

private:
    std::weak_ptr<node_t> focus_;
};

} // namespace velmora::inputter
