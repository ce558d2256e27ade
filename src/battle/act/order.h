#pragma once

#include "data/game_id.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::Interface {
class interface_t;
}
namespace velmora::driver {
class has_push_t;
class node_t;
} // namespace velmora::driver

/// Presentation orders. The battle rules never draw: each step of a turn gives a list of orders, and the floor run
/// executes the list once, in order, against one act context. Executing an order never waits; it wires commands of
/// the facade into the stage's driver, which then plays them frame by frame.
namespace velmora::battle::act {

class act_context_t;
/// Where a command is pushed: a node, after which it starts, or a driver container, which starts it at once.
using push_point_t = std::shared_ptr<driver::has_push_t>;
using node_ptr = std::shared_ptr<driver::node_t>;

class order_t {
public:
    order_t() = default;
    order_t(const order_t&) = delete;
    order_t& operator=(const order_t&) = delete;
    virtual ~order_t() = default;

    /// The order's whole work; called once.
    virtual void execute(act_context_t& context) = 0;
};

using order_list_t = std::vector<std::shared_ptr<order_t>>;

class base_t : public order_t {};

/// An order that shows one change of one or more units, chained after what those units' actors are doing.
class toppable_t : public base_t {
public:
    void execute(act_context_t& context) override;

    /// False skips the order; it is not tried again.
    [[nodiscard]] virtual bool ready() { return true; }

    gameid::UNIT_ID target = 0;
    std::vector<gameid::UNIT_ID> targets;
    /// Continue from the target's chain tail in the context, and become its new tail.
    bool chained = false;
    /// With a target, wait until the targets' actors have finished their running commands.
    bool gated = true;
    /// Which container the gate watches: 2 the front one, anything else the back one.
    std::int32_t kind = 0;
    /// Set while execute runs.
    act_context_t* context = nullptr;
    bool pending = true;

protected:
    toppable_t(gameid::UNIT_ID target_unit, std::int32_t container_kind) : target(target_unit), kind(container_kind) {}

    /// Pushes the order's commands after `in` and answers the point after them; empty keeps the chain tail.
    virtual push_point_t body(Interface::interface_t& facade, const push_point_t& in) = 0;
};

/// The unit that an order presents, as the first field after those of toppable_t.
class has_target_t {
public:
    gameid::UNIT_ID unit = 0;
};

/// An order that plays a step of a unit: a move, a stand or an action.
class busiable_t : public base_t {};

/// The end of a step.
class turnend_t final : public base_t {
public:
    void execute(act_context_t& context) override;

    bool counted_step = false;
    /// Set by the npc phase when the step ended a turn.
    bool reset_run = false;
};

/// Keeps objects alive until the stage has shown what came before.
class discard_t : public toppable_t {
public:
    explicit discard_t(std::vector<std::shared_ptr<const void>> kept) : toppable_t(0, 0), objects(std::move(kept)) {}

    bool ready() override;

    std::vector<std::shared_ptr<const void>> objects;

protected:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// The same, some seconds later.
class waited_discard_t final : public discard_t {
public:
    waited_discard_t(std::vector<std::shared_ptr<const void>> kept, double seconds)
        : discard_t(std::move(kept)), delay(seconds) {}

    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// How many move steps in a row ran as a run; the end of a turn that asks for it starts the count again.
[[nodiscard]] std::int32_t& move_run_streak();

/// Executes every order of the list in one context, skipping empty entries, and commits, also when an order throws.
void run_orders(Interface::interface_t& facade, const order_list_t& orders);

} // namespace velmora::battle::act
