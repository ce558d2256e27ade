#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace velmora::suicider {

class list_t;

/// A node that a list owns until the node says that it is done.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;
    virtual ~node_t();

    /// Leaves the list, which may destroy the node before this returns; false when it is in none. A node lives through
    /// a container's call of it. To last the whole frame, it gives itself to core_t::defer_release first.
    bool suicide();

    /// Whether a list owns it.
    [[nodiscard]] bool adopted() const { return owner_ != nullptr; }

protected:
    node_t() = default;

private:
    friend class list_t;

    list_t* owner_ = nullptr;
};

/// For a node that wants to know when it has left its list.
class has_on_suicide {
public:
    virtual ~has_on_suicide() = default;

    /// `with_core` is false after the node's own suicide(), and true when the whole scene ends.
    virtual void on_suicide(bool with_core) = 0;
};

/// The owner of a scene's nodes.
class list_t {
public:
    list_t() = default;
    list_t(const list_t&) = delete;
    list_t& operator=(const list_t&) = delete;
    ~list_t() { clear(); }

    /// Takes the node over, also from another list, which it leaves without notice. Null is ignored.
    void adopt(std::shared_ptr<node_t> node);
    /// Ends the nodes, the newest first.
    void clear();

    [[nodiscard]] std::size_t size() const { return nodes_.size(); }

private:
    friend class node_t;

    std::shared_ptr<node_t> take(node_t& node);

    std::vector<std::shared_ptr<node_t>> nodes_;
};

} // namespace velmora::suicider

namespace velmora {

/// Adopts a node and hands it back.
template <class Node>
std::shared_ptr<Node> suicider_adopt(suicider::list_t& list, std::shared_ptr<Node> node) {
    list.adopt(node);
    return node;
}

} // namespace velmora
