/*
 * Emits short-lived particles around a centre that the holder can move while the controller runs.
 * In each Update emission_count turns the clock and the step into a number of particles, and the
 * controller spawns that many before it reports whether it goes on. A new centre applies to
 * particles made later, since those already out have their tracks fixed. SpawnGroundCircle stands
 * apart from both controllers and puts up a single quad for its caller.
 */
#include "effect/classes/magic_circle.h"
#include "effect/color.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/random.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
// Raises the rings a little above the given centre, so that they do not lie in the same plane as
// ground at that height.
constexpr math::vec3_t lift{0, 0.3f, 0};
constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

CMagicSquare::CMagicSquare(const math::vec3_t& center, std::uint32_t colour, float spin_rate, double duration,
                           float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), center_(center), size_(size),
      color_(colour), spin_rate_(spin_rate) {}

void CMagicSquare::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        center_ = *position;
    }
}

// Level 0 does not end the circle by itself: it only lets the duration count again. If that has
// already passed, the next Update ends it.
void CMagicSquare::Show(std::int32_t level) {
    may_end_ = level == 0;
}

bool CMagicSquare::Update(double seconds) {
    if (may_end_ && elapsed >= duration_) {
        return false;
    }
    const std::int32_t quads = emission_count(elapsed, seconds, 0.1);
    for (std::int32_t i = 0; i < quads; ++i) {
        // The angle comes from the whole running time, not from a sum of steps, so it gathers no
        // error: a spin rate of 2 gives 6 radians at 3 s. Quads made in the same step share one
        // angle.
        const auto rotation = static_cast<float>(elapsed * spin_rate_);
        auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
            u"s_ring0",
            new CPrimitive(ParticleParam::Init(center_ + lift, {size_, size_}, color_, {0, 0, 1, 1}, rotation),
                           particle_group, 0.5)));
        if (ring == nullptr) {
            continue;
        }
        // At a spin rate of 2 a quad turns 0.4 radians in its 0.5 s, while the angle for new quads
        // moves on by 1 radian. The overlapping quads therefore fan out.
        ring->animRotation.set(TrackLerp<float>, EaseLinear, rotation + 0.2f * spin_rate_);
        ring->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    return true;
}

CSkill::CSkill(const math::vec3_t& center, std::uint32_t colour, double speed, float radius, float height)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), center_(center), radius_(radius), height_(height),
      color_(colour), speed_(speed) {}

void CSkill::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        center_ = *position;
    }
}

void CSkill::Show(std::int32_t level) {
    stopped_ = level == 0;
}

bool CSkill::Update(double seconds) {
    // Without a speed it would never reach its fourth ring.
    if (stopped_ || !(speed_ > 0)) {
        return false;
    }
    // A speed of 2 makes the period 0.01 s for streaks and 0.05 s for rings.
    const std::int32_t streaks = emission_count(elapsed, seconds, 0.02 / speed_);
    for (std::int32_t i = 0; i < streaks; ++i) {
        emit_streak();
    }
    if (ring_count_ < pulse_rings) {
        const std::int32_t rings = emission_count(elapsed, seconds, 0.1 / speed_);
        // The second condition holds the total at four when one long step asks for more rings than
        // are left.
        for (std::int32_t i = 0; i < rings && ring_count_ < pulse_rings; ++i) {
            emit_ring();
        }
    }
    return ring_count_ < pulse_rings;
}

// Sends one streak up from a random point round the centre, leaning outwards as it rises. With
// every draw at 0.5 and a radius of 1 it starts 0.8 from the axis, ends 1.0 from it and climbs
// 2.5. At a speed of 1 that takes 0.15 s.
void CSkill::emit_streak() {
    const double lifetime = (0.4 + 0.2 * RandomUnit()) * 0.3 / speed_;
    const float width = (0.02f + 0.04f * unit_draw()) * radius_;
    const float length = (0.8f + 0.8f * unit_draw()) * radius_;
    const float d = 0.7f + 0.2f * unit_draw();
    const float theta = two_pi * unit_draw();
    const math::vec3_t around{std::cos(theta), 0, std::sin(theta)};
    const math::vec3_t start = center_ + around * (d * radius_);
    auto* streak = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"effect06", new CPrimitive(ParticleParam::Init(start, {width, length}, gfx::with_alpha(color_, 0x78)),
                                    particle_group, lifetime)));
    if (streak == nullptr) {
        return;
    }
    const float rise = (4 + 2 * unit_draw()) * radius_ * 0.5f;
    const math::vec3_t end = center_ + around * (1.25f * d * radius_) + math::vec3_t{0, rise, 0};
    streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, end);
    streak->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    // The direction of travel serves as the normal, so it must be worked out from the same start
    // and end that the position track uses.
    streak->normal = normalize(end - start);
    streak->useNormal = true;
    streak->faceAxis = true;
}

// Makes one pulse from two parts with the same lifetime: a flat circle that grows from nothing,
// and an open band that flares towards its top.
void CSkill::emit_ring() {
    const math::vec3_t at = center_ + lift;
    const double lifetime = 0.3 / speed_;
    SpawnPrimitiveFlat(u"circle_18", lifetime, at, 1.6f * radius_, gfx::with_alpha(color_, 0x78), particle_group);
    ModelParam param;
    param.pos = at;
    param.scale = {0.7f * radius_, height_, 0.7f * radius_};
    param.angle = two_pi * unit_draw();
    // The top edge is clear.
    param.colorA = gfx::with_alpha(color_, 0);
    param.colorB = gfx::with_alpha(color_, 0x64);
    param.uv = {0, 0, 3, 1};
    auto band = std::make_unique<CEffectModel>(param, particle_group, lifetime);
    // Until release the pointer owns the band, so a cylinder that cannot be built is destroyed
    // here. Once built, the band is let go and nothing in this function deletes it.
    if (band->model.BuildCylinder(12, {.top = 1.5f, .bottom = 1.0f})) {
        LoadEffectTexture(band->texture, u"effect09");
        // The band widens from 0.7 of the radius to the full radius while its height sinks to 0.
        band->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {radius_, 0, radius_});
        band->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + 0.1570796f);
        band->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
        band->cullBack = false;
        (void)band.release();
    }
    // Counted even when the circle or the band could not be made, because the count is what ends
    // the aura.
    ++ring_count_;
}

bool SpawnGroundCircle(const math::vec3_t& position, double lifetime, float start_size, float end_size,
                       std::uint32_t colour, std::int32_t group, bool depth_test) {
    auto* circle = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_18",
        new CPrimitive(ParticleParam::Init(position, {start_size, start_size}, colour), group, lifetime)));
    if (circle == nullptr) {
        return false;
    }
    circle->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {end_size, end_size});
    circle->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    circle->depthTest = depth_test;
    return true;
}

} // namespace efEffect
