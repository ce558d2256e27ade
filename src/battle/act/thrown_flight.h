#pragma once

#include "battle/act/suborder.h"
#include "battle/act/use_record.h"

#include <cstdint>

namespace velmora::battle::act {

/// Flies a thrown object's actor from its start cell to its end cell, flat or in an arc, from the throw on for the
/// flight time of the timing record; then it falls, and is put on its rest cell or removed, as its outcome says.
/// The log line, if any, is written once it has come down.
void play_thrown_flight(Interface::interface_t& facade, timeline_t& stage, const timing_t& timing,
                        const thrown_item_t& thrown, std::uint64_t log_serial);

/// How much an arc's top is scaled up: 1.125 along x, up to 1.5 along y.
[[nodiscard]] float arc_scale(math::point_t from, math::point_t to);

/// The same for a throw at an angle from the x axis, 0 to π/2.
[[nodiscard]] float arc_scale_of_angle(float angle);

/// The flight time of a throw of the length, at the speed: the flight grows with the length to the power 2/3.
[[nodiscard]] double thrown_flight_time(const thrown_item_t& thrown);

} // namespace velmora::battle::act
