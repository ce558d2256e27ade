/*
 * Runs a short thrust effect from an emitter that is updated but never drawn. At each Update the
 * emitter turns the frame into a number of marks 0.01 s apart, makes a glow for each mark until
 * the cap and a ring for each mark inside the duration. Every particle gets its animation tracks
 * right after it is made and then needs nothing more from the emitter. SpawnShingaryusen starts
 * the emitter along with the arrow, glitter, mesh thrust and sounds.
 */
#include "effect/classes/wind_thrust.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/arrow.h"
#include "effect/classes/emission.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/thrust_hits.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A zero vector stays zero instead of being divided by its length; an emitter with such a heading
// makes all its particles at its own position.
math::vec3_t unit_or_zero(const math::vec3_t& v) {
    const float size = length(v);
    return size > 0 ? v / size : math::vec3_t{};
}

} // namespace

CShingaryusen::CShingaryusen(const math::vec3_t& position, const math::vec3_t& heading, double duration, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), position_(position),
      dir_(unit_or_zero(heading)), size_(size) {}

void CShingaryusen::glow() const {
    const float k = size_;
    CBillboard* ball = CVertexMgr::RegisterTextured(
        u"ball_02", new CBillboard(ParticleParam::Init(position_, {k, k}, 0x646464C8), particle_group, duration_));
    if (ball == nullptr) {
        return;
    }
    ball->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, position_ + dir_ * (5 * k));
    ball->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    ball->depthTest = false;
}

void CShingaryusen::ring(double f) const {
    const float k = size_;
    const auto along = static_cast<float>(f);
    const float phi = two_pi * unit_draw();
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00",
        new CPrimitive(ParticleParam::Init(position_ + dir_ * (along * 5 * k), {0, 0}, 0x5087CDEB, {0, 0, 1, 1}, phi),
                       particle_group, 0.8, true, &dir_)));
    if (made == nullptr) {
        return;
    }
    const float grow = 0.8f + 0.4f * unit_draw();
    // Rings shrink along the path: with size 6 the factor after `grow` is 24 at the start, 15.6
    // halfway and nears 7.2 at the end, and `grow` varies it by up to a fifth either way.
    const float q = grow * (0.7f * (1 - along) + 0.3f) * 4 * k;
    const float turn = 1.6f * unit_draw() - 0.8f;
    made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {q, q});
    made->animRotation.set(TrackLerp<float>, EaseLinear, phi + turn);
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.2f);
}

bool CShingaryusen::Update(double seconds) {
    const double e = elapsed;
    const double e0 = e - seconds;
    const std::int32_t marks = emission_count(e, seconds, period);
    for (std::int32_t i = 0; i < marks && glowCount_ < max_glows; ++i) {
        glow();
        ++glowCount_;
    }
    // Tests the frame's start, so the frame that crosses the end still leaves its last rings.
    if (e0 < duration_) {
        for (std::int32_t k = 0; k < marks; ++k) {
            // Each mark has its own place, so a long frame spreads its rings: from 0.05 s, mark 2
            // of a 0.15 s thrust lies at 0.07 / 0.15, about 0.47 of the way.
            const double f = (e0 + period * k) / duration_;
            if (!(f < 1)) {
                break;
            }
            ring(f);
        }
    }
    // Both streams must be finished. At one glow per period, 36 glows take about 0.36 s, so a 0.15
    // s emitter outlasts its rings.
    return !(glowCount_ >= max_glows && e0 >= duration_);
}

void SpawnShingaryusen(const math::vec3_t& position, float heading) {
    const math::vec3_t h{std::sin(heading), 0, std::cos(heading)};
    SpawnArrowShot2(position, position + h * 24, 3, true, 0.15);
    // The constructor enters the effect table, which deletes the emitter once Update returns
    // false, so no pointer is kept.
    new CShingaryusen(position, h, 0.15, 6);
    SpawnGlitter(position, 0, 9);
    // The blue mesh thrust sounds "ef704" and "ef933" itself.
    new CHitThrust2(position, h, true, 7.5f);
    for (const char* sound : {"ef044", "ef048", "ef082", "ef703", "ef931"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
