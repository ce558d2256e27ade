#pragma once

#include "core/node/pre_shared.h"
#include "core/node/suicider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::inputter {
struct state_t;
}

/// The screens that the camp opens over itself, each in a chain from the root command menu down to itself.
namespace velmora::camp {

class system_t;
class io_t;
class facilitator_t;

namespace detail {

/// Counts the camp's live screens, so that the last one to go can keep its closing key from the scene below.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;

    [[nodiscard]] static std::int32_t live_count();

protected:
    explicit node_t(system_t& scene);
    ~node_t();

    system_t* scene_;

private:
    /// A screen may outlive its scene for a moment while the scene ends.
    std::weak_ptr<system_t> scene_alive_;
};

} // namespace detail

/// How far a game-state operation tells the menu that asked for it to close.
enum class close_result_t : std::int32_t {
    none = 0,
    rebuild = 1,
    close = 2,
    close_twice = 3,         ///< This node, then the last open node of its chain, which is itself while it is open.
    close_through_first = 4, ///< Up to and without the node that the command menu opened.
    close_to_command = 5,    ///< Up to and without the command menu.
    close_all = 6,           ///< The command menu too.
};

/// One camp screen. Make it with pre_shared::make, with the chain of the node that opens it (empty for the root).
class node_t : public detail::node_t, public suicider::node_t, public pre_shared::enable_pre_shared_from_this<node_t> {
public:
    using chain_t = std::vector<std::weak_ptr<node_t>>;

    node_t(system_t& scene, const chain_t& parent_chain);
    ~node_t() override;

    /// With first, the scene adopts the node and lists it among its screens.
    virtual void attach(bool first);
    /// The root command menu ends the walks of results 4 and 5.
    [[nodiscard]] virtual bool is_command_menu() const { return false; }
    /// Result 1 asks for it.
    virtual void rebuild() {}
    /// Shows again what belongs to the entry under the cursor; a screen without a menu has none.
    virtual void announce_cursor() {}

    /// Applies a result of the table above and uses up the state's input; false, with the state untouched, for any
    /// other value.
    bool apply_result(std::int32_t result, inputter::state_t& state);

    /// Leaves the scene; a node that is no longer adopted stays as it is.
    void close();
    /// This node and every open node of its chain, once even when it is reached again while closing.
    void close_all();

    /// From the root to this node; entries of closed screens may have expired.
    [[nodiscard]] const chain_t& chain() const { return chain_; }
    [[nodiscard]] system_t& scene() const { return *scene_; }
    [[nodiscard]] io_t& io() const { return *io_; }
    [[nodiscard]] facilitator_t& facility() const { return *facility_; }
    [[nodiscard]] bool attached() const { return attached_; }

private:
    void close_up_chain(bool stop_below_first);
    void close_last_open_of_chain();

    std::weak_ptr<node_t> self_;
    chain_t chain_;
    bool attached_ = false;
    std::int32_t closing_depth_ = 0;
    io_t* io_;
    facilitator_t* facility_;
};

/// Moves the node to the end of the program-wide list of focused camp menus.
void focus(const std::shared_ptr<node_t>& node);
/// The focused node: the newest of the list that is still alive, or null.
[[nodiscard]] std::shared_ptr<node_t> focused_node();
/// Has the focused node announce its cursor, once the system menus have closed over the camp.
void announce_focused();

} // namespace velmora::camp
