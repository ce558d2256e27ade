/*
 * Stages a timed thunder strike: spiral beams first, then a detonation into lightning bombs and
 * explosions. The strike holds only an invisible carrier billboard and its counters; beams, bombs
 * and explosions are created and left to run by themselves. A bomb works the same way, turning the
 * time passed in each Update into a number of arcs and sparks, so its output follows the clock and
 * not the frame rate.
 */
#include "effect/classes/thunder_bomb.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/particles.h"
#include "effect/classes/sparkles.h"
#include "effect/classes/thunder_beam.h"
#include "effect/lightning.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::uint32_t orange = 0xFFC85032;
constexpr std::uint32_t yellow = 0xFF969632;

float u() {
    return velmora::random_range(0, 1);
}

float u_angle() {
    return 2 * pi * velmora::random_range(0, 0.9999999f);
}

bool coin() {
    return (velmora::xorshift128_next() & 1u) != 0;
}

// A random sign first, then the size: a quarter to a half turn either way.
float swing() {
    const float sign = coin() ? 1.0f : -1.0f;
    return sign * (pi / 2 + pi / 2 * u());
}

// The angles are drawn in separate statements because the order in which call arguments are
// evaluated is not fixed; this keeps the random sequence the same everywhere.
math::vec3_t random_direction() {
    const float a = u_angle();
    const float b = u_angle();
    return DirectionFromAngles(a, b);
}

} // namespace

CThunderBomb::CThunderBomb(const math::vec3_t& position, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), position_(position), size_(size) {
    SpawnMeshRing(position_, 0x00969632, 20 * size_, orange, 1.0f, 0.8);
}

// Only the upper end is capped. At 0.35 s, half the duration, the growth is 0.7.
float CThunderBomb::Growth(double t) {
    return std::min(1.0f, static_cast<float>(0.4 + 0.6 * t / duration));
}

void CThunderBomb::surface_arc(double t) {
    const float f = Growth(t);
    const double lifetime = 0.2 + 0.15 * u();
    const float tail = 0.4f + 0.4f * u();
    const float width = 2 * size_ * (0.1f + 0.1f * u()) * f;
    // For size 2 at time 0 the growth is 0.4, so the radius lies between 3.6 and 4.4.
    const float radius = 5 * size_ * (0.9f + 0.2f * u()) * f;
    const float theta = 2 * pi * u();
    const float phi = 2 * pi * u();
    const float d_theta = swing();
    const float d_phi = swing();
    const auto on_sphere = [&](float a, float b) {
        return position_ + math::vec3_t{std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)} * radius;
    };
    // Start, middle and end all lie on the sphere; the middle one, at half of both swings, makes
    // the arc bend over the surface instead of cutting through it.
    if (auto* run =
            SpawnLightningRun("thunder_04", on_sphere(theta, phi), on_sphere(theta + d_theta / 2, phi + d_phi / 2),
                              on_sphere(theta + d_theta, phi + d_phi), width, size_, 15, lifetime, tail)) {
        run->depthTest = false;
    }
}

void CThunderBomb::leaping_arc() {
    const float g = 0.8f + 0.4f * u();
    const double lifetime = 0.2 + 0.15 * u();
    const float width = 2 * size_ * (0.1f + 0.1f * u()) * g * 1.5f;
    const float reach = 5 * size_ * (0.9f + 0.2f * u()) * g;
    // The tip lies five reaches out and the control point one reach off the midpoint, which bows
    // the arc. For size 2 the reach is 7.2 to 13.2, so the tip is 36 to 66 away.
    const math::vec3_t end = position_ + random_direction() * (5 * reach);
    const math::vec3_t control = (position_ + end) / 2 + random_direction() * reach;
    // The strip divides by its width.
    if (!(width > 0)) {
        // The negated test also catches NaN, and leaving here means no run has been created yet.
        return;
    }
    auto* run = new CLightningRun(position_, control, end, width, size_, 0.03f);
    run->segments = 20;
    // Taken from segments so that the whole strip starts visible; the two must change together.
    run->lastVisible = run->segments;
    run->lifetime = lifetime;
    run->trail = 0.4f;
    run->BuildPath();
    (void)LoadEffectTexture(run->texture, "thunder_04");
    run->taper = true;
    run->depthTest = false;
}

// k counts from 0 again in each Update. Sparks 0 and 1 are orange and later ones yellow, with even
// ones at half size, so the mix depends on how many fall due in one frame.
void CThunderBomb::spark(std::int32_t k) {
    const double lifetime = 0.5 + 0.3 * u();
    const float g = k % 2 == 1 ? 1.0f : 0.5f;
    const float size = (1 + u()) * size_ * g;
    const float reach = (4 + 3 * u()) * size_;
    const math::vec3_t direction = random_direction();
    if (CBillboard* made =
            SpawnSparkleBall(position_, position_ + direction * reach, k < 2 ? orange : yellow, lifetime, size)) {
        made->depthTest = false;
    }
}

bool CThunderBomb::Update(double seconds) {
    const double e0 = elapsed - seconds;
    const std::int32_t surface = emission_count(elapsed, seconds, surface_period);
    for (std::int32_t k = 0; k < surface; ++k) {
        // Each arc gets its own due time, so arcs made in one long frame still differ in growth.
        surface_arc(e0 + surface_period * k);
    }
    const std::int32_t leaps = emission_count(elapsed, seconds, leap_period);
    for (std::int32_t k = 0; k < leaps; ++k) {
        // The coin drops about half of the leaps, which makes them irregular.
        if (coin()) {
            leaping_arc();
        }
    }
    const std::int32_t sparks = emission_count(elapsed, seconds, spark_period);
    for (std::int32_t k = 0; k < sparks; ++k) {
        spark(k);
    }
    return elapsed < duration;
}

CPlanetThunderSpark::CPlanetThunderSpark(const math::vec3_t& position, double start_time)
    : CEffect(5, 1, 1, 0, no_registration) {
    // A start time above 0 joins the strike part-way; beams that would have come earlier are not
    // made up for here.
    elapsed = start_time;
    const math::vec3_t look_at = D3D_HasDevice() ? D3D_App().kept.look_at : math::vec3_t{};
    position_ = {look_at.x, look_at.y, position.z - 1};
    // The carrier is never drawn here; it gives AppendRects a screen rectangle for the strike.
    carrier_ =
        std::make_unique<CBillboard>(ParticleParam::Init(position_, {100, 100}, 0xFFFFFFFF, {0, 0, 1, 1}), 5, 1.0);
    new CThunderBeam(position_, 0, false, false, 1.2, 0.4f, 20);
    beamCount_ = 1;
    for (const char* sound : {"ef075", "ef077b", "ef940"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

CPlanetThunderSpark::~CPlanetThunderSpark() = default;

void CPlanetThunderSpark::detonate() {
    // Set first, so the strike cannot go off twice.
    detonated_ = true;
    new CThunderBomb(position_, 2.0f);
    new CThunderBomb(position_, 2.0f);
    new CExplode(position_, 24, true, 0x00C85032, 1, false, 0.8, 6.0f, 3.0f);
    new CExplode(position_, 24, true, 0x00C85032, 1, false, 0.8, 4.0f, 2.0f);
    for (const char* sound : {"ef146b", "ef153", "ef931", "ef803"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CPlanetThunderSpark::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    // With the update bit clear the carrier stands still, but the detonation and the end below go
    // by elapsed alone.
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    carrier_->age += d;
    (void)carrier_->Update(d);
    // At most one beam is added per call, however long the frame. The count doubles as the index
    // for the angle, so the three added here are turned by 10, 20 and 30 degrees.
    if (beamCount_ < beams && emission_count(elapsed, d, beam_period) > 0) {
        new CThunderBeam(position_, static_cast<float>(beamCount_) * 0.17453292f, false, false, 1.2, 0.4f, 20);
        ++beamCount_;
    }
    // Once, in the frame that reaches the moment: a clock that starts past it still goes off.
    if (!detonated_ && elapsed >= detonation_time) {
        detonate();
    }
    // Ending on reaching the time, not only on crossing it, so a strike that starts late still ends.
    return elapsed < end_time;
}

void CPlanetThunderSpark::AppendRects(std::vector<math::rectf_t>& rects) {
    if (carrier_) {
        rects.push_back(carrier_->ScreenRect());
    }
}

} // namespace efEffect
