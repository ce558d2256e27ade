/*
 * Builds knife strikes from short-lived billboards layered at one point: rings, flashes, motes,
 * sparks and sounds, with a CKnifeSkill wherever a cut is wanted. CKnifeSkill is a timed emitter
 * whose Update turns elapsed time into streaks until the last one is out. Later parts are created
 * in the same call as the first and wait on a negative age. The spawn functions nest: a strike
 * adds rings and sounds to a burst, and a burst adds a cut.
 */
#include "effect/classes/knife_streaks.h"

#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace efEffect {
namespace {

// Group of the billboards made here, apart from the circle_02 rings of ring_volley, which go into
// group 6.
constexpr std::int32_t particle_group = 5;

void play(std::initializer_list<const char*> sounds) {
    for (const char* sound : sounds) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// The rings of a strike, or of a volley.
void rings(const char16_t* texture, std::int32_t count, double step, float size, std::uint32_t colour,
           const math::vec3_t& position, double delay = 0, std::int32_t group = particle_group, double lifetime = 0.4) {
    // Ring i waits step x i plus the delay: with a step of 0.05 and a delay of 0.15 the ages start
    // at -0.15, -0.20 and -0.25. A ring that can't be made is skipped.
    for (std::int32_t i = 0; i < count; ++i) {
        if (CBillboard* ring = SpawnBillboard(texture, lifetime, position, size, colour, group)) {
            ring->age = -step * i - delay;
        }
    }
}

// The 32 motes of a burst; each starts `delay` plus up to 0.2 s late.
void motes(const math::vec3_t& p, std::uint32_t colour, float s, double delay) {
    for (int i = 0; i < 32; ++i) {
        const math::vec3_t d = RandomDirection();
        // The root moves the motes outwards: a draw of 0.25 gives q = 0.4 s, not 0.2 s. A mote
        // then drifts from 0.5 q to 0.9 q while its size doubles to w.
        const float q = 0.8f * s * std::sqrt(UnitDraw());
        const float w = 0.15f + 1.05f * UnitDraw();
        CBillboard* mote = RegisterBillboard(ParticleParam::Init(p + d * (0.5f * q), {w / 2, w / 2}, colour),
                                             particle_group, 0.4, u"ball_02");
        if (mote == nullptr) {
            continue;
        }
        mote->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, p + d * (0.9f * q));
        mote->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {w, w});
        mote->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        mote->age = RandomBetween(0, -0.2) - delay;
        mote->depthTest = false;
    }
}

// Six pairs of rings open 0.05 s apart, the last at 0.25 s; the four white ones open 0.08 s apart,
// the last at 0.24 s, so both series finish together.
void ring_volley(const math::vec3_t& p, float s) {
    for (int i = 0; i < 6; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, 2.2f * s, 0x50644BC8, particle_group)) {
            ring->age = -0.05 * i;
        }
        if (CBillboard* ring = SpawnBillboard(u"circle_02", 0.4, p, 2.2f * s, 0x80808080, 6)) {
            ring->age = -0.05 * i;
        }
    }
    rings(u"circle_04", 4, 0.08, 2.6f * s, 0x50FFFFFF, p);
}

} // namespace

CKnifeSkill::CKnifeSkill(const math::vec3_t& position, std::uint32_t colour, float angle, float factor, float length)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), length_(length), color_(colour),
      angle_(angle), factor_(factor) {}

bool CKnifeSkill::Update(double seconds) {
    const double e = elapsed;
    // The marks count from the end of a start delay: the first streak comes one period after it.
    const double from = std::max(0.0, e - seconds);
    // Only time after the start counts: at an elapsed time of 0.01 after a 0.05 s frame, `from` is
    // 0 and the span is 0.01 s.
    for (std::int32_t i = 0, n = emission_count(e, e - from, streak_period); i < n; ++i) {
        CBillboard* streak =
            RegisterBillboard(ParticleParam::Init(pos_, {0, length_ * factor_ / 20}, color_, {0, 0, 1, 1}, angle_),
                              particle_group, 0.2, u"ball_03");
        if (streak != nullptr) {
            streak->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {length_, 0});
            streak->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
            streak->depthTest = false;
        }
        // Counted even when no billboard was registered, so a failed streak can't keep the effect
        // alive.
        if (++emitted_ >= streaks) {
            return false;
        }
    }
    return true;
}

// The alpha is shared out by part: a colour with alpha 200 gives rings of 100, flashes of 160 and
// a cut of 120.
void SpawnKnifeSlash(const math::vec3_t& position, std::uint32_t colour, float size) {
    const float s = size;
    rings(u"circle_11", 2, 0.05, 1.6f * s, HalfAlpha(colour), position);
    for (int i = 0; i < 2; ++i) {
        CBillboard* flash = RegisterBillboard(ParticleParam::Init(position, {0, 0}, FourFifthsAlpha(colour)),
                                              particle_group, 0.2, u"hit1");
        if (flash == nullptr) {
            continue;
        }
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.6f * s, 1.6f * s});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        flash->depthTest = false;
        flash->age = -0.05 * i;
    }
    SpawnHitSparks(position, 0xC8C86432, 0.1f, 0.8f * s, 1.0, 0.0);
    new CKnifeSkill(position, ThreeFifthsAlpha(colour), -0.1f, 1.0f, 6 * s);
    play({"ef908", "sb020"});
}

void SpawnKnifeSlashRed(const math::vec3_t& position, float size) {
    SpawnKnifeSlash(position, 0xC86464C8, size);
}

// Only the cut uses `length` and `angle`; the rest scales with `size`. The spray and the rings
// keep fixed colours. No sound is played here, so callers that stack bursts choose their own.
void SpawnKnifeBurst(const math::vec3_t& position, std::uint32_t colour, float size, float length, float angle) {
    const float s = size;
    SpawnBallSpray(position, 0xC8C86432, s, 0);
    rings(u"circle_30", 3, 0.05, 1.6f * s, 0x64C86496, position, 0, particle_group, 0.3);
    SpawnSparkRing(position, HalfAlpha(colour), 1.4f * s, 24, 1.0f, 1.2, 0.0);
    motes(position, colour, s, 0);
    new CKnifeSkill(position, ThreeFifthsAlpha(colour), angle, 1.0f, length);
}

void SpawnKnifeStrike(const math::vec3_t& position, std::uint32_t colour, float size, float angle) {
    rings(u"circle_11", 3, 0.05, 2.2f * size, 0x50644BC8, position);
    rings(u"circle_04", 2, 0.08, 2.6f * size, 0x50FFFFFF, position);
    play({"ef909", "ef933", "ef044", "ef703"});
    SpawnKnifeBurst(position, colour, size, 7.5f * size, angle);
}

// 0x646464C8 is the half-alpha form of the motes' 0xC86464C8, as in SpawnKnifeBurst; the two
// change together.
void SpawnKnifeBurstDelayed(const math::vec3_t& position, float size, double delay) {
    const float s = size;
    SpawnBallSpray(position, 0xC8C86432, s, delay);
    rings(u"circle_30", 3, 0.05, 1.6f * s, 0x64C86496, position, delay, particle_group, 0.3);
    SpawnSparkRing(position, 0x646464C8, 1.4f * s, 24, 1.0f, 1.2, delay);
    motes(position, 0xC86464C8, s, delay);
}

// For example, -90 becomes 270, and a negative mirror makes that 90, or about 1.571 radians. One
// turn at most is added, so -400 stays negative at -40. A mirror of 0 leaves the angle alone.
float KnifeStrikeAngle(float degrees, float mirror) {
    float g = degrees < 0 ? degrees + 360 : degrees;
    if (mirror < 0) {
        g = 360 - g;
    }
    return g * 0.017453292f;
}

void SpawnKnifeStrikeAngled(const math::vec3_t& position, float size, float degrees, float mirror) {
    SpawnKnifeStrike(position, 0xC86464C8, size, KnifeStrikeAngle(degrees, mirror));
}

void SpawnKnifeStrikeAngledGold(const math::vec3_t& position, float size, float degrees, float mirror) {
    SpawnKnifeStrike(position, 0xDCC85032, size, KnifeStrikeAngle(degrees, mirror));
}

void SpawnKnifeImpact(const math::vec3_t& position, float size) {
    ring_volley(position, size);
    for (int i = 0; i < 2; ++i) {
        SpawnRingHit(position, 0.6f * size);
    }
    play({"sb005", "sb001", "sb006", "ef933", "ef044", "ef703"});
}

void SpawnKnifeDoubleSlash(const math::vec3_t& position, float size) {
    ring_volley(position, size);
    for (int i = 0; i < 2; ++i) {
        // The angle is a quarter turn plus 0.1 radians, negative. Both bursts get the same
        // arguments, so their cuts share one line.
        SpawnKnifeBurst(position, 0xC8643296, size, 7.5f * size, -1.6707964f);
    }
    play({"sb006", "ef908", "ef909", "ef933", "ef044", "ef703"});
}

} // namespace efEffect
