/*
 * Carries a fireball along a straight line and sets off a fire burst at its end. The effect is
 * only a controller: launch() makes the glow and the core, which move on their own tracks, while
 * Update lays smoke along the same line and calls land() when the flight time is over. The three
 * stay together because they share one start, end and flight time. The Spawn functions choose
 * colour, size and target, and may set a negative elapsed, which Update waits out before it
 * launches.
 */
#include "effect/classes/fireball.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <array>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;

float between(float a, float b) {
    return velmora::random_range(a, b);
}

fire_burst_t burst_of(const math::vec3_t& at, std::uint32_t colour, float s) {
    fire_burst_t burst;
    burst.position = at;
    burst.emberSize = s / 20 + 0.3f;
    burst.emberSpread = 3 * s;
    burst.emberCount = 12;
    burst.emberInterval = 0.04;
    burst.emberLife = 1.2;
    // Keeps the colour's red, green and blue but fixes the alpha: 0xC8C86432 gives smoke of
    // 0xA0C86432.
    burst.smokeColor = (colour & 0x00FFFFFF) | 0xA0000000;
    burst.emberColor = colour;
    burst.smokeSize = s;
    burst.ringSize = 0.9f * s;
    return burst;
}

constexpr std::array<std::uint32_t, 6> variant_colours{0xC8C86432, 0xC8C85032, 0xC86464C8,
                                                       0xC832C832, 0xC8969632, 0xC8643296};

} // namespace

CFireball::CFireball(const math::vec3_t& start, const math::vec3_t& end, std::uint32_t colour, double flight_time,
                     float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), start_(start), end_(end), color_(colour),
      // NaN and negative times have landed, as 0 has.
      flightTime_(flight_time > 0 ? flight_time : 0), size_(size) {
    (void)textures_.PreloadTexture(u"shine_00");
    (void)textures_.PreloadTexture(u"ball_03");
    (void)textures_.PreloadTexture(u"smoke_00");
    (void)textures_.PreloadTexture(u"smoke");
}

void CFireball::launch() {
    launched_ = true;
    const float s = 1.5f * size_;
    auto* glow = new CBBAfter(ParticleParam::Init(start_, {s, s}, color_), particle_group, flightTime_, 0.2);
    glow->afterInterval = 0.03;
    if (CBillboard* made = CVertexMgr::RegisterTextured(u"shine_00", glow)) {
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, end_);
    }
    if (CBillboard* core = SpawnBillboard(u"ball_03", flightTime_, start_, 0.6f * size_, 0xFFFFFFFF, particle_group)) {
        core->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, end_);
    }
    PlaySoundEffect("ef703", 100, 0);
}

void CFireball::land() {
    landed_ = true;
    new CFire(burst_of(end_, color_, size_), false);
    for (const char* sound : {"ef063", "ef064", "ef704"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CFireball::Update(double seconds) {
    if (elapsed < 0) {
        return true;
    }
    if (!launched_) {
        launch();
    }
    // elapsed already includes this frame, so the subtraction gives the time the frame began.
    // Puffs are placed from there, not at the current position: in a step from 0 to 0.05 s the
    // first two sit at 0.02 and 0.04 s, which keeps the trail even at a low frame rate.
    const double before = elapsed - seconds;
    const std::int32_t puffs = emission_count(elapsed, seconds, trail_period);
    for (std::int32_t i = 0; i < puffs; ++i) {
        // The clamp keeps a puff of the last frame from passing the end point.
        const double t = std::min(before + trail_period * (i + 1), flightTime_);
        // A flight time of 0 would divide by zero, so its smoke goes straight to the end point.
        const float f = flightTime_ > 0 ? static_cast<float>(t / flightTime_) : 1.0f;
        (void)SpawnRisingSmoke(start_ + (end_ - start_) * f, 0x78505050, 0.5, between(0.8f, 1.2f) * size_, true, 0, 1,
                               particle_group);
        ++puffs_;
    }
    // Tested after the trail, so the landing frame still lays its smoke. A flight time of 0
    // launches and lands in the same call.
    if (elapsed >= flightTime_) {
        land();
        return false;
    }
    return true;
}

CFireball* SpawnFireballShot(const math::vec3_t& position, const math::vec3_t& target, double flight_time) {
    return new CFireball(position, target, 0xC8C86432, flight_time > 0 ? flight_time : default_fireball_flight, 1);
}

void SpawnFireballVolley(const math::vec3_t& position, const math::vec3_t& target, double flight_time) {
    constexpr std::array<math::vec3_t, 3> spread{{{0, 0, 0}, {1, 0, 0.5f}, {-1, 0, -0.5f}}};
    const double flight = flight_time > 0 ? flight_time : default_fireball_flight;
    for (std::size_t i = 0; i < spread.size(); ++i) {
        auto* ball = new CFireball(position, target + spread[i], 0xC8C85032, flight, 0.8f);
        // The balls start at 0, -0.15 and -0.3 s, and Update holds each back until its elapsed
        // reaches 0.
        ball->elapsed = -0.15 * static_cast<double>(i);
    }
}

CFireball* SpawnFireballAimed(const math::vec3_t& position, const math::vec3_t& target, float size,
                              std::int32_t variant, double delay) {
    // The range is tested before the cast, since a negative variant would become a huge index. 0,
    // -1 and 6 all take entry 0.
    const std::uint32_t colour =
        variant >= 1 && variant <= 5 ? variant_colours[static_cast<std::size_t>(variant)] : variant_colours[0];
    auto* ball = new CFireball(position + math::vec3_t{0, size, 0}, target, colour, default_fireball_flight, size);
    // A delay that is not a number of seconds starts at once.
    ball->elapsed = delay > 0 ? -delay : 0;
    return ball;
}

} // namespace efEffect
