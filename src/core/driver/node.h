#pragma once

#include <functional>
#include <memory>
#include <vector>

/// Puts timed work in order. A node starts when it is pushed into a container, or when the node that it was pushed
/// onto finishes; a node with its followers is a chain. Each node decides for itself when it has finished.
namespace velmora::driver {

class node_t;
class stopper_t;

namespace detail {
class container_t;
}

using predicate_t = std::function<bool(const node_t&)>;

/// A place to push nodes onto: a container starts them now, and a node when it has finished.
class has_push_t {
public:
    has_push_t(const has_push_t&) = delete;
    has_push_t& operator=(const has_push_t&) = delete;
    virtual ~has_push_t() = default;

    /// Returns the node, so that the next can be pushed onto it. A dummy_t takes the place of null.
    std::shared_ptr<node_t> push(std::shared_ptr<node_t> node);

    /// A node that finishes when the last nodes of all the chains that are here now are gone. Gone means destroyed:
    /// whoever keeps a pointer to one of them keeps the barrier closed.
    std::shared_ptr<node_t> barrier();
    /// The same for the chains that lead through a node which matches.
    std::shared_ptr<node_t> barrier_if(const predicate_t& matches);

    /// Makes a stopper wait for those ends too. An empty pointer is given a new stopper.
    std::shared_ptr<stopper_t>& join(std::shared_ptr<stopper_t>& stopper);
    std::shared_ptr<stopper_t>& join_if(std::shared_ptr<stopper_t>& stopper, const predicate_t& matches);

protected:
    using node_list_t = std::vector<std::shared_ptr<node_t>>;

    has_push_t() = default;

private:
    virtual void accept(const std::shared_ptr<node_t>& node) = 0;
    /// Where the chains that belong to this place begin.
    [[nodiscard]] virtual node_list_t chain_heads() = 0;

    [[nodiscard]] node_list_t chain_ends(const predicate_t& matches);
};

/// For a node that wants to be called in every step from its start to its finish.
class has_on_drive_t {
public:
    virtual ~has_on_drive_t() = default;

    /// By custom, true when the node has finished; the driver does not look.
    virtual bool on_drive() = 0;
};

/// Make nodes with std::make_shared.
class node_t : public has_push_t, public std::enable_shared_from_this<node_t> {
public:
    /// Whether followers that are has_on_drive_t get their first call at once, so that no step is lost on the way.
    enum class followers_t { start, drive };

    /// Pushes the node so that it starts just before `later`, while `later` still waits for this node; else it is
    /// pushed as by push. Followers start in their order, so of two that finish in one step the earlier runs first.
    std::shared_ptr<node_t> push_before(std::shared_ptr<node_t> node, const std::shared_ptr<node_t>& later);

    /// Leaves the container and starts the followers. The node lives until this returns, but perhaps no longer.
    void finish(followers_t followers = followers_t::start);

    [[nodiscard]] bool attached() const { return attached_; }
    [[nodiscard]] bool finished() const { return finished_; }
    /// Those that wait for this node, in the order in which they were pushed.
    [[nodiscard]] const std::vector<std::shared_ptr<node_t>>& followers() const { return followers_; }

protected:
    node_t() = default;

    /// Runs once, when the node has entered its container.
    virtual void on_start() {}
    /// Runs once, when it has left. It does not run for a node that is destroyed unfinished.
    virtual void on_finish() {}

private:
    void accept(const std::shared_ptr<node_t>& node) final;
    [[nodiscard]] node_list_t chain_heads() final;

    friend class detail::container_t;
    void attach_to(detail::container_t& container);
    void start_followers(followers_t followers);

    std::weak_ptr<detail::container_t> owner_;
    node_list_t followers_;
    bool attached_ = false;
    bool finished_ = false;
};

/// Does nothing, and finishes at its first drive.
class dummy_t final : public node_t, public has_on_drive_t {
public:
    bool on_drive() override;
};

/// Holds its chain up until some objects are gone.
class stopper_t final : public node_t, public has_on_drive_t {
public:
    void watch(std::weak_ptr<const void> object);
    bool on_drive() override;

private:
    void on_start() override { on_drive(); }

    std::vector<std::weak_ptr<const void>> watched_;
};

[[nodiscard]] std::shared_ptr<stopper_t> make_driver_stopper(std::weak_ptr<const void> object = {});

} // namespace velmora::driver
