#pragma once

#include "battle/act/order.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>

/// The orders that walk units on the floor. The steps of one unit play one after the other, and the steps of the
/// units that move together start together; followers keep pace with the leader even when one walks diagonally and
/// the other straight.
namespace velmora::battle::act {

/// One step of a unit to a neighbouring cell.
class move_t final : public busiable_t {
public:
    /// The standard seconds of a straight step.
    static constexpr double standard_pace = 0.25;

    void execute(act_context_t& context) override;

    /// Seconds per cell length of this step; a leading step also notes whether it went diagonally.
    [[nodiscard]] double pace();

    gameid::UNIT_ID id = 0;
    math::point_t cell;
    /// 0 to 7; the odd ones are diagonal.
    std::int32_t dir = 0;
    /// The whole step's seconds; NaN for the standard pace.
    double step_time = std::numeric_limits<double>::quiet_NaN();
    /// The step of the unit that leads the turn's movement.
    bool leading = false;
    /// The view tracks the walk while it runs.
    bool with_token = false;
    /// 0 normal, 1 fast, 2 faster.
    std::int32_t speed = 0;
    /// The unit whose actor the view follows from this step on; 0 none.
    gameid::UNIT_ID follow = 0;
};

/// A step in which the unit stays on its cell.
class still_t final : public busiable_t {
public:
    void execute(act_context_t& context) override;

    gameid::UNIT_ID id = 0;
    /// 0 to 7, or -1 to keep the direction.
    std::int32_t dir = -1;
    /// The actor runs on the spot while the step lasts.
    bool running = false;
};

/// Puts an actor on a cell at once; what follows runs beside it.
class imm_move_t final : public toppable_t {
public:
    imm_move_t(gameid::UNIT_ID unit, math::point_t to, std::int32_t direction)
        : toppable_t(unit, 0), id(unit), cell(to), dir(direction) {}

    gameid::UNIT_ID id = 0;
    math::point_t cell;
    std::int32_t dir = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

} // namespace velmora::battle::act
