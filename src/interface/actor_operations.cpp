// The facade's operations that build waits and the motions of actors.

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "foundation/util/directions.h"
#include "interface/actor/motion_math.h"
#include "interface/actor/moves.h"
#include "interface/actor/steps.h"
#include "interface/implement.h"
#include "interface/waits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::Interface {

// Waits.

node_ptr implement_t::wait_time(double seconds) {
    return make_command<wait_time_t>(this, seconds, true);
}

node_ptr implement_t::wait_adv() {
    return make_command<wait_adv_t>(this);
}

// The watched object is held weakly, so waiting on it does not keep it alive; the same goes for
// the other operations that take one.
node_ptr implement_t::wait_watch(const std::weak_ptr<const void>& watched) {
    return make_command<wait_watch_t>(this, watched);
}

node_ptr implement_t::odd(const std::weak_ptr<const void>& watched) {
    return make_command<odd_t>(this, watched);
}

// Takes over the caller's list, which should not be relied on afterwards.
node_ptr implement_t::wait_watches(std::vector<std::weak_ptr<const void>>&& watched) {
    return make_command<waits_watch_t>(this, std::move(watched));
}

std::shared_ptr<void> implement_t::wait_drive(const std::function<void()>& call) {
    return make_wait_drive(core(), front_driver_, call);
}

// Makes a wait that ends once everything up to the given node has been reached. A token stands for
// the pending work: the wait watches it weakly, while a callback queued behind the node owns it
// and drops it when run. With a null node the callback goes behind the back driver's own queue
// instead. The wait itself is queued here too, so the caller need not push the returned node.
node_ptr implement_t::wait_node(const node_ptr& node) {
    auto token = std::make_shared<const int>(0);
    const node_ptr wait = wait_watch(token);
    (node ? node : back_driver_->push(nullptr))->push(std::make_shared<callback_t>(this, [token]() mutable {
        token.reset();
    }));
    // Leaves the callback with the only share before the wait is queued, so nothing but the
    // callback decides when the wait ends.
    token.reset();
    back_driver_->push(wait);
    return wait;
}

node_ptr implement_t::watch_actor(gameid::UNIT_ID unit) {
    // The barrier goes into the back driver and is limited by the predicate to commands that
    // is_actor_t matches for this unit.
    return back_driver_->barrier_if(is_actor_t(unit));
}

node_ptr implement_t::watch_actors(gameid::UNIT_ID first, gameid::UNIT_ID second) {
    std::vector<gameid::UNIT_ID> units;
    for (const gameid::UNIT_ID unit : {first, second}) {
        // A unit of 0 stands for no unit here: 7 and 0 give a list with 7 alone, and two zeros
        // pass on an empty list.
        if (unit != 0) {
            units.push_back(unit);
        }
    }
    return watch_actors(units);
}

node_ptr implement_t::watch_actors(const std::vector<gameid::UNIT_ID>& units) {
    return back_driver_->barrier_if(is_actors_t(units));
}

// Motions.

node_ptr implement_t::run(gameid::UNIT_ID unit, cell_t destination, double seconds_per_cell) {
    return make_command<run_t>(this, unit, destination, seconds_per_cell);
}

node_ptr implement_t::fly(gameid::UNIT_ID unit, cell_t destination, double seconds) {
    return make_fly(this, unit, destination, seconds);
}

node_ptr implement_t::toss(gameid::UNIT_ID unit, float height, double seconds, double span) {
    // The command takes the span before the seconds, the reverse of this method's parameters. Both
    // are doubles, so a swapped pair would still compile.
    return make_command<toss_t>(this, unit, height, span, seconds);
}

node_ptr implement_t::hiscale(gameid::UNIT_ID unit, const std::weak_ptr<const void>& watched, float top_height,
                              float top_scale) {
    return make_command<hiscale_t>(this, unit, watched, top_height, top_scale);
}

node_ptr implement_t::launch(gameid::UNIT_ID unit, double rate) {
    return make_command<launch_t>(this, unit, rate);
}

node_ptr implement_t::subside(gameid::UNIT_ID unit, double rate) {
    return make_command<subside_t>(this, unit, rate);
}

node_ptr implement_t::drop(gameid::UNIT_ID unit, double rate) {
    return make_command<drop_t>(this, unit, rate);
}

node_ptr implement_t::stepback(gameid::UNIT_ID unit, cell_point_t point, std::int32_t direction, float lift,
                               double seconds) {
    // The facing of a direction's cell offset, a quarter turn on: direction 0, one row up, faces 0.
    float facing = yaw_of_direction(direction);
    // A direction without a yaw comes back as NaN and is passed on unchanged; no cell offset is
    // looked up for it.
    if (!std::isnan(facing)) {
        const math::point_t offset = direction_offset(direction);
        // An offset of (0, -1) gives -pi/2 plus the quarter turn, which is 0, and (1, 0) gives
        // about 1.57. The sum is not wrapped: (-1, 0) gives about 4.71, so the facing can exceed
        // pi.
        facing = std::atan2(static_cast<float>(offset.y), static_cast<float>(offset.x)) + 1.5707964f;
    }
    return make_command<stepback_t>(this, unit, point, facing, lift, seconds);
}

node_ptr implement_t::step(gameid::UNIT_ID unit, const step_params_t& params) {
    return make_step(this, unit, params);
}

node_ptr implement_t::move2(gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction, double seconds,
                            bool dust, float hop_height) {
    return make_command<move2_t>(this, unit, destination, final_direction, seconds, dust, hop_height);
}

node_ptr implement_t::recipro(gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds,
                              double hold_seconds, double back_seconds) {
    return make_command<recipro_t>(this, unit, home, point, out_seconds, hold_seconds, back_seconds);
}

node_ptr implement_t::dynamic(gameid::UNIT_ID unit, const dynamic_params_t& params) {
    return make_command<dynamic_t>(this, unit, params);
}

node_ptr implement_t::blur(gameid::UNIT_ID unit, const std::weak_ptr<const void>& watched) {
    return make_command<blur_t>(this, unit, watched);
}

node_ptr implement_t::unit_wait(gameid::UNIT_ID unit, const std::weak_ptr<const void>& watched) {
    return make_command<unit_wait_t>(this, unit, watched);
}

node_ptr implement_t::swap(gameid::UNIT_ID unit, bool side, cell_point_t destination,
                           const std::weak_ptr<const void>& watched, double seconds) {
    // The centre lies 0.2 of a cell from the destination along y: for (5, 3) it is (5, 2.8). No
    // actor is handed over below, only the unit's id.
    const cell_point_t centre{destination.x, destination.y - 0.2f};
    return make_command<swap_t>(this, nullptr, unit, side, centre, destination, watched, seconds);
}

} // namespace velmora::Interface
