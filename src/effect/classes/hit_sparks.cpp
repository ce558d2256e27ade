/*
 * Makes the sparks, balls, glows and rings of ordinary hits, from small helpers up to complete
 * hits. No object here lives on to emit more: each function registers its particles at once, sets
 * their tracks and returns, and a negative starting age holds back those that should appear later.
 * hit_billboard makes most of the flat sprites, streaks serves four public functions, and
 * SpawnGlow and SpawnHitRings are shared by the larger recipes. A particle that cannot be
 * registered is skipped and the rest go on.
 */
#include "effect/classes/hit_sparks.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/particles.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/engine/recipe_kit.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t hit_group = 5;
constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

math::vec4_t floats_of(std::uint32_t colour) {
    const color4_t c = FloatsFromColor(colour);
    return {c.r, c.g, c.b, c.a};
}

// The result has length 1, as cos²a (cos²b + sin²b) + sin²a = 1. Even draws of the two angles
// crowd the directions towards straight up and straight down.
math::vec3_t random_direction() {
    const float a = two_pi * unit_draw();
    const float b = two_pi * unit_draw();
    return {std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)};
}

// The fourth root of t / 0.3 until 0.3, then 1.
float EaseRoot4Early(double t) {
    // Most of the change comes at the very start: at t = 0.01875 the quotient is 0.0625 and its
    // fourth root is already 0.5.
    return t < 0.3 ? static_cast<float>(std::pow(t / 0.3, 0.25)) : 1.0f;
}

// Hits are drawn without the depth test, so nearby geometry does not cut into them. Null is passed
// on, and callers must test it.
CBillboard* hit_billboard(std::u16string_view texture, const math::vec3_t& position, float size, std::uint32_t colour,
                          float rotation, double lifetime) {
    CBillboard* made = CVertexMgr::RegisterTextured(
        texture, new CBillboard(ParticleParam::Init(position, {size, size}, colour, {0, 0, 1, 1}, rotation), hit_group,
                                lifetime));
    if (made != nullptr) {
        made->depthTest = false;
    }
    return made;
}

// scale affects only how fast the balls fly; their sizes come from base_size and size_spread
// alone.
void throw_balls(const math::vec3_t& position, std::uint32_t colour, float scale, double delay, float base_size,
                 float size_spread) {
    for (int i = 0; i < 16; ++i) {
        const double lifetime = 0.35 + 0.15 * RandomUnit();
        const float size = base_size + size_spread * unit_draw();
        CBillboard* ball = hit_billboard(u"ball_03", position, size, colour, 0, lifetime);
        if (ball == nullptr) {
            continue;
        }
        const float k = (0.6f + 0.6f * unit_draw()) * scale * 2.5f;
        const math::vec3_t d = random_direction();
        // The upward 1.8 * scale is added after the random part, so the whole spray leans upwards,
        // while the second vector pulls it down again.
        ball->animPos.set(TrackBallistic, EaseSqrt, {k * d.x, k * d.y + 1.8f * scale, k * d.z}, {0, -20, 0});
        ball->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        // Age starts below zero, so the ball has to live through the delay before its tracks
        // begin.
        ball->age = -delay;
    }
}

// ground spreads streaks in the horizontal xz plane and upright in the xy plane; sparks and balls
// fly in every direction and differ in texture, width and length.
enum class streak_kind_t { ground, upright, sparks, balls };

// The one recipe of the four streak functions.
void streaks(streak_kind_t kind, const math::vec3_t& position, std::uint32_t colour, float width, float scale,
             std::int32_t count, double time_scale, double delay) {
    const bool in_a_plane = kind == streak_kind_t::ground || kind == streak_kind_t::upright;
    const float fade_from = in_a_plane ? 0.7f : 0.8f;
    const std::u16string_view texture = kind == streak_kind_t::balls ? u"ball_03" : u"hit2";
    // A zero or negative count makes nothing, and the upper limit bounds how many particles one
    // call can register.
    const std::int32_t n = std::clamp(count, 0, recipes::max_repeats);
    for (std::int32_t i = 0; i < n; ++i) {
        const float rotation = two_pi * unit_draw();
        float w = 0;
        float length = 0;
        math::vec3_t direction;
        if (in_a_plane) {
            length = (0.8f + 0.4f * unit_draw()) * scale;
            // In a plane the width follows the length: scale 2, width 1 and a middle draw give
            // length 2 and width 0.42.
            w = 0.21f * length * width;
            direction = kind == streak_kind_t::ground ? math::vec3_t{std::sin(rotation), 0, std::cos(rotation)}
                                                      : math::vec3_t{std::sin(rotation), std::cos(rotation), 0};
        } else {
            const float factor = kind == streak_kind_t::balls ? 0.5f : 1.0f;
            // Here the width does not depend on the scale: a width of 0.15 gives sparks 0.21 to
            // 0.315 wide, and balls half of that.
            w = (1.4f + 0.7f * unit_draw()) * width * factor;
            length = (0.4f + 0.2f * unit_draw()) * scale * (kind == streak_kind_t::balls ? 1.7f : 1.0f);
            direction = random_direction();
        }
        // The factor is negative, so a streak travels 1.2 to 1.8 scales against its direction
        // vector. As directions go all the way round, the group still spreads outwards, but each
        // normal points back along the path.
        const float k = (-1.2f - 0.6f * unit_draw()) * scale;
        // A small random lag keeps the streaks from starting together. It stretches with
        // time_scale, as the lifetime does, while the caller's delay is used as given.
        const double extra_delay = 0.05 * time_scale * RandomUnit();
        auto* streak = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
            texture, new CPrimitive(ParticleParam::Init(position, {w, 0}, colour, {0, 0, 1, 1}, rotation), hit_group,
                                    0.35 * time_scale)));
        if (streak == nullptr) {
            continue;
        }
        // Each streak starts with no length and grows to its full one while it narrows to a third
        // of its width.
        streak->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {w / 3, length});
        streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, position + direction * k);
        streak->animAlpha.set(TrackFade, EaseLinear, 0.0f, fade_from);
        streak->age = -extra_delay - delay;
        streak->normal = direction;
        streak->useNormal = true;
        streak->faceAxis = true;
        streak->depthTest = false;
    }
}

struct element_colours_t {
    std::uint32_t hit;
    std::uint32_t glow;
    std::uint32_t glow_end;
};

// Entry 0 is the fallback and entries 1 to 6 belong to the kinds, so the kind is the index. The
// hit colours carry alpha; the glow colours have none, because SpawnGlow sets its own.
constexpr std::array<element_colours_t, 7> element_colours{{
    {0xC8C86432, 0xC86432, 0xC85032},
    {0xC8C85032, 0xC85032, 0xC83232},
    {0xC86464C8, 0x6464C8, 0x3232C8},
    {0xC832C832, 0x32C832, 0x145014},
    {0xC8969632, 0x969632, 0x969632},
    {0xC8643296, 0xC86496, 0x28143C},
    {0xC8C86432, 0xC86432, 0xC86432},
}};

const element_colours_t& element(std::int32_t kind, std::int32_t last) {
    // A kind outside 1 to last takes entry 0, so the cast never sees a negative number. last must
    // stay within the table, whose highest index is 6.
    return element_colours[kind >= 1 && kind <= last ? static_cast<std::size_t>(kind) : 0];
}

} // namespace

std::uint32_t ElementHitColor(std::int32_t kind) {
    return element(kind, 6).hit;
}

std::uint32_t ElementGlowColor(std::int32_t kind) {
    return element(kind, 6).glow;
}

std::uint32_t ElementGlowEndColor(std::int32_t kind) {
    return element(kind, 6).glow_end;
}

void SpawnGlow(const math::vec3_t& position, std::uint32_t start_colour, float size, std::uint32_t end_colour,
               double lifetime, double delay) {
    struct layer_t {
        std::u16string_view texture;
        float size;
        float rotation;
        std::uint32_t alpha;
    };
    for (const layer_t& layer : {layer_t{u"shine_00", 0.6f, 0, 0xC8}, layer_t{u"shine_00", 1.4f, 0.1f, 0x64},
                                 layer_t{u"ball_03", 0.4f, 0, 0xF0}}) {
        // The layer's alpha replaces whatever start_colour has in its top byte, so callers may
        // leave that byte at zero.
        CBillboard* glow = hit_billboard(layer.texture, position, layer.size * size,
                                         gfx::with_alpha(start_colour, layer.alpha), layer.rotation, lifetime);
        if (glow == nullptr) {
            continue;
        }
        // The end colour's own alpha counts here: with 0xC83232 it is 0, so the glow fades out as
        // it changes colour.
        glow->animColor.set(TrackLerp<math::vec4_t>, EaseLinear, floats_of(end_colour));
        glow->age = -delay;
    }
}

void SpawnBallSpray(const math::vec3_t& position, std::uint32_t colour, float scale, double delay) {
    throw_balls(position, colour, scale, delay, 0.2f, 0.3f);
    // The glow stays orange to red whatever colour the balls have; SpawnElementBallSpray takes its
    // glow colours from the caller.
    SpawnGlow(position, 0xC86432, scale, 0xC83232, 0.2, delay);
}

void SpawnElementBallSpray(const math::vec3_t& position, std::uint32_t colour, float scale, std::uint32_t glow_start,
                           std::uint32_t glow_end) {
    throw_balls(position, colour, scale, 0, 0.25f, 0.25f);
    SpawnGlow(position, glow_start, scale, glow_end, 0.2, 0);
    PlaySoundEffect(scale <= 3 ? "sb002" : "sb000", 100, 0);
}

void SpawnElementHit(const EffectParam& param) {
    const std::int32_t kind = recipes::repeat_count(param.first(), 1000);
    // The three lookups use the same kind and fall back together, so an unknown kind still gets a
    // matching set.
    SpawnElementBallSpray(param.position, ElementHitColor(kind), param.scale.x, ElementGlowColor(kind),
                          ElementGlowEndColor(kind));
}

void SpawnBallDrift(const math::vec3_t& position, std::uint32_t colour, float scale) {
    // Limits the ball size only; the speed below uses the scale as given.
    const float c = std::clamp(scale, 1.5f, 4.5f);
    // Smaller hits are pulled down more gently, to suit their slower balls: scale 4 and above
    // gives 33, scale 2 gives 33 - 20 = 13.
    const float pull = 33 - std::max(0.0f, 10 * (4 - scale));
    for (int i = 0; i < 16; ++i) {
        const double lifetime = 0.25 + 0.1 * RandomUnit();
        const float size = (0.05f + 0.07f * unit_draw()) * c;
        CBillboard* ball = hit_billboard(u"ball_03", position, size, colour, 0, lifetime);
        if (ball == nullptr) {
            continue;
        }
        const float k = (0.6f + 0.6f * unit_draw()) * scale * 3;
        const math::vec3_t d = random_direction();
        ball->animPos.set(TrackBallistic, EaseSqrt, {k * d.x, k * d.y + 3 * scale, k * d.z}, {0, -pull, 0});
        ball->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    }
}

void SpawnHitStreaks(const math::vec3_t& position, std::uint32_t colour, float scale, std::int32_t count, float width,
                     double time_scale, double delay) {
    streaks(streak_kind_t::ground, position, colour, width, scale, count, time_scale, delay);
}

void SpawnSparkRing(const math::vec3_t& position, std::uint32_t colour, float scale, std::int32_t count, float width,
                    double time_scale, double delay) {
    streaks(streak_kind_t::upright, position, colour, width, scale, count, time_scale, delay);
}

void SpawnHitSparks(const math::vec3_t& position, std::uint32_t colour, float width, float scale, double time_scale,
                    double delay) {
    streaks(streak_kind_t::sparks, position, colour, width, scale, 12, time_scale, delay);
}

void SpawnBallBurst(const math::vec3_t& position, std::uint32_t colour, float width, float scale, std::int32_t count,
                    double time_scale, double delay) {
    streaks(streak_kind_t::balls, position, colour, width, scale, count, time_scale, delay);
}

void SpawnHitRings(const math::vec3_t& position, std::uint32_t colour, float size, std::int32_t count, float glow_scale,
                   double delay) {
    // Both glows keep fixed colours; colour tints only the rings, and glow_scale leaves the ring
    // size alone.
    SpawnGlow(position, 0xC86432, 1.5f * size * glow_scale, 0xC83232, 0.2, delay);
    SpawnGlow(position, 0xC86432, 2 * size * glow_scale, 0xC83232, 0.2, delay);
    // Rings get half the alpha asked for, so 0xF0 becomes 0x78.
    const std::uint32_t ring_colour = gfx::with_alpha(colour, (colour >> 24) / 2);
    const std::int32_t n = std::clamp(count, 0, recipes::max_repeats);
    // Each texture gets its own run of n rings, so the call makes 2n in all.
    for (const auto& [texture, ring_size] : {std::pair{u"circle_11", 1.5f}, std::pair{u"circle_30", 2.8f}}) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (CBillboard* ring = SpawnBillboard(texture, 0.3, position, ring_size * size, ring_colour, hit_group)) {
                // The rings of one texture follow each other 0.05 s apart, after the common delay.
                ring->age = -0.05 * i - delay;
            }
        }
    }
}

void SpawnTripleCrossFlash(const math::vec3_t& position, float size) {
    for (int i = 0; i < 3; ++i) {
        CBillboard* flash = hit_billboard(u"cross_01", position, 6 * size, 0x78C85032, 0, 1.2);
        if (flash == nullptr) {
            continue;
        }
        // The flash starts six times too large and snaps down to size, nearly all of it in the
        // first moments through EaseRoot4Early.
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4Early, {size, size});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.01f, 1.0f);
        flash->age = -0.1 * i;
    }
    PlaySoundEffect("ef014", 90, 0);
    // These delays match the 0.1 s steps between the three flashes, so each flash has its own
    // sound.
    for (const double delay : {0.0, 0.1, 0.2}) {
        PlaySoundEffect("ef044", 100, delay);
    }
    PlaySoundEffect("ef109b", 100, 0);
}

void SpawnRingHit(const math::vec3_t& position, float size) {
    SpawnBallDrift(position, 0xC8C86432, size);
    SpawnHitRings(position, 0xF0C83232, size, 2, 1.4f, 0);
    // The time factor 0.8 gives these twelve streaks a life of 0.28 s.
    SpawnSparkRing(position, 0xF0C83232, 1.2f * size, 12, 1.0f, 0.8, 0);
}

void SpawnRingHitSmall(const math::vec3_t& position, float size) {
    // The balls are thrown as for a hit half as large again: size 2 gives scale 3, and so a pull
    // of 23.
    SpawnBallDrift(position, 0xC8C86432, 1.5f * size);
    SpawnHitRings(position, 0xF0C85032, size, 1, 1.4f, 0);
}

void SpawnSparkGlowHit(const math::vec3_t& position, float size) {
    // The factor 0.6 makes these sparks live 0.21 s, while SpawnSparkGlowRingHit leaves its own
    // the full 0.35 s.
    SpawnHitSparks(position, 0xC8C83232, 0.15f, 1.4f * size, 0.6, 0);
    SpawnGlow(position, 0xC86432, 1.5f * size, 0xC83232, 0.2, 0);
    SpawnGlow(position, 0xC86432, 2 * size, 0xC83232, 0.2, 0);
}

void SpawnSparkGlowRingHit(const math::vec3_t& position, float size) {
    SpawnHitSparks(position, 0xC8C86432, 0.1f, size, 1.0, 0);
    SpawnGlow(position, 0xC86432, 1.5f * size, 0xC83232, 0.2, 0);
    SpawnGlow(position, 0xC86432, 2 * size, 0xC83232, 0.2, 0);
    SpawnSparkRing(position, 0xF0C83232, 1.2f * size, 12, 1.0f, 0.8, 0);
}

} // namespace efEffect
