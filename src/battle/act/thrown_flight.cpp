/*
 * Schedules a thrown object's flight as linked nodes on the stage's track, and holds the formulas
 * for arc scale and flight time. The chain starts at the throw moment, branches into blur,
 * scaling, toss and flight, and goes on from the end of the flight. The duration is read from the
 * timing record, which must hold it beforehand.
 */
#include "battle/act/thrown_flight.h"

#include "core/driver/node.h"
#include "interface/interface.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::act {
namespace {

constexpr float lift_height = 3.0F;
/// An arc no higher than this is flown flat.
constexpr float flat_flight = 0.01F;
/// An arc flown this far or further ends on the floor.
constexpr float whole_arc = 0.99F;
constexpr double fall_rate = 1.0;
constexpr float full_volume = 1.0F;
constexpr float quarter_turn = 1.5707963705062866F;
constexpr float least_arc_scale = 1.125F;
constexpr float arc_scale_range = 0.375F;
constexpr float most_arc_scale = 1.5F;
constexpr double flight_offset = 0.17;
constexpr double flight_exponent = 2.0 / 3.0;

} // namespace

float arc_scale(math::point_t from, math::point_t to) {
    // Absolute differences fold all throw directions into one quarter turn, so opposite throws
    // scale alike.
    const auto dx = static_cast<float>(static_cast<double>(to.x) - from.x);
    const auto dy = static_cast<float>(static_cast<double>(to.y) - from.y);
    return arc_scale_of_angle(std::atan2(std::fabs(dy), std::fabs(dx)));
}

float arc_scale_of_angle(float angle) {
    // A throw at 45 degrees is half the quarter turn: 0.5 * 0.375 + 1.125 = 1.3125.
    return std::clamp(angle / quarter_turn * arc_scale_range + least_arc_scale, least_arc_scale, most_arc_scale);
}

double thrown_flight_time(const thrown_item_t& thrown) {
    // Lengths up to 1 count as 0, which keeps a negative base out of the power. Length 9 with a
    // value_b of 0.1 gives 8^(2/3) * 0.1 + 0.17 = 0.57 s.
    const double beyond = std::max(0.0, static_cast<double>(thrown.length) - 1.0);
    const double time = std::pow(beyond, flight_exponent) * thrown.value_b + flight_offset;
    // A damaged length or speed must not give a flight that never ends.
    return std::isfinite(time) ? time : flight_offset;
}

void play_thrown_flight(Interface::interface_t& facade, timeline_t& stage, const timing_t& timing,
                        const thrown_item_t& thrown, std::uint64_t log_serial) {
    const gameid::UNIT_ID unit = thrown.object;
    const float height = thrown.value_a;
    // One token is shared by the attachment, blur and scaling, and is released at the end of
    // either outcome branch.
    auto token = std::make_shared<int>(0);
    const node_ptr lifted = stage.at(timing.at_throw)
                                ->push(facade.set_height(unit, lift_height))
                                ->push(facade.attach_actor_object(unit, token))
                                ->push(facade.release(thrown.counter));
    if (thrown.flight_flag) {
        lifted->push(facade.blur(unit, token));
    }
    if (height > flat_flight) {
        // Equal start and aim cells give no direction to scale by, but the toss is still played.
        if (thrown.start != thrown.aim) {
            lifted->push(facade.hiscale(unit, token, height, arc_scale(thrown.start, thrown.aim)));
        }
        lifted->push(facade.toss(unit, height, timing.flight, thrown.time));
    }
    node_ptr landed = lifted->push(facade.fly(unit, thrown.aim, timing.flight));
    // A flat flight or an arc cut short needs a separate fall. Reassigning landed makes the steps
    // below wait for it.
    const bool falls = height <= flat_flight || thrown.time < static_cast<double>(whole_arc);
    if ((thrown.outcome == thrown_item_t::landed || thrown.outcome == thrown_item_t::broke) && falls) {
        landed = landed->push(facade.subside(unit, fall_rate));
    }
    if (thrown.outcome == thrown_item_t::broke) {
        landed->push(facade.sound("ef093", full_volume));
    }
    // Every outcome but landed, broke included, removes the actor.
    if (thrown.outcome == thrown_item_t::landed) {
        landed->push(facade.set_cell(unit, thrown.end))->push(facade.release(std::move(token)));
    } else {
        landed->push(facade.erase_actor(unit))->push(facade.release(std::move(token)));
    }
    if (thrown.text && !thrown.text->empty()) {
        // Hangs on landed itself, beside the placing or removal and not behind it.
        landed->push(facade.push_log(log_serial, *thrown.text));
    }
}

} // namespace velmora::battle::act
