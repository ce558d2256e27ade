#pragma once

#include "core/draw/node.h"
#include "core/node/suicider.h"

// The two draw nodes that every core has.
namespace velmora::core {

/// Blacks out whatever was drawn beside the view, when the screen has another shape. It comes next to last.
class letterbox_t final : public draw::node_t, public suicider::node_t {
public:
    letterbox_t();
    void draw(const draw::draw_param_t& param) override;
};

/// Puts the world transform back to the identity, after the nodes of priority 0 and below.
class restore_t final : public draw::node_t, public suicider::node_t {
public:
    restore_t();
    void draw(const draw::draw_param_t& param) override;
};

} // namespace velmora::core
