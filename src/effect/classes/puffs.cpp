/*
 * Builds short-lived textured particles, registers them with CVertexMgr and then attaches the
 * tracks that move, resize and fade them. The ball, breath and flame spawners are thin wrappers
 * round one shared builder, which picks texture, size and drift by kind. The ring spawners only
 * choose colours and draw groups and leave the scattering of ball puffs to one helper. Wind discs
 * take their own path, since they are CPrimitive quads. A failed registration gives null, which
 * the single-particle spawners hand back and the ring helper ignores.
 */
#include "effect/classes/puffs.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t puff_group = 5;
constexpr std::int32_t ground_group = 2;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// Angles come from just below 1, so that a full turn is never drawn.
float angle_draw() {
    return two_pi * velmora::random_range(0, 0.9999999f);
}

enum class puff_kind_t { ball, breath, flame };

// `end_colour` matters only for a ball and `rise` only for a flame, so the wrappers pass 0 where
// they do not apply. A flame goes to puff_group whatever `group` says.
CBillboard* puff(puff_kind_t kind, const math::vec3_t& position, float s, std::uint32_t colour,
                 std::uint32_t end_colour, std::int32_t group, double lifetime, float rise) {
    const bool ball = kind == puff_kind_t::ball;
    // With s = 2 a ball starts between 1.6 and 2.0, the other kinds between 0.8 and 1.2.
    const float b = ((ball ? 0.8f : 0.4f) + 0.2f * unit_draw()) * s;
    const float rotation = ball ? two_pi * unit_draw() : 0;
    const std::u16string_view texture = ball ? u"ball_02" : kind == puff_kind_t::breath ? u"smoke" : u"smoke_00";
    CBillboard* made = CVertexMgr::RegisterTextured(
        texture, new CBillboard(ParticleParam::Init(position, {b, b}, colour, {0, 0, 1, 1}, rotation),
                                kind == puff_kind_t::flame ? puff_group : group, lifetime));
    if (made == nullptr) {
        return nullptr;
    }
    const float a = angle_draw();
    const float v = (kind == puff_kind_t::breath ? 2.0f : 5.0f) * unit_draw();
    const float vx = v * std::cos(a) * s;
    const float vz = v * std::sin(a) * s;
    // Negative, so it works against the horizontal drift. Between -1.3 and -1.6, it takes the
    // drift from vx to -0.3 to -0.6 of vx over a full life: the puff slows, stops and slips back a
    // little.
    const float k = -1.3f - 0.3f * unit_draw();
    const float m = ball                          ? 7.5f + 4.5f * unit_draw()
                    : kind == puff_kind_t::breath ? 1.5f + 0.5f * unit_draw()
                                                  : 2.0f + 0.5f * unit_draw();
    float dx = 0;
    float dz = 0;
    // A flame gets an extra sideways push, the horizontal part of a unit vector at elevation phi,
    // so its length is at most 1. The slowing term below uses vx and vz alone and leaves this push
    // untouched.
    if (kind == puff_kind_t::flame) {
        const float phi = angle_draw();
        const float theta = angle_draw();
        dx = std::cos(theta) * std::cos(phi);
        dz = std::sin(theta) * std::cos(phi);
    }
    const auto life = static_cast<float>(lifetime);
    const float up = ball ? s : kind == puff_kind_t::flame ? 0.8f * rise : 0.0f;
    // The terms above are amounts per lifetime; dividing by life and by its square turns them into
    // a speed and an acceleration per second. A longer life therefore slows the motion instead of
    // lengthening the path. `lifetime` must not be 0.
    const math::vec3_t velocity = math::vec3_t{vx + s * dx, up, vz + s * dz} / life;
    const math::vec3_t acceleration = math::vec3_t{k * vx, m * s, k * vz} / (life * life);
    made->animPos.set(TrackBallistic, EaseLinear, velocity, acceleration);
    const float grown = (ball ? 1.6f : 2.4f) * b;
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {grown, grown});
    if (ball) {
        const color4_t end = FloatsFromColor(end_colour);
        made->animColor.set(TrackLerp<math::vec4_t>, EaseLinear, {end.r, end.g, end.b, end.a});
    }
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    return made;
}

struct ring_puff_t {
    std::uint32_t colour;
    std::uint32_t end_colour;
    std::int32_t group;
};

// Ten points round the circle, each with one puff or two.
void ring(const math::vec3_t& centre, float radius, float scale, float height, const ring_puff_t& first,
          const ring_puff_t* second) {
    // The angles are drawn independently, so the points are not evenly spaced and may bunch up.
    // Two puffs at one point share the position but draw their own size and drift.
    for (int i = 0; i < 10; ++i) {
        const float a = angle_draw();
        const math::vec3_t at = centre + math::vec3_t{radius * std::cos(a), height, radius * std::sin(a)};
        SpawnBallPuff(at, scale, first.colour, first.end_colour, first.group, 1.0);
        if (second != nullptr) {
            SpawnBallPuff(at, scale, second->colour, second->end_colour, second->group, 1.0);
        }
    }
}

constexpr std::array<std::uint32_t, 8> puffs3_colours{0x00000000, 0xB43232C8, 0x64C86432, 0x78643296,
                                                      0x6432C832, 0x64000000, 0x64969632, 0x78C85032};

} // namespace

std::uint32_t BallPuffs3Colour(std::int32_t index) {
    // The index comes from a row's value: out of range it takes entry 0.
    return puffs3_colours[index >= 0 && index < 8 ? static_cast<std::size_t>(index) : 0];
}

std::uint32_t BallPuffs4Colour(std::int32_t index) {
    constexpr std::array<std::uint32_t, 8> colours{0x32FFFFFF, 0x3CC85032, 0x503232C8, 0x3232C832,
                                                   0x32969632, 0x46643296, 0x3CC86432, 0x503232C8};
    // 12 lies past the eight entries, so it has to be caught before the range check. Index 0,
    // negatives, 8 to 11 and anything above 12 take entry 0, which has a top byte of 0x32 and so
    // is not clear like the fallback of BallPuffs3Colour.
    if (index == 12) {
        return 0x3C000000;
    }
    return colours[index >= 1 && index <= 7 ? static_cast<std::size_t>(index) : 0];
}

CBillboard* SpawnBallPuff(const math::vec3_t& position, float scale, std::uint32_t colour, std::uint32_t end_colour,
                          std::int32_t group, double lifetime) {
    return puff(puff_kind_t::ball, position, scale, colour, end_colour, group, lifetime, 0);
}

CBillboard* SpawnBreathPuff(const math::vec3_t& position, std::uint32_t colour, float size, std::int32_t group,
                            double lifetime) {
    return puff(puff_kind_t::breath, position, size, colour, 0, group, lifetime, 0);
}

CBillboard* SpawnFlamePuff(const math::vec3_t& position, std::uint32_t colour, float size, float rise,
                           double lifetime) {
    return puff(puff_kind_t::flame, position, size, colour, 0, puff_group, lifetime, rise);
}

void SpawnBallPuffs(const math::vec3_t& centre, float radius, float scale) {
    // Gives the same colour and group as SpawnBallPuffs4 with index 1.
    ring(centre, radius, scale, 0, {0x3CC85032, 0x00000000, puff_group}, nullptr);
}

void SpawnBallPuffs2(const math::vec3_t& centre, float radius, float scale) {
    ring(centre, radius, scale, 0, {0x506464C8, 0x00000000, puff_group}, nullptr);
}

void SpawnDust(const math::vec3_t& centre, float radius, float scale) {
    // Passed by address, which is enough because the helper reads it only during the call. The 0.6
    // height is a fixed offset that `scale` does not change.
    const ring_puff_t glow{0x1E6464C8, 0x00000000, puff_group};
    ring(centre, radius, scale, 0.6f, {0x646464C8, 0x32000000, ground_group}, &glow);
}

void SpawnDust2(const math::vec3_t& centre, float radius, float scale) {
    const ring_puff_t glow{0x1E3232C8, 0x00000000, puff_group};
    ring(centre, radius, scale, 0.6f, {0x643232C8, 0x32000000, ground_group}, &glow);
}

void SpawnBallPuffs3(const math::vec3_t& centre, std::int32_t colour_index, float radius, float scale) {
    const std::uint32_t colour = BallPuffs3Colour(colour_index);
    // The group follows from the colour value, not the index: only entry 5 is 0x64000000, so index
    // 5 goes to ground_group and the rest to puff_group.
    ring(centre, radius, scale, 0, {colour, 0x00000000, colour == 0x64000000 ? ground_group : puff_group}, nullptr);
}

void SpawnBallPuffs4(const math::vec3_t& centre, std::int32_t colour_index, float radius, float scale) {
    ring(centre, radius, scale, 0,
         {BallPuffs4Colour(colour_index), 0x00000000, colour_index == 12 ? ground_group : puff_group}, nullptr);
}

CPrimitive* SpawnWind(const math::vec3_t& position, std::uint32_t colour, double lifetime, float start_size,
                      float end_size, std::int32_t group) {
    const float rotation = two_pi * unit_draw();
    const math::vec3_t up{0, 1, 0};
    auto* wind = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00",
        new CPrimitive(ParticleParam::Init(position, {start_size, start_size}, colour, {0, 0, 1, 1}, rotation), group,
                       lifetime, true, &up)));
    if (wind == nullptr) {
        return nullptr;
    }
    // The size of the spin lies between 0.5 and 1, so a disc never stands still; the low bit of a
    // separate draw picks the direction.
    const float rate = 0.5f + 0.5f * unit_draw();
    const float spin = (velmora::xorshift128_next() & 1) != 0 ? rate : -rate;
    wind->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {end_size, end_size});
    wind->animRotation.set(TrackSpin, EaseLinear, spin);
    wind->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    wind->depthTest = true;
    return wind;
}

} // namespace efEffect
