/*
 * Keeps a list's owning pointer and the node's back pointer in step: adopt() sets both, take()
 * clears both, and a listener hears of its end only after take().
 */
#include "core/node/suicider.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora::suicider {
namespace {

void tell_of_end(const std::shared_ptr<node_t>& node, bool with_core) {
    if (auto* listener = dynamic_cast<has_on_suicide*>(node.get())) {
        listener->on_suicide(with_core);
    }
}

} // namespace

node_t::~node_t() {
    // Only a node that had itself adopted in a constructor which then threw is still in a list.
    if (owner_) {
        owner_->take(*this);
    }
}

bool node_t::suicide() {
    if (!owner_) {
        return false;
    }
    // The returned pointer may be the last reference, so the node can be gone after this
    // statement: touch no member from here on.
    tell_of_end(owner_->take(*this), false);
    return true;
}

void list_t::adopt(std::shared_ptr<node_t> node) {
    if (!node || node->owner_ == this) {
        return;
    }
    if (node->owner_) {
        node->owner_->take(*node);
    }
    nodes_.push_back(std::move(node));
    nodes_.back()->owner_ = this;
}

void list_t::clear() {
    while (!nodes_.empty()) {
        tell_of_end(take(*nodes_.back()), true);
    }
}

std::shared_ptr<node_t> list_t::take(node_t& node) {
    const auto found =
        std::find_if(nodes_.rbegin(), nodes_.rend(), [&](const auto& held) { return held.get() == &node; });
    std::shared_ptr<node_t> taken = std::move(*found);
    // base() of a reverse iterator lies one element further on, hence next(): a match at index 2
    // of three erases index 2.
    nodes_.erase(std::next(found).base());
    node.owner_ = nullptr;
    return taken;
}

} // namespace velmora::suicider
