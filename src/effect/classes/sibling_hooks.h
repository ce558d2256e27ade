#pragma once

#include "platform/math/vector.h"

#include <cstdint>
#include <functional>

class CBillboard;
class CEffect;

namespace efEffect {

/// The effects that skill bursts, heals, fire hits, flame waves and hit recipes build from classes that live
/// elsewhere and are not here yet. Unset, that piece is left out and nothing stands in for it.
struct sibling_hooks_t {
    /// A spiral heal: position, size factor, colour, burst count, flash size, radius, height.
    std::function<CEffect*(const math::vec3_t& position, float factor, std::uint32_t colour, std::int32_t bursts,
                           float flash_size, float radius, float height)>
        healing;
    /// One smoke puff that rises and spreads: position, colour, lifetime, size, depth test, start age, spread, group.
    std::function<CBillboard*(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size,
                              bool depth_test, double start_age, float spread, std::int32_t group)>
        risingSmoke;
    /// A combo burst: position, ring colour, spark colour, with sound, particle group, scale.
    std::function<CEffect*(const math::vec3_t& position, std::uint32_t ring, std::uint32_t spark, bool sound,
                           std::int32_t group, float scale)>
        combo;
    /// A spinning attack: position, spark, cone and ring colours, duration, size, ring size.
    std::function<void(const math::vec3_t& position, std::uint32_t spark, std::uint32_t cone, std::uint32_t ring,
                       double duration, float size, float ring_size)>
        rotateAttack;
    /// A rotating blow: position, blue (else red), duration, spread, radius.
    std::function<void(const math::vec3_t& position, bool blue, double duration, float spread, float radius)>
        rotateBlow;
    /// Glitter: position, colour, scale.
    std::function<void(const math::vec3_t& position, std::uint32_t colour, float scale)> glitter;
    /// A thrust mesh: position, direction, variant, scale.
    std::function<void(const math::vec3_t& position, const math::vec3_t& direction, std::int32_t variant, float scale)>
        hitThrust;
    /// A fire storm: position, blue (else red), scale.
    std::function<void(const math::vec3_t& position, bool blue, float scale)> fireStorm;
    /// A rock that rises from the ground and breaks, without its sounds: position, size, start delay.
    std::function<void(const math::vec3_t& position, const math::vec3_t& size, double delay)> risingRock;
};
[[nodiscard]] sibling_hooks_t& SiblingHooks();

} // namespace efEffect
