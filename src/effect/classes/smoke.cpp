/*
 * Makes smoke from billboards, either in one call or over time from an emitter. One emitter widens
 * a circle and sends single puffs outward from it; the other scatters three-puff bursts through a
 * ball and pulls them back towards its middle. The emitters only count out emissions and keep
 * little state, while each puff carries its own motion, growth and fade once registered. A refused
 * puff is skipped and the rest carry on. The emitter helpers set the elapsed time after
 * construction, to start partway through the run.
 */
#include "effect/classes/smoke.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t smoke_group = 2;
constexpr float third_of_a_turn = 2.094395f;

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

// The drift is copied, so the caller's vector need not outlive this call; null means no drift. The
// top byte of the colour is kept apart as the alpha that each puff varies.
CSmoke::CSmoke(const math::vec3_t& center, float spread, std::uint32_t colour, const math::vec3_t* drift,
               double interval, float size_scale, float start_radius)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), center_(center), size_scale_(size_scale),
      interval_(interval), radius_start_(start_radius), spread_(spread), color_(colour), start_alpha_(colour >> 24),
      has_drift_(drift != nullptr), drift_(drift != nullptr ? *drift : math::vec3_t{}) {
    textures_.PreloadTexture(u"smoke");
}

bool CSmoke::Update(double seconds) {
    const std::int32_t puffs = emission_count(elapsed, seconds, interval_);
    if (puffs > 0) {
        // Progress from 0 to 1. The final step may pass the run time, and without the cap 1 - h *
        // h would turn negative under the square root.
        const float h = static_cast<float>(std::min(run_time, elapsed) / run_time);
        const float radius = radius_start_ + (spread_ - radius_start_) * h;
        // Later puffs start further out but leave more slowly. With a start radius of 0, at h =
        // 0.6 the radius is 0.6 of the spread and the speed 0.86 of it; at h = 1 these are 1 and
        // 0.3.
        const float outward = (0.3f + 0.7f * std::sqrt(1 - h * h)) * spread_;
        const float braking = 0.25f * spread_ * std::pow(h, 1.5f);
        const float lift = 0.25f * spread_ * std::pow(h, 4.0f);
        // Puffs owed in the same step share these four values and differ only by their own random
        // draws.
        for (std::int32_t i = 0; i < puffs; ++i) {
            emit_puff(radius, outward, braking, lift);
        }
    }
    return elapsed < run_time;
}

void CSmoke::emit_puff(float radius, float outward, float braking, float lift) {
    const float theta = two_pi * unit_draw();
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // For a spread of 1, radius 0 and scale 1, the two random factors together give a starting
    // size between 0.144 and 0.36.
    float size = (1.2f * spread_ + 0.25f * radius) * (0.6f + 0.4f * unit_draw()) * size_scale_;
    size *= 0.2f + 0.1f * unit_draw();
    // The variation can exceed a byte: 255 times 1.2 is 306, so the cap keeps the value within the
    // alpha channel.
    const auto alpha =
        static_cast<std::uint32_t>(std::min(255.0f, static_cast<float>(start_alpha_) * (0.8f + 0.4f * unit_draw())));
    const std::uint32_t colour = gfx::with_alpha(color_, alpha);
    const double lifetime = 0.7 + 0.2 * unit_draw();
    const math::vec3_t at = center_ + math::vec3_t{radius * c, 0, radius * s};
    CBillboard* puff = CVertexMgr::RegisterTextured(
        u"smoke", new CBillboard(ParticleParam::Init(at, {size, size}, colour), smoke_group, lifetime));
    if (puff == nullptr) {
        return;
    }
    math::vec3_t velocity{outward * c, 0, outward * s};
    if (has_drift_) {
        velocity = velocity + drift_;
    }
    // The second vector is an acceleration. Its horizontal part points back at the centre and
    // slows the puff, while the lift bends it upward; the drift adds to the velocity only and is
    // not braked.
    puff->animPos.set(TrackBallistic, EaseLinear, velocity, {-braking * c, lift, -braking * s});
    puff->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * size, 2 * size});
    puff->animAlpha.set(TrackFade, EaseLinear, 0.15f, 0.7f);
    const color4_t base = FloatsFromColor(color_);
    // Each puff darkens to between half and 0.8 of its starting colour, leaving the alpha to the
    // fade track.
    const float k = 0.5f + 0.3f * unit_draw();
    puff->animColor.set(TrackLerp<math::vec4_t>, EaseSquare, {base.r * k, base.g * k, base.b * k, base.a});
}

// The sound starts on construction, before any smoke has been emitted.
CSmokeBall::CSmokeBall(const math::vec3_t& center, double speed)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), center_(center), speed_(speed) {
    textures_.PreloadTexture(u"smoke_00");
    PlaySoundEffect("ef072", 100, 0);
}

bool CSmokeBall::Update(double seconds) {
    // A speed of 0 would never end; NaN neither.
    if (!(speed_ > 0)) {
        return false;
    }
    // The interval and the run both shrink with speed, so about 50 bursts come out at any speed:
    // at 2 they are 0.01 s apart over 0.5 s. The check above must come first because of this
    // division.
    const std::int32_t bursts = emission_count(elapsed, seconds, 0.02 / speed_);
    for (std::int32_t i = 0; i < bursts; ++i) {
        const float a = two_pi * unit_draw();
        const float b = two_pi * unit_draw();
        // The two angles give a vector of length 1, so d alone sets the distance from the centre,
        // between 1 and 4.
        const math::vec3_t direction{std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)};
        const float d = 4 - 3 * unit_draw();
        const math::vec3_t at = center_ + direction * d;
        const float scale = 1.5f + 1.5f * unit_draw();
        const std::uint32_t alpha = 70 + velmora::xorshift128_next() % 70;
        const std::uint32_t colour = gfx::with_alpha(use_light_ ? light_color_ : dark_color_, alpha);
        const float rise = 3 + 2 * unit_draw();
        // The horizontal kick is half the offset from the centre, reversed: a burst 4 units out
        // along x gets -2 there. The upward part, 3 to 5, does not depend on the place.
        const math::vec3_t kick{-0.5f * d * direction.x, rise, -0.5f * d * direction.z};
        SpawnSmokeBurst(at, colour, scale, &kick, 0, speed_);
        // Light and dark alternate burst by burst, and the flag is a member so that the pattern
        // carries over between frames.
        use_light_ = !use_light_;
    }
    return 1 / speed_ > elapsed;
}

CSmoke* SpawnSmokeSmall(const math::vec3_t& position, std::uint32_t colour, float spread) {
    auto* smoke = new CSmoke(position, spread, colour, nullptr, 0.012, 1.0f, 0);
    // Skips the first 0.2 s, so the earliest puffs already appear away from the centre, and the
    // run ends that much sooner.
    smoke->elapsed = 0.2;
    return smoke;
}

CSmoke* SpawnSmokeCloud(const math::vec3_t& position, std::uint32_t colour, float spread, const math::vec3_t* drift,
                        double start_time) {
    // The centre is raised by a quarter of the spread; a later start time begins with a wider
    // circle and shortens the run.
    auto* smoke = new CSmoke(position + math::vec3_t{0, 0.25f * spread, 0}, spread, colour, drift, 0.015, 1.0f, 0);
    smoke->elapsed = start_time;
    return smoke;
}

// Makes one puff that doubles in size as it fades. A null velocity leaves it standing still, and a
// refused puff gives null, which callers must check.
CBillboard* SpawnSmokePuff(const math::vec3_t& position, std::uint32_t colour, float size,
                           const math::vec3_t* velocity) {
    const float size0 = (0.4f + 0.2f * unit_draw()) * size;
    const double lifetime = 0.7 + 0.2 * RandomUnit();
    CBillboard* puff = CVertexMgr::RegisterTextured(
        u"smoke", new CBillboard(ParticleParam::Init(position, {size0, size0}, colour), smoke_group, lifetime));
    if (puff == nullptr) {
        return nullptr;
    }
    if (velocity != nullptr) {
        puff->animPos.set(TrackLinearMove<math::vec3_t>, EaseLinear, *velocity);
    }
    puff->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * size0, 2 * size0});
    puff->animAlpha.set(TrackFade, EaseLinear, 0.15f, 0.7f);
    return puff;
}

// Pairs a full puff with one of 0.5 to 0.7 its nominal size, set 0.5 to 0.7 sizes to the side. The
// result is true even when both were refused.
bool SpawnDustPuff(const math::vec3_t& position, std::uint32_t colour, float size, const math::vec3_t* velocity,
                   double age) {
    const math::vec3_t at = position + math::vec3_t{0, 0.25f * size, 0};
    CBillboard* first = SpawnSmokePuff(at, colour, size, velocity);
    const float theta = two_pi * unit_draw();
    const float d = 0.7f - 0.2f * unit_draw();
    const float k = 0.5f + 0.2f * unit_draw();
    CBillboard* second = SpawnSmokePuff(at + math::vec3_t{std::cos(theta) * d * size, 0, std::sin(theta) * d * size},
                                        colour, k * size, velocity);
    for (CBillboard* puff : {first, second}) {
        if (puff != nullptr) {
            puff->age = age;
        }
    }
    return true;
}

// Throws three puffs 120 degrees apart from a shared random starting angle. The speed divides only
// the lifetime, so it must not be 0: at 2 the puffs last 0.4 to 0.6 s but are thrown just as hard.
bool SpawnSmokeBurst(const math::vec3_t& position, std::uint32_t colour, float scale, const math::vec3_t* velocity,
                     double age, double speed) {
    const float phi0 = two_pi * unit_draw();
    for (int i = 0; i < 3; ++i) {
        const float size0 = (0.4f + 0.2f * unit_draw()) * scale;
        const float rot0 = two_pi * unit_draw();
        const double lifetime = (0.8 + 0.4 * RandomUnit()) / speed;
        auto* puff = new CBillboard(ParticleParam::Init(position, {size0, size0}, colour, {0, 0, 1, 1}, rot0),
                                    smoke_group, lifetime);
        const float angle = static_cast<float>(i) * third_of_a_turn + phi0;
        const float k = 1.5f + unit_draw();
        math::vec3_t throw_velocity{k * std::cos(angle) * scale, 0, k * std::sin(angle) * scale};
        if (velocity != nullptr) {
            // The throw is 1.5 to 2.5 times the scale, whereas the caller's velocity is added
            // unscaled.
            throw_velocity = throw_velocity + *velocity;
        }
        const float lift = 3 * unit_draw() * scale;
        // Between -45 and +45 degrees. The rotation track takes an end angle, so this is added to
        // the starting one below.
        const float turn = std::numbers::pi_v<float> / 2 * unit_draw() - std::numbers::pi_v<float> / 4;
        CBillboard* registered = CVertexMgr::RegisterTextured("smoke_00", puff);
        if (registered == nullptr) {
            continue;
        }
        registered->animPos.set(TrackBallistic, EaseLinear, throw_velocity, {0, lift, 0});
        registered->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2.4f * size0, 2.4f * size0});
        registered->animRotation.set(TrackLerp<float>, EaseLinear, rot0 + turn);
        registered->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.7f);
        // Keeps the colour channels but starts the live alpha at 0; the requested alpha went in
        // through the constructor.
        registered->current.color = colour & 0x00ffffffu;
        registered->depthTest = false;
        registered->age = age;
    }
    return true;
}

} // namespace efEffect
