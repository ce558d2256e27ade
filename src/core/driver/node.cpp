#include "core/driver/node.h"

#include "core/driver/running_nodes.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace velmora::driver {
namespace {

bool any_node(const node_t& /*node*/) {
    return true;
}

void wait_for(const std::shared_ptr<stopper_t>& stopper, const std::vector<std::shared_ptr<node_t>>& ends) {
    for (const auto& end : ends) {
        // As its own follower it would own itself, and hide its chain from later barriers.
        if (end != stopper) {
            end->push(stopper);
            stopper->watch(end);
        }
    }
}

} // namespace

std::shared_ptr<node_t> has_push_t::push(std::shared_ptr<node_t> node) {
    if (!node) {
        node = std::make_shared<dummy_t>();
    }
    accept(node);
    return node;
}

std::shared_ptr<node_t> has_push_t::barrier() {
    return barrier_if(any_node);
}

std::shared_ptr<node_t> has_push_t::barrier_if(const predicate_t& matches) {
    const node_list_t ends = chain_ends(matches);
    if (ends.empty()) {
        return push(nullptr);
    }
    const auto stopper = std::make_shared<stopper_t>();
    wait_for(stopper, ends);
    return stopper;
}

std::shared_ptr<stopper_t>& has_push_t::join(std::shared_ptr<stopper_t>& stopper) {
    return join_if(stopper, any_node);
}

std::shared_ptr<stopper_t>& has_push_t::join_if(std::shared_ptr<stopper_t>& stopper, const predicate_t& matches) {
    node_list_t ends = chain_ends(matches);
    if (ends.empty()) {
        ends.push_back(push(nullptr));
    }
    if (!stopper) {
        stopper = std::make_shared<stopper_t>();
    }
    wait_for(stopper, ends);
    return stopper;
}

/// Depth first, in the order of pushing. A node that two chains share counts for the one that reaches it first.
has_push_t::node_list_t has_push_t::chain_ends(const predicate_t& matches) {
    struct visit_t {
        std::shared_ptr<node_t> node;
        bool matched;
    };
    std::vector<visit_t> to_visit;
    const auto schedule = [&](const node_list_t& nodes, bool matched) {
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            to_visit.push_back({*node, matched});
        }
    };

    std::unordered_set<const node_t*> visited;
    node_list_t ends;
    schedule(chain_heads(), false);
    while (!to_visit.empty()) {
        const visit_t visit = std::move(to_visit.back());
        to_visit.pop_back();
        if (!visited.insert(visit.node.get()).second) {
            continue;
        }
        const bool matched = visit.matched || matches(*visit.node);
        if (matched && visit.node->followers().empty()) {
            ends.push_back(visit.node);
        }
        schedule(visit.node->followers(), matched);
    }
    return ends;
}

void node_t::accept(const std::shared_ptr<node_t>& node) {
    if (!finished_ || !attached_) {
        followers_.push_back(node);
    } else if (const auto container = owner_.lock()) {
        container->attach(*node);
    }
}

std::shared_ptr<node_t> node_t::push_before(std::shared_ptr<node_t> node, const std::shared_ptr<node_t>& later) {
    if (!node) {
        node = std::make_shared<dummy_t>();
    }
    const auto waiting = std::find(followers_.begin(), followers_.end(), later);
    if (later == nullptr || waiting == followers_.end()) {
        accept(node);
    } else {
        followers_.insert(waiting, node);
    }
    return node;
}

has_push_t::node_list_t node_t::chain_heads() {
    return {shared_from_this()};
}

void node_t::attach_to(detail::container_t& container) {
    if (attached_) {
        return;
    }
    const auto self = shared_from_this();
    attached_ = true;
    owner_ = container.weak_from_this();
    if (finished_) {
        // It was ended while it waited. Nothing would ever take it out again, so its chain goes on without it.
        start_followers(followers_t::start);
        return;
    }
    container.enter(self);
    on_start();
}

void node_t::finish(followers_t followers) {
    const auto keep = weak_from_this().lock();
    if (!std::exchange(finished_, true)) {
        if (const auto container = owner_.lock()) {
            container->leave(*this);
        }
        on_finish();
    }
    start_followers(followers);
}

void node_t::start_followers(followers_t followers) {
    const auto container = owner_.lock();
    if (!container) {
        return;
    }
    for (const auto& follower : std::exchange(followers_, {})) {
        container->attach(*follower);
        auto* const driven = dynamic_cast<has_on_drive_t*>(follower.get());
        if (driven && followers == followers_t::drive && !follower->finished()) {
            driven->on_drive();
        }
    }
    container->note_finish();
}

bool dummy_t::on_drive() {
    finish(followers_t::drive);
    return true;
}

void stopper_t::watch(std::weak_ptr<const void> object) {
    const auto self = weak_from_this();
    if (object.owner_before(self) || self.owner_before(object)) {
        watched_.push_back(std::move(object));
    }
}

bool stopper_t::on_drive() {
    while (!watched_.empty() && watched_.back().expired()) {
        watched_.pop_back();
    }
    if (!watched_.empty()) {
        return false;
    }
    finish(followers_t::drive);
    return true;
}

std::shared_ptr<stopper_t> make_driver_stopper(std::weak_ptr<const void> object) {
    auto stopper = std::make_shared<stopper_t>();
    stopper->watch(std::move(object));
    return stopper;
}

} // namespace velmora::driver
