/*
 * Keeps each camp screen's place in its chain and closes screens along it. A new node copies its
 * opener's chain without the dead entries and adds itself; attach() then gives it to the scene.
 * Results come in through apply_result(), which turns a number into a rebuild or a walk back over
 * the chain. Chains hold their nodes weakly, so every walk locks an entry before using it. Two
 * program-wide states stand beside them: the count of live nodes and the list of focused menus.
 */
#include "camp/menu/node.h"

#include "camp/scene/system.h"
#include "core/node/state.h"

#include <algorithm>

namespace velmora::camp {

namespace {

std::int32_t live_nodes = 0;

std::vector<std::weak_ptr<node_t>>& focus_list() {
    static std::vector<std::weak_ptr<node_t>> list;
    return list;
}

} // namespace

namespace detail {

node_t::node_t(system_t& scene) : scene_(&scene) {
    // The weak link is taken only while this scene is the current camp; otherwise it stays empty
    // and the destructor suppresses nothing.
    if (const std::shared_ptr<system_t> newest = current_camp(); newest.get() == &scene) {
        scene_alive_ = newest;
    }
    ++live_nodes;
}

node_t::~node_t() {
    // The key that closed the last screen must not reach the scene below.
    if (--live_nodes == 0) {
        if (const std::shared_ptr<system_t> scene = scene_alive_.lock()) {
            scene->suppress_input();
        }
    }
}

std::int32_t node_t::live_count() {
    return live_nodes;
}

} // namespace detail

node_t::node_t(system_t& scene, const chain_t& parent_chain)
    : detail::node_t(scene), self_(weak_from_this()), chain_(parent_chain), io_(&scene.io()),
      facility_(&scene.facility()) {
    std::erase_if(chain_, [](const std::weak_ptr<node_t>& entry) { return entry.expired(); });
    // The last entry of a chain is its own node, which the walks below have to reckon with.
    chain_.push_back(self_);
}

node_t::~node_t() = default;

void node_t::attach(bool first) {
    if (first) {
        attached_ = true;
        if (const std::shared_ptr<node_t> self = self_.lock()) {
            scene_->suiciders().adopt(self);
            scene_->keep_alive().insert(self);
        }
    }
}

void node_t::close() {
    // The check makes a second call do nothing, which the walks need: they start at the chain's
    // end and meet this node again.
    if (adopted()) {
        suicide();
    }
}

bool node_t::apply_result(std::int32_t result, inputter::state_t& state) {
    if (result < static_cast<std::int32_t>(close_result_t::none) ||
        result > static_cast<std::int32_t>(close_result_t::close_all)) {
        return false;
    }
    state.fresh_input = false;
    // Closing may end the last owner of this node while the walk still needs it.
    const std::shared_ptr<node_t> keep = self_.lock();
    switch (static_cast<close_result_t>(result)) {
    case close_result_t::none: break;
    case close_result_t::rebuild: rebuild(); break;
    case close_result_t::close: close(); break;
    case close_result_t::close_twice:
        close();
        close_last_open_of_chain();
        break;
    case close_result_t::close_through_first: close_up_chain(true); break;
    case close_result_t::close_to_command: close_up_chain(false); break;
    case close_result_t::close_all: close_all(); break;
    }
    return true;
}

void node_t::close_last_open_of_chain() {
    for (auto entry = chain_.rbegin(); entry != chain_.rend(); ++entry) {
        if (const std::shared_ptr<node_t> node = entry->lock()) {
            node->close();
            return;
        }
    }
}

void node_t::close_up_chain(bool stop_below_first) {
    close();
    // For a chain of command, list, detail and this node, stop_below_first leaves list open;
    // without it list closes too. Passed entries are popped from this node's own chain.
    while (!chain_.empty()) {
        const std::shared_ptr<node_t> node = chain_.back().lock();
        if (node && node->is_command_menu()) {
            break;
        }
        if (stop_below_first && chain_.size() >= 2) {
            const std::shared_ptr<node_t> previous = chain_[chain_.size() - 2].lock();
            if (previous && previous->is_command_menu()) {
                break;
            }
        }
        if (node) {
            node->close();
        }
        chain_.pop_back();
    }
}

void node_t::close_all() {
    // Every chain ends in its own node, so the recursion comes back here; without this check it
    // would not end.
    if (closing_depth_ != 0) {
        return;
    }
    ++closing_depth_;
    const std::shared_ptr<node_t> keep = self_.lock();
    close();
    const chain_t chain = chain_;
    for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry) {
        if (const std::shared_ptr<node_t> node = entry->lock()) {
            node->close_all();
        }
    }
    --closing_depth_;
}

void focus(const std::shared_ptr<node_t>& node) {
    std::vector<std::weak_ptr<node_t>>& list = focus_list();
    if (!list.empty() && list.back().lock() == node) {
        return;
    }
    // Dead entries and the node's earlier place go, so a live node is listed once.
    std::erase_if(list, [&node](const std::weak_ptr<node_t>& entry) {
        const std::shared_ptr<node_t> live = entry.lock();
        return !live || live == node;
    });
    list.push_back(node);
}

std::shared_ptr<node_t> focused_node() {
    std::vector<std::weak_ptr<node_t>>& list = focus_list();
    while (!list.empty()) {
        if (std::shared_ptr<node_t> node = list.back().lock()) {
            return node;
        }
        // Once a newer menu is gone, the focus falls back to the one before it.
        list.pop_back();
    }
    return nullptr;
}

void announce_focused() {
    if (const std::shared_ptr<node_t> node = focused_node()) {
        node->announce_cursor();
    }
}

} // namespace velmora::camp
