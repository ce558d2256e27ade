/*
 * Hooks SpawnGlitter into the wind thrust, whose signed colour is cast to unsigned with its bits
 * unchanged.
 */
#include "effect/classes/connect_blows.h"

#include "effect/classes/thrust_hits.h"
#include "effect/classes/wind_thrust.h"

namespace efEffect {

void connect_blow_pieces() {
    wind_thrust_hooks_t& thrust = WindThrustHooks();
    thrust.glitter = [](const math::vec3_t& point, std::int32_t colour, float scale) {
        SpawnGlitter(point, static_cast<std::uint32_t>(colour), scale);
    };
}

} // namespace efEffect
