/*
 * Spawns knife hits as bundles of flashes, sparks, slashes and sounds. The functions that take a
 * count make all their hits in one call and spread them in time by handing each piece its delay,
 * as a negative age or elapsed time or as an argument, so no effect has to stay alive to schedule
 * them. The flurries differ only in the count and interval they pass to SpawnKnifeSkill. The
 * single heavy cut instead leaves a delayed CKnifeSkill04 behind, which throws its whole burst in
 * one update.
 */
#include "effect/classes/knife_slashes.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/knife_streaks.h"
#include "effect/classes/particles.h"
#include "effect/engine/recipe_kit.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>
#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

constexpr std::uint32_t flurry_colour = 0xA06464C8;

// Two flashes on the same spot, the second 0.05 s after the first: with a delay of 0.2 their ages
// start at -0.2 and -0.25. One that cannot be made is skipped.
void hit_flashes(const math::vec3_t& at, std::uint32_t colour, float scale, double delay) {
    for (int j = 0; j < 2; ++j) {
        CBillboard* flash = quad(u"hit1", 0.2, at, {0, 0}, colour);
        if (flash == nullptr) {
            continue;
        }
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {2 * scale, 2 * scale});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        flash->depthTest = false;
        flash->age = -0.05 * j - delay;
    }
}

void slash(const math::vec3_t& at, std::uint32_t colour, float angle, float length, double delay) {
    auto* made = new CKnifeSkill(at, colour, angle, 0.7f, length);
    // Starts the slash's clock below zero by the delay, in step with the flashes of the same hit.
    made->elapsed = -delay;
}

// Limits only from above; a count of 0 or less passes through, and a loop over it does nothing.
std::int32_t bounded(std::int32_t count) {
    return std::min(count, recipes::max_repeats);
}

} // namespace

// Here initial holds the start and end angle, not a pivot, and the x of a and b the start and end
// radius; their y is not used. With angles pi/2 to 5 * pi/2 and a radius of 0.5, the pivot goes
// from (0.5, 0) through (0, 0.5) at a quarter and (-0.5, 0) at half, back to (0.5, 0).
bool TrackPivotOrbit(math::vec2_t& out, const math::vec2_t& initial, double age, double lifetime, ease_fn ease,
                     const math::vec2_t& a, const math::vec2_t& b) {
    const float p = Ease(ease, track_detail::ratio(age, lifetime));
    const float angle = initial.x + (initial.y - initial.x) * p;
    const float radius = a.x + (b.x - a.x) * p;
    out = {radius * std::sin(angle), -radius * std::cos(angle)};
    return true;
}

CKnifeSkill04::CKnifeSkill04(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale) {}

// Ignores the time passed and returns false, so the burst happens once and the effect is over. The
// pieces are staggered by their own negative ages.
bool CKnifeSkill04::Update(double) {
    const float s = scale_;
    for (int i = 0; i < 3; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, pos_, 2.2f * s, 0x50644BC8, particle_group)) {
            ring->age = -0.05 * i;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_04", 0.4, pos_, 2.6f * s, 0x50FFFFFF, particle_group)) {
            ring->age = -0.08 * i;
        }
    }
    for (const char* sound : {"ef909", "ef933", "ef044", "ef703"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    SpawnBallSpray(pos_, 0xC8C86432, s, 0);
    for (int i = 0; i < 3; ++i) {
        if (CBillboard* flash = SpawnBillboard(u"circle_30", 0.3, pos_, 1.6f * s, 0x64C86496, particle_group)) {
            flash->age = -0.05 * i;
        }
    }
    SpawnSparkRing(pos_, 0x646464C8, 1.4f * s, 24, 1.0f, 1.2, 0);
    for (int i = 0; i < 32; ++i) {
        const float az = two_pi * unit();
        const float el = two_pi * unit();
        // A vector of length 1 whatever the two angles are, so r alone sets how far the mote
        // flies: from 0.5 * r to 0.9 * r.
        const math::vec3_t d{std::cos(az) * std::cos(el), std::sin(el), std::sin(az) * std::cos(el)};
        const float r = std::sqrt(unit()) * 0.8f * s;
        const float w = 0.15f + 1.05f * unit();
        CBillboard* mote = quad(u"ball_02", 0.4, pos_ + d * (0.5f * r), {w / 2, w / 2}, 0xC86464C8);
        if (mote == nullptr) {
            continue;
        }
        mote->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, pos_ + d * (0.9f * r));
        mote->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {w, w});
        mote->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        // Spreads the motes' starts over 0.2 s, so they do not all appear in the same frame.
        mote->age = UniformReal(-0.2, 0);
        mote->depthTest = false;
    }
    return false;
}

// An angle of 0 puts the burst 0.8 * scale away along z, and pi/2 puts it along x. The burst is
// made even when the cut's quad cannot be.
void SpawnKnifeSkill04(const math::vec3_t& position, float scale, float angle) {
    const float s = scale;
    if (CPrimitive* cut = world_quad(u"wind_00", 0.3, position, {0.3f * s, 0.3f * s}, 0xC86464C8, particle_group,
                                     {0, 0, 1, 1}, angle + pi / 2)) {
        // The pivot circles once round the quad's centre at half its size.
        set_pivot(*cut, {pi / 2, 5 * pi / 2});
        cut->depthTest = false;
        cut->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {s, s});
        cut->animPivot.set(TrackPivotOrbit, EaseLinear, {0.5f, 0.5f}, {0.5f, 0.5f});
        // One full turn backwards, while the angle of the pivot runs one full turn forwards over
        // the same life.
        cut->animRotation.set(TrackLerp<float>, EaseLinear, angle + pi / 2 - two_pi);
        cut->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    auto* burst = new CKnifeSkill04(position + math::vec3_t{std::sin(angle), 0, std::cos(angle)} * (0.8f * s), s);
    burst->elapsed = -CKnifeSkill04::delay;
    PlaySoundEffect("ef907", 100, 0);
}

// A count of 0 or less means 2 hits, and an interval of 0 or less means 0.2 s.
void SpawnKnifeSkillCross(const math::vec3_t& position, std::int32_t count, float scale, double interval) {
    const std::int32_t n = count <= 0 ? 2 : bounded(count);
    const double t = interval > 0 ? interval : 0.2;
    for (std::int32_t i = 0; i < n; ++i) {
        const double d = i * t;
        hit_flashes(position, flurry_colour, scale, d);
        SpawnHitSparks(position, 0xC8C86432, 0.1f, scale, 1.0, d);
        // Each slash is a quarter turn on from the last, at 45, 135 and 225 degrees, so neighbours
        // cross at right angles.
        slash(position, 0x786464C8, static_cast<float>(i) * pi / 2 + pi / 4, 7.5f * scale, d);
        PlaySoundEffect("ef908", 100, d);
    }
}

// Each hit lands at a random point of a circle of radius 1.4 * scale, raised by 0.7 * scale, and
// its slash has a random angle of its own. The interval is used as given, so 0 makes all hits
// start together.
void SpawnKnifeSkill(const math::vec3_t& position, std::int32_t count, float scale, bool rings, std::uint32_t colour,
                     double interval) {
    const std::int32_t n = bounded(count);
    // Three quarters of the alpha, multiplied before dividing so that the integer division loses
    // less: 160 becomes 120.
    const std::uint32_t slash_colour = gfx::with_alpha(colour, 3 * alpha_of(colour) / 4);
    for (std::int32_t i = 0; i < n; ++i) {
        const double d = i * interval;
        const float th = two_pi * unit();
        const math::vec3_t at =
            position + math::vec3_t{1.4f * scale * std::cos(th), 0.7f * scale, 1.4f * scale * std::sin(th)};
        hit_flashes(at, colour, scale, d);
        SpawnHitSparks(at, 0xC8C86432, 0.1f, scale, 1.0, d);
        if (rings) {
            SpawnSparkRing(at, slash_colour, 0.8f * scale, 16, 0.7f, 0.8, d);
        }
        slash(at, slash_colour, two_pi * unit(), 7.5f * scale, d);
        PlaySoundEffect("ef908", 100, d);
    }
}

// The last of the 16 hits starts at 15 * 0.03 = 0.45 s.
void SpawnKnifeFlurry(const math::vec3_t& position, float scale) {
    SpawnKnifeSkill(position, 16, scale, false, flurry_colour, 0.03);
}

// With its defaults the sixth and last hit starts at 0.3 s. The count has to be replaced here,
// since SpawnKnifeSkill makes nothing for 0 or less.
void SpawnKnifeFlurrySlow(const math::vec3_t& position, std::int32_t count, float scale, double interval) {
    SpawnKnifeSkill(position, count <= 0 ? 6 : count, scale, false, flurry_colour, interval > 0 ? interval : 0.06);
}

// With both defaults this makes the same flurry as SpawnKnifeFlurry.
void SpawnKnifeFlurryFast(const math::vec3_t& position, std::int32_t count, float scale, double interval) {
    SpawnKnifeSkill(position, count <= 0 ? 16 : count, scale, false, flurry_colour, interval > 0 ? interval : 0.03);
}

} // namespace efEffect
