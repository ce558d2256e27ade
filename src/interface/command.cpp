#include "interface/command.h"

#include <algorithm>

namespace velmora::Interface {

void moment_command_t::on_start() {
    action();
    finish();
}

void callback_t::action() {
    if (action_) {
        action_();
    }
}

namespace {

std::vector<gameid::UNIT_ID> ascending_without_repeats(std::vector<gameid::UNIT_ID> units) {
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return units;
}

bool runs_for_every_unit(const driver::node_t& node) {
    return dynamic_cast<const matches_every_unit_t*>(&node) != nullptr && node.attached() && !node.finished();
}

} // namespace

has_actors_t::has_actors_t(std::vector<gameid::UNIT_ID> units) : units_(ascending_without_repeats(std::move(units))) {}

bool has_actors_t::concerns(gameid::UNIT_ID unit) const {
    return std::binary_search(units_.begin(), units_.end(), unit);
}

bool is_actor_t::operator()(const driver::node_t& node) const {
    if (const auto* one = dynamic_cast<const has_actor_t*>(&node)) {
        return one->unit() == unit_;
    }
    if (const auto* many = dynamic_cast<const has_actors_t*>(&node)) {
        return many->concerns(unit_);
    }
    return runs_for_every_unit(node);
}

is_actors_t::is_actors_t(std::vector<gameid::UNIT_ID> units) : units_(ascending_without_repeats(std::move(units))) {}

bool is_actors_t::operator()(const driver::node_t& node) const {
    if (const auto* one = dynamic_cast<const has_actor_t*>(&node)) {
        return std::binary_search(units_.begin(), units_.end(), one->unit());
    }
    if (const auto* many = dynamic_cast<const has_actors_t*>(&node)) {
        return std::any_of(units_.begin(), units_.end(), [&](gameid::UNIT_ID unit) { return many->concerns(unit); });
    }
    return runs_for_every_unit(node);
}

} // namespace velmora::Interface
