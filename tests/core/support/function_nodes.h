/*
 * Turns plain functions into nodes for a scene's advance, input and draw passes, so that a test
 * can watch or steer a pass without a class of its own. Each helper moves the function into a node
 * type local to it, sets the order and returns a shared pointer, which a test hands to the scene's
 * enter().
 */
#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "core/node/inputter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

// Nodes that run a function. The caller keeps them alive.
namespace test {

using state_t = velmora::inputter::state_t;

inline auto on_advance(std::function<void(const state_t&)> function, std::int32_t priority = 0) {
    struct function_node_t final : velmora::advancer::node_t {
        // The function must not be empty: calling an empty std::function throws
        // std::bad_function_call.
        void advance(const state_t& state) override { function(state); }
        std::function<void(const state_t&)> function;
    };
    auto node = std::make_shared<function_node_t>();
    node->function = std::move(function);
    node->set_advance_priority(priority);
    return node;
}

inline auto on_input(std::function<void(state_t&)> function, std::int32_t priority = 0) {
    struct function_node_t final : velmora::inputter::node_t {
        // The state is not const here, unlike in the advance pass, so the function can change what
        // it is given.
        void input(state_t& state) override { function(state); }
        std::function<void(state_t&)> function;
    };
    auto node = std::make_shared<function_node_t>();
    node->function = std::move(function);
    node->set_input_priority(priority);
    return node;
}

inline auto on_draw(std::function<void(const velmora::draw::draw_param_t&)> function, std::int32_t priority = 0,
                    float depth = 1) {
    struct function_node_t final : velmora::draw::node_t {
        void draw(const velmora::draw::draw_param_t& param) override { function(param); }
        std::function<void(const velmora::draw::draw_param_t&)> function;
    };
    auto node = std::make_shared<function_node_t>();
    node->function = std::move(function);
    node->set_order(priority, depth);
    return node;
}

} // namespace test
