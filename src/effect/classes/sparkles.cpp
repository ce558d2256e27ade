/*
 * Makes single sparkles that fly to a target while their alpha blinks. Both spawners build a
 * billboard with its alpha bits cleared and pass it to fly, which registers it and then sets the
 * tracks for position and alpha.
 */
#include "effect/classes/sparkles.h"

#include "effect/billboard.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t sparkle_group = 5;

float alpha_share(std::uint32_t colour) {
    return static_cast<float>(colour >> 24) / 255;
}

// The template keeps the caller's own sparkle type in the result. On a null result no track has
// been set.
template <class Sparkle>
Sparkle* fly(Sparkle* sparkle, std::u16string_view texture, const math::vec3_t& target, std::uint32_t colour,
             ease_fn blink) {
    if (CVertexMgr::RegisterTextured(texture, sparkle) == nullptr) {
        return nullptr;
    }
    sparkle->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, target);
    sparkle->animAlpha.set(TrackLerp<float>, blink, alpha_share(colour));
    return sparkle;
}

} // namespace

// The value is 0 at every tenth of t, both ends included, and 1 halfway between, as at t = 0.05.
float EaseSinFiveAbs(double t) {
    return static_cast<float>(std::abs(std::sin(10 * std::numbers::pi * t)));
}

CBillboard* SpawnSparkleBall(const math::vec3_t& start, const math::vec3_t& target, std::uint32_t colour,
                             double lifetime, float size) {
    auto* sparkle =
        new CBillboard(ParticleParam::Init(start, {size, size}, colour & 0x00FFFFFFu), sparkle_group, lifetime);
    return fly(sparkle, u"ball_02", target, colour, EaseFlicker);
}

CBBAfter* SpawnCrossSparkle(const math::vec3_t& start, const math::vec3_t& target, std::uint32_t colour,
                            double lifetime, float size) {
    auto* sparkle =
        new CBBAfter(ParticleParam::Init(start, {size, size}, colour & 0x00FFFFFFu), sparkle_group, lifetime, lifetime);
    // Set before fly, whose result may be null.
    sparkle->depthTest = false;
    return fly(sparkle, u"cross_00", target, colour, EaseSinFiveAbs);
}

} // namespace efEffect
