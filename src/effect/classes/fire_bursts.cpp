/*
 * Runs fire bursts as timelines that emit other effects and draw nothing themselves.
 * `CFireTimeline::Update` asks `emission_count` how many smoke puffs, embers and rings fall due in
 * a step and spawns them; `CFire` and `CMolotov` differ only in the `form_t` they pass in.
 * `CMoveFire` works in the same way along a path, with one ball launched at the start. What is
 * spawned has its own lifetime and can outlast the timeline that made it. The `SpawnMolotov`
 * functions fill in the recipe, add sounds and start the timeline.
 */
#include "effect/classes/fire_bursts.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/cylinder_meshes.h"
#include "effect/classes/emission.h"
#include "effect/classes/magic_circle.h"
#include "effect/classes/particles.h"
#include "effect/classes/wind_burst.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Embers and the travelling ball keep this group even when `alt_group` moves the smoke and rings
// of a `CFire` to group 3.
constexpr std::int32_t ember_group = 5;

float u() {
    return velmora::random_range(0, 1);
}

// Uniform between two bounds taken low to high; equal bounds give the bound without a draw.
float between(float a, float b) {
    if (a == b) {
        return a;
    }
    // The bounds are sorted because callers pass a value and its multiple, which swap order when
    // the value is negative: a spread of -2 asks for -2 to -4.
    return velmora::random_range(std::min(a, b), std::max(a, b));
}

// The recipe that the three sizes share. Ember size has a fixed part of 0.3, so embers shrink less
// than the rest at small scales: s = 2 gives 0.4, s = 1 gives 0.35.
fire_burst_t molotov(const math::vec3_t& position, float s, std::int32_t embers, double interval, double life,
                     float ring_size) {
    fire_burst_t burst;
    burst.position = position;
    burst.emberSize = s / 20 + 0.3f;
    burst.emberSpread = 3 * s;
    burst.emberCount = embers;
    burst.emberInterval = interval;
    burst.emberLife = life;
    burst.smokeColor = 0xA0C85032;
    burst.emberColor = 0xC8F0321F;
    burst.smokeSize = s;
    burst.ringSize = ring_size;
    return burst;
}

} // namespace

// `lifetime` must be above 0, since velocity and acceleration are divided by it. The result is
// null when the puff could not be registered. A negative `start_age` holds the puff back by that
// many seconds.
CBillboard* SpawnRisingSmoke(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size,
                             bool depth_test, double start_age, float spread, std::int32_t group) {
    const float s = (0.4f + 0.2f * u()) * size;
    const float rotation = 2 * pi * u();
    CBillboard* puff = CVertexMgr::RegisterTextured(
        u"smoke_00",
        new CBillboard(ParticleParam::Init(position, {s, s}, colour, {0, 0, 1, 1}, rotation), group, lifetime));
    if (puff == nullptr) {
        return nullptr;
    }
    const float a = 2 * pi * u();
    const float r = u() * spread;
    const float g = -1.3f - 0.3f * u();
    const float rise = 5 + 3 * u();
    const auto l = static_cast<float>(lifetime);
    const float reach = r * size / l;
    const math::vec3_t velocity{reach * std::cos(a), size / l, reach * std::sin(a)};
    // Dividing by the lifetime and its square makes the path the same shape for any lifetime.
    // Upwards, the velocity gives 1 `size` and the acceleration 2.5 to 4 more. Outwards, the pull
    // of `g` stops the drift at 1/1.6 to 1/1.3 of the life (about 0.63 to 0.77) and then draws the
    // puff slightly back.
    const math::vec3_t acceleration{g * reach * std::cos(a) / l, rise * size / (l * l), g * reach * std::sin(a) / l};
    puff->animPos.set(TrackBallistic, EaseLinear, velocity, acceleration);
    puff->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2.4f * s, 2.4f * s});
    puff->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    puff->depthTest = depth_test;
    puff->age = start_age;
    return puff;
}

CBillboard* SpawnRisingSmokeNoDepth(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size,
                                    double start_age, float spread, std::int32_t group) {
    return SpawnRisingSmoke(position, colour, lifetime, size, false, start_age, spread, group);
}

CFireTimeline::CFireTimeline(const fire_burst_t& burst, const form_t& form)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), burst_(burst), form_(form) {
    (void)textures_.PreloadTexture(u"smoke_00");
}

CFire::CFire(const fire_burst_t& burst, bool alt_group)
    : CFireTimeline(
          burst, {.runTime = 0.5, .ringPeriod = 0.1, .ringCount = 2, .depthTest = true, .group = alt_group ? 3 : 5}) {}

CMolotov::CMolotov(const fire_burst_t& burst)
    : CFireTimeline(burst, {.runTime = 0.8, .ringPeriod = 0.18, .ringCount = 3, .depthTest = false, .group = 5}) {}

void CFireTimeline::smoke() {
    const float size = between(0.8f, 1.2f) * burst_.smokeSize;
    (void)SpawnRisingSmoke(burst_.position, burst_.smokeColor, 0.6, size, form_.depthTest, 0, 5, form_.group);
}

void CFireTimeline::ember() {
    // Lifetime, size and reach are drawn afresh for each ember, so they do not land together.
    const double lifetime = RandomBetween(0.9, 1.1) * burst_.emberLife;
    const float z = between(0.75f, 1.25f) * burst_.emberSize;
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_03",
        new CBillboard(ParticleParam::Init(burst_.position, {z, z}, burst_.emberColor), ember_group, lifetime));
    if (made == nullptr) {
        return;
    }
    const float spread = burst_.emberSpread;
    const float a = 2 * pi * u();
    const float r = between(spread, 2 * spread);
    const float h = between(spread, 1.5f * spread);
    // The hop is given as an offset from the burst, without adding the position, unlike the end
    // points given to `TrackLerp`. With a spread of 3 an ember goes 3 to 6 units out, with a
    // height of 3 to 4.5.
    made->animPos.set(TrackHop, EaseLinear, {r * std::cos(a), h, r * std::sin(a)});
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
}

void CFireTimeline::ring() {
    const float r = burst_.ringSize;
    const math::vec3_t at = burst_.position + math::vec3_t{0, 0.1f, 0};
    (void)SpawnGroundCircle(at, 0.7, 1.248f * r, 4.16f * r, burst_.smokeColor, form_.group, form_.depthTest);
    ModelParam param;
    param.pos = at;
    param.scale = {0.78f * r, 2 * r, 0.78f * r};
    param.angle = 2 * pi * u();
    // The band is fainter than the circle: the smoke alpha of 0xA0 (160) times 0.625 gives 100.
    param.colorA = ScaleAlpha(burst_.smokeColor, 0.625);
    param.colorB = param.colorA;
    param.uv = {0, 0, 4, 1};
    CEffectModel* band = NewCylinder(param, form_.group, 0.7, 24, {.top = 1.3f, .bottom = 1.0f}, u"effect09");
    if (!band->model.IsBuilt()) {
        return;
    }
    SetRingAlphas(*band, 0, static_cast<std::int32_t>(param.colorB >> 24));
    // The band flattens as it spreads: for r = 1 it goes from 0.78 wide and 2 high to 2.6 wide and
    // 0.5 high, while turning 9 degrees.
    band->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {2.6f * r, 0.5f * r, 2.6f * r});
    band->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 20);
    band->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
    band->depthTest = form_.depthTest;
}

// Emits what falls due in this step before testing the end, so the step that crosses `runTime`
// still gets its share. Smoke has no cap; embers and rings stop at their counts or at the end of
// the run, whichever comes first.
bool CFireTimeline::Update(double seconds) {
    for (std::int32_t n = emission_count(elapsed, seconds, smoke_period); n > 0; --n) {
        smoke();
    }
    // An interval of 0 means no embers, and the test also keeps 0 from reaching `emission_count`
    // as a period.
    if (embers_ < burst_.emberCount && burst_.emberInterval != 0) {
        for (std::int32_t n = emission_count(elapsed, seconds, burst_.emberInterval);
             n > 0 && embers_ < burst_.emberCount; --n) {
            ember();
            ++embers_;
        }
    }
    if (burst_.ringSize > 0 && rings_ < form_.ringCount) {
        // The cap is tested again inside the loop because one long step can make several rings
        // due: with 1 of 2 made and 3 due, only one more appears.
        for (std::int32_t n = emission_count(elapsed, seconds, form_.ringPeriod); n > 0 && rings_ < form_.ringCount;
             --n) {
            ring();
            ++rings_;
        }
    }
    return elapsed < form_.runTime;
}

CMoveFire::CMoveFire(const math::vec3_t& start, const math::vec3_t& end, std::uint32_t colour, double travel_time,
                     float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), travelTime_(travel_time), startPos_(start), endPos_(end),
      size_(size), color_(colour) {
    (void)textures_.PreloadTexture(u"smoke_00");
}

void CMoveFire::launch() {
    const float s = 2.5f * size_;
    // A negative or NaN travel time becomes a life of 0, because `std::max` keeps its first
    // argument when the comparison is false.
    const double life = std::max(0.0, travelTime_);
    auto* ball = new CBBAfter(ParticleParam::Init(startPos_, {s, s}, color_), ember_group, life, 0.3);
    ball->afterInterval = 0.033;
    if (CBillboard* made = CVertexMgr::RegisterTextured(u"smoke", ball)) {
        // The ball's life equals the travel time, so it reaches the end just as it shrinks to
        // nothing.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, endPos_);
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 1.0f);
    }
    PlaySoundEffect("ef044", 100, 0);
    PlaySoundEffect("ef064", 100, 0);
}

bool CMoveFire::Update(double seconds) {
    // The flag makes this happen once, however many updates follow the launch time.
    if (!launched_ && elapsed >= launch_time) {
        launched_ = true;
        launch();
    }
    const double before = elapsed - seconds;
    const std::int32_t puffs = emission_count(elapsed, seconds, trail_period);
    for (std::int32_t i = 0; i < puffs; ++i) {
        // A travel time of 0 (or none at all) has arrived: 0 / 0 would put the puff nowhere.
        const double t = travelTime_ > 0 ? (before + trail_period * i) / travelTime_ : 1.0;
        const math::vec3_t at = startPos_ + (endPos_ - startPos_) * static_cast<float>(t);
        (void)SpawnSmokeTrail(at, color_, between(0.8f, 1.2f) * size_, nullptr, 0.4);
        // Tested after the puff is made, so the one that passes the end is still shown. With a
        // travel time of 0.5 s, a puff due at 0.505 s has t = 1.01 and ends the effect a little
        // beyond `endPos_`.
        if (t >= 1) {
            return false;
        }
    }
    return true;
}

// Twelve embers at 0.04 s take about 0.48 s, well inside the 0.8 s run; the larger sizes need
// about 0.53 and 0.54 s.
void SpawnMolotovSmall(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef063", 100, 0);
    PlaySoundEffect("ef064", 100, 0);
    new CMolotov(molotov(position, scale, 12, 0.04, 1.2, 0.9f * scale));
}

void SpawnMolotovMedium(const math::vec3_t& position, float scale) {
    for (const char* sound : {"ef063", "ef064", "ef704"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    new CMolotov(molotov(position, scale, 15, 0.035, 1.4, scale));
}

void SpawnMolotovLarge(const math::vec3_t& position, float scale) {
    // Negative ages delay the flashes: the first orange ring opens with the white one at 0.1 s and
    // the second follows at 0.18 s.
    for (const double age : {-0.1, -0.18}) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 4.2f * scale, 0x64C85032, nullptr)) {
            ring->age = age;
        }
    }
    if (CPrimitive* wide = SpawnPrimitive(u"circle_04", 0.4, position, 6 * scale, 0x64FFFFFF, nullptr)) {
        wide->age = -0.1;
    }
    for (const char* sound : {"ef063", "ef064", "ef704", "ef703"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    new CMolotov(molotov(position, scale, 18, 0.03, 1.6, scale));
}

} // namespace efEffect
