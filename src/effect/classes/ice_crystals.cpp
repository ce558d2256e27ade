/*
 * Makes ice out of short-lived models and particles that run by themselves once spawned. CIce is
 * spread over time: its Update lays rows of crystals and then ends with the shatter sounds. The
 * cluster, the pillars and the lump are spawned whole in one call, so their timing rests on
 * lifetimes and on delays, which are stored as negative ages. Line, cluster and pillars share the
 * helpers for the swirls at the foot and the glows above it.
 */
#include "effect/classes/ice_crystals.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/puffs.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t ice_group = 5;

float u() {
    return velmora::random_range(0, 1);
}

// The upper bound stays just under 1, so an angle of 2 pi times this draw falls short of a full
// turn.
float u_prime() {
    return velmora::random_range(0, 0.9999999f);
}

// Returns null when the billboard could not be registered, so a caller that changes the result
// must check it first. The depth test is off here; SpawnIceLump turns it back on for its own
// glows.
CBillboard* glow(const math::vec3_t& at, float size, std::uint32_t colour, double lifetime, double delay) {
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_02", new CBillboard(ParticleParam::Init(at, {size, size}, colour), ice_group, lifetime));
    if (made != nullptr) {
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        made->depthTest = false;
        made->age = -delay;
    }
    return made;
}

// The wind swirls at a crystal's foot.
void swirls(const math::vec3_t& at, std::uint32_t colour, float width_base, double delay) {
    const double lifetime = 0.7 + 0.2 * RandomUnit();
    const float width = width_base * (0.8f + 0.4f * u());
    // Both winds share one lifetime and one drawn width. For a width of 10 the outer one opens
    // from 4 to 10 and the inner one from 2 to 7.
    for (const auto& [from, to] : {std::pair{0.4f, 1.0f}, std::pair{0.2f, 0.7f}}) {
        if (CPrimitive* swirl = SpawnWind(at, colour, lifetime, from * width, to * width, 2)) {
            swirl->age = -delay;
        }
    }
}

// A soft glow at the foot, two up the crystal and a star flash.
void glows(const math::vec3_t& at, float footprint, float height, double lifetime, float size_factor, double delay) {
    glow(at, 1.2f * footprint, 0x406464C8, lifetime, delay);
    for (int j = 0; j < 2; ++j) {
        // The rise is straight up from the foot, even where the crystal itself leans.
        const float rise = u_prime() * height;
        glow(at + math::vec3_t{0, rise, 0}, 0.8f * footprint, j == 0 ? 0xA0643296 : 0xA03232C8, lifetime, delay);
    }
    // The flash draws a lifetime of its own, so it does not end together with the crystal.
    const double flash_life = 1.5 + 0.7 * RandomUnit();
    const float rise = u_prime() * height;
    SpawnCrossFlash(at + math::vec3_t{0, rise, 0}, 0xFF6464C8, flash_life, (4 + 4 * u()) * size_factor, pi / 4, delay);
}

// A place in units of the cluster: x and z are multiples of the spread, height a multiple of the
// crystal height.
struct cluster_place_t {
    float x;
    float z;
    float height;
};

// The order matters, because SpawnIceCluster takes places from the front: a count of 5 gives the
// centre and the four diagonals. The length of the table is also the upper limit of the count.
constexpr std::array<cluster_place_t, 9> cluster_places{{
    {0, 0, 1.3f},
    {0.5f, -0.5f, 1},
    {-0.5f, 0.5f, 1},
    {-0.5f, -0.5f, 1},
    {0.5f, 0.5f, 1},
    {0, 0.8f, 0.8f},
    {0, -0.8f, 0.8f},
    {0.8f, 0, 0.8f},
    {-0.8f, 0, 0.8f},
}};

// Unit directions in the ground plane, which CIce::step uses in turn to lean its crystals.
constexpr std::array<math::vec3_t, 4> tilts{{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}}};

} // namespace

float EaseSquareHalf(double t) {
    // At t = 0.25 this gives 0.25, and at 0.5 the square reaches exactly 1, so the hold begins
    // without a jump. SpawnIcePillars counts on that half when it delays what appears on landing.
    return t < 0.5 ? static_cast<float>(4 * t * t) : 1.0f;
}

// The side vector is the heading turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
// The two are perpendicular only while the heading has no vertical part. The opening sounds play
// here, before the first row exists.
CIce::CIce(const math::vec3_t& position, const math::vec3_t& heading, float spacing, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position),
      dir_(heading), side_{heading.z, heading.y, -heading.x}, scale_(scale), spacing_(spacing) {
    for (const char16_t* name : {u"ice_00", u"cross_00", u"wind_00"}) {
        textures_.PreloadTexture(name);
    }
    PlaySoundEffect("ef376", 100, 0);
    PlaySoundEffect("ef051", 100, 0);
}

void CIce::step() {
    // Counting first puts row 1 one spacing ahead of the start point, so no crystal stands on the
    // point itself.
    ++step_;
    const auto n = static_cast<float>(step_);
    for (const float lane : {0.0f, 1.0f, -1.0f}) {
        // Everything made now shatters at the same moment.
        const double lifetime = shatter_time - elapsed;
        // The lifetime above shrinks as the line runs on: a row made at 0.03 s gets 0.77 s. The
        // footprint varies by a tenth either way so that neighbours differ.
        const float footprint = 4 * scale_ * (0.9f + 0.2f * u());
        const float height = 24 * scale_;
        const math::vec3_t at = pos_ + dir_ * (n * spacing_) + side_ * (lane * spacing_);
        for (int j = 0; j < 4; ++j) {
            math::vec3_t foot = at;
            math::vec3_t axis{0, 1, 0};
            // The first crystal of a cluster stands upright. The other three lean 2 in 5, about 22
            // degrees, with the foot moved 0.7 the same way; that offset does not grow with the
            // scale.
            if (j > 0) {
                // The index runs on from cluster to cluster. With three leaning crystals and four
                // directions, the first cluster takes 0, 1, 2 and the next 3, 0, 1, so the
                // direction left out keeps changing.
                const math::vec3_t& d = tilts[static_cast<std::size_t>(dirIndex_ % 4)];
                ++dirIndex_;
                foot = at + d * 0.7f;
                axis = normalize(d * 2 + math::vec3_t{0, 5, 0});
            }
            (void)MakeIceCrystal(foot, axis, footprint, height, lifetime, math::to_int(17 * scale_));
            swirls(foot, 0xA0FFFFFF, 7 * scale_, 0);
        }
        glows(at, footprint, height, lifetime, scale_, 0);
    }
}

bool CIce::Update(double seconds) {
    // A long frame can owe several rows, which are then made at once; the step limit stops the
    // line at its sixth row.
    for (std::int32_t k = emission_count(elapsed, seconds, step_period); k > 0 && step_ < steps; --k) {
        step();
    }
    // Checked after the loop, so the effect cannot end before its last row is made.
    if (step_ == steps && elapsed >= shatter_time) {
        PlaySoundEffect("ef095", 100, 0);
        PlaySoundEffect("ef376", 100, 0);
        // Larger ice adds sounds: a scale of 0.6 adds one, 0.7 or more adds both.
        if (scale_ >= 0.5f) {
            PlaySoundEffect("ef806", 100, 0);
        }
        if (scale_ >= 0.7f) {
            PlaySoundEffect("ef803", 100, 0);
        }
        return false;
    }
    return true;
}

CIce* SpawnIce(const math::vec3_t& position, float angle, float scale, float spacing) {
    // Sine and cosine give a heading of unit length with no vertical part, as the constructor
    // needs; an angle of pi / 2 points along +x.
    return new CIce(position, {std::sin(angle), 0, std::cos(angle)}, spacing, scale);
}

void SpawnIceCluster(const math::vec3_t& centre, std::int32_t count, float size, float sound) {
    // A size of 6 gives c = 1 and so the same footprint and base height as a CIce of scale 1.
    const float c = size / 6;
    const float d = 1.3f * size;
    // A count of 12 becomes 9; zero or less makes no crystal, though the sounds below still play.
    const std::int32_t n = std::clamp(count, 0, static_cast<std::int32_t>(cluster_places.size()));
    for (std::int32_t i = 0; i < n; ++i) {
        const cluster_place_t& place = cluster_places[static_cast<std::size_t>(i)];
        // The offset also tilts the crystal outward. At size 6 the first diagonal is (3.9, 0,
        // -3.9), which against the fixed 14 upward leans about 21 degrees; larger clusters lean
        // more. The centre has no offset and stands straight.
        const math::vec3_t offset{place.x * d, 0, place.z * d};
        // The centre lasts longest, 0.8 s, and the ninth crystal 0.72 s, so the shatter sounds at
        // 0.8 s fall on the last break.
        const double lifetime = 0.8 - 0.01 * i;
        const float footprint = 4 * c * (0.9f + 0.2f * u());
        const float height = 24 * c * place.height;
        (void)MakeIceCrystal(centre + offset, normalize(offset + math::vec3_t{0, 14, 0}), footprint, height, lifetime,
                             math::to_int(17 * c));
        swirls(centre + offset, 0xC8FFFFFF, 9 * c, 0);
        glows(centre + offset, footprint, height, lifetime, c, 0);
    }
    PlaySoundEffect("ef376", 100, 0);
    PlaySoundEffect("ef051", 100, 0);
    PlaySoundEffect("ef095", 100, 0.8);
    PlaySoundEffect("ef376", 100, 0.8);
    if (sound >= 1) {
        PlaySoundEffect("ef806", 100, 0.8);
    }
}

void SpawnIcePillars(const math::vec3_t& centre, float size, float sound) {
    const float c = size / 6;
    for (int k = 0; k < 5; ++k) {
        const double lifetime = 1.6 - 0.1 * k;
        math::vec3_t offset{};
        if (k > 0) {
            offset.z = (2 * u() - 1) * size;
            // Odd pillars go to -x and even ones to +x, at least 0.7 of the size away, which keeps
            // them clear of the middle one's position.
            offset.x = (0.7f + 0.5f * u()) * size * (k % 2 == 1 ? -1.0f : 1.0f);
        }
        const math::vec3_t ground = centre + offset;
        const float m = k == 0 ? 1.4f : 0.8f;
        const float footprint = 4 * c * (0.9f + 0.2f * u()) * m;
        const float height = 12 * c * m;
        const float drop = k == 0 ? 20.0f : 14 + 4 * u();
        ModelParam param;
        param.pos = ground + math::vec3_t{0, drop, 0};
        param.scale = {0, 2 * pi * u(), 0};
        param.colorA = 0x006464C8;
        param.colorB = 0x006464C8;
        param.uv = {0, 0, 2, 3};
        auto* pillar = new CEffectModel(param, ice_group, lifetime);
        // If the mesh cannot be built the model is deleted here, but the swirls and glows of that
        // pillar still appear.
        if (pillar->model.BuildSphereBand(5, 2, 0, pi)) {
            (void)LoadEffectTexture(pillar->texture, u"ice_00");
            pillar->endFunction = ShatterIceShard;
            pillar->endArgument = math::to_int(17 * c);
            pillar->model.SetAlphaRamp(255, 255, EaseLinear);
            pillar->animAlpha.set(TrackLerp<float>, EaseOne, 1.0f);
            const float slide_u = 0.1f * u();
            const float slide_v = 0.1f + 0.2f * u();
            pillar->animUV.set(TrackLerp<math::vec4_t>, EaseLinear, {slide_u, slide_v, 2, 3});
            pillar->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt15, {footprint, height, footprint});
            // The pillar reaches the ground at half its life: 0.8 s for the first, 0.6 s for the
            // fifth.
            pillar->animPos.set(TrackLerp<math::vec3_t>, EaseSquareHalf, ground);
        } else {
            delete pillar;
        }
        // They appear when the pillar lands.
        swirls(ground, 0xC8FFFFFF, 9 * c, lifetime / 2);
        glows(ground, footprint, height, lifetime, c, lifetime / 2);
    }
    // These times are fixed, not taken from the lifetimes: 0.55 s comes just before the first
    // landing at 0.6 s, and 1.1 s just before the first pillar ends at 1.2 s. A change to the
    // lifetimes needs a change here.
    PlaySoundEffect("ef376", 100, 0.55);
    PlaySoundEffect("ef051", 100, 0.55);
    PlaySoundEffect("ef095", 100, 1.1);
    PlaySoundEffect("ef376", 100, 1.1);
    if (sound >= 1) {
        PlaySoundEffect("ef806", 100, 1.1);
    }
}

void SpawnIceLump(const math::vec3_t& position, float size) {
    // Both rounds use the same centre, so the two lumps overlap; their separate draws of angle and
    // size keep them from coinciding.
    for (int round = 0; round < 2; ++round) {
        ModelParam param;
        param.pos = position;
        param.scale = {0, 0, 0};
        param.angle = 2 * pi * u();
        param.colorA = 0x006464C8;
        param.colorB = 0x006464C8;
        param.uv = {0, 0, 3, 3};
        auto* lump = new CEffectModel(param, ice_group, 1.0);
        if (lump->model.BuildSphereBand(5, 5, 0, pi)) {
            (void)LoadEffectTexture(lump->texture, u"ice_00");
            lump->endFunction = ShatterIceShard;
            lump->endArgument = math::to_int(2 * size);
            lump->model.SetAlphaRamp(255, 255, EaseLinear);
            lump->animAlpha.set(TrackLerp<float>, EaseOne, 1.0f);
            const float v = (0.9f + 0.2f * u()) * size;
            const float h = (0.9f + 0.2f * u()) * size;
            lump->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt15, {v, h, v});
        } else {
            delete lump;
        }
        for (int j = 0; j < 2; ++j) {
            // The square root pushes the draws outward: 0.25 gives half the size, not a quarter.
            const float reach = std::sqrt(u()) * size;
            const float a = 2 * pi * u_prime();
            const float b = 2 * pi * u_prime();
            const math::vec3_t at = position + DirectionFromAngles(a, b) * reach;
            if (CBillboard* made = glow(at, size / 2, j == 0 ? 0xA0643296 : 0xA03232C8, 1.3, 0.1)) {
                // With the depth test on again, nearer surfaces can hide the glow.
                made->depthTest = true;
            }
        }
        for (int j = 0; j < 2; ++j) {
            const float reach = 1.5f * std::sqrt(u()) * size;
            const float a = 2 * pi * u_prime();
            const float b = 2 * pi * u_prime();
            const math::vec3_t at = position + DirectionFromAngles(a, b) * reach;
            SpawnCrossFlash(at, 0xFF6464C8, 1.3, (0.5f + 0.5f * u()) * size, pi / 4, 0.1);
        }
    }
    PlaySoundEffect("ef051", 100, 0.1);
    // Timed to the lumps' lifetime of 1 s; the glows and flashes are given 1.3 s.
    PlaySoundEffect("ef095", 100, 1.0);
}

} // namespace efEffect
