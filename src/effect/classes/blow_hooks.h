#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <functional>

class CBillboard;
class CPrimitive;

namespace efEffect {

/// The pieces of blows, shear hits, machine-gun shots, sword skills and knife slashes that come from
/// effect classes written elsewhere. Each is connected where that class lives; unset, that piece is left out and the
/// rest of the effect runs as it would.
struct blow_hooks_t {
    /// One flat or turned "wind_00" swirl (rotation, colour, normal or null, lifetime, position, start and end size).
    std::function<CPrimitive*(float rotation, std::uint32_t colour, const math::vec3_t* normal, double lifetime,
                              const math::vec3_t& position, float start_size, float end_size)>
        windQuad;
    /// One spark thrown out from a point (colour, lifetime, distance, size, depth test).
    std::function<CBillboard*(const math::vec3_t& position, std::uint32_t colour, double lifetime, float distance,
                              float size, bool depth_test)>
        skillSpark;
    /// The 24 sparks of a critical hit.
    std::function<void(const math::vec3_t& position, std::uint32_t colour, float size)> criticalSparks;
    /// An upward directed burst with two white flashes, after a delay.
    std::function<void(const math::vec3_t& position, float size, double delay)> skillHitSparks;
    /// One rising puff of smoke; the billboard, or null.
    std::function<CBillboard*(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size,
                              bool depth_test, double start_age, float spread, std::int32_t group)>
        risingSmoke;
    /// A rotating attack: two spinning cones and a spinning hit (spark colour, cone colour, hit colour, duration,
    /// hit size, size).
    std::function<void(const math::vec3_t& position, std::uint32_t spark_colour, std::uint32_t cone_colour,
                       std::uint32_t hit_colour, double duration, float hit_size, float size)>
        rotateAttack;
    /// One knife slash of streaks (colour, screen angle, thickness factor, length); the effect, or null.
    std::function<CEffect*(const math::vec3_t& position, std::uint32_t colour, float angle, float factor, float length)>
        knifeSlash;
};
[[nodiscard]] blow_hooks_t& BlowHooks();

} // namespace efEffect
