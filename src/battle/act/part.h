#pragma once

#include "battle/act/order.h"

#include <array>

namespace velmora::battle::act {

class action_t;
struct timing_t;

/// One timed piece of a motion: made once when the motion table loads and shared by every play of the motion.
class part_t {
public:
    part_t() = default;
    part_t(const part_t&) = delete;
    part_t& operator=(const part_t&) = delete;
    virtual ~part_t() = default;

    [[nodiscard]] virtual bool hits() const { return false; }
    [[nodiscard]] virtual bool flashes_valets() const { return false; }
    [[nodiscard]] virtual bool needs_measure() const { return false; }
    /// Parts that know their own length extend the timing here.
    virtual void measure(Interface::interface_t& /*facade*/, action_t& /*performance*/, double /*seconds*/,
                         timing_t& /*timing*/) {}
    /// Pushes the part's commands onto the actor's or the stage's track; called once a play.
    virtual void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                      double seconds, timing_t& timing, std::int32_t motion, bool skip) = 0;
};

} // namespace velmora::battle::act
