/*
 * Builds blasts and hits out of short-lived quads, meshes and lightning bolts, and runs two bombs
 * that go on bursting. A spawn function makes its pieces, gives them their motion and hands them
 * over; no piece is kept here. A delay is written as a negative age or elapsed time, so a piece
 * starts its life later. Factories may return null, so a piece is tested before its fields are
 * touched and the rest of the effect carries on. The bombs are undrawn effects whose Update counts
 * the blasts that have fallen due and ends once the last is made.
 */
#include "effect/classes/bombs.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t smoke_group = 2;
constexpr std::int32_t smoke_puffs = 8;
constexpr std::int32_t sparkles = 12;
// Colours are packed with alpha in the top byte, so this is grey 0x50 at alpha 0x90.
constexpr std::uint32_t smoke_colour = 0x90505050;
constexpr std::uint32_t sparkle_colour = 0xC8FFC864;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

void SpawnBlastSmoke(const math::vec3_t& centre, float size, double delay, double lifetime) {
    // One random turn for the whole ring varies it from blast to blast while the puffs keep their
    // even spacing.
    const float turn = two_pi * unit_draw();
    for (std::int32_t i = 0; i < smoke_puffs; ++i) {
        // Eight puffs stand 45 degrees apart; puff 2 lies a quarter turn past the first. The same
        // angle also turns the quad, so the puffs do not show the texture the same way up.
        const float angle = turn + static_cast<float>(i) * (two_pi / smoke_puffs);
        CBillboard* puff = CVertexMgr::RegisterTextured(
            u"smoke_00", new CBillboard(ParticleParam::Init(centre, {size, size}, smoke_colour, {0, 0, 1, 1}, angle),
                                        smoke_group, lifetime));
        if (puff == nullptr) {
            continue;
        }
        puff->age = -delay;
        // For a size of 0.4 the puff travels 0.8 outward and 0.4 up.
        const math::vec3_t out{2 * size * std::cos(angle), size, 2 * size * std::sin(angle)};
        // The track takes the end position in the world, not an offset, so the centre has to be
        // added.
        puff->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, centre + out);
        puff->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {2 * size, 2 * size});
        puff->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.4f);
    }
}

void SpawnTieredBurst(const math::vec3_t& position, float scale, std::int32_t kind, std::int32_t level) {
    std::uint32_t streaks = 0x8CFFFFC8;
    std::uint32_t rings = 0xC8FFFFC8;
    std::uint32_t stars = 0xDCFFF0A0;
    std::uint32_t spark_ring = 0xF0FFFFFF;
    // Kind 7 keeps the white-gold set above; for other kinds the four colours are passed by
    // address to be replaced.
    if (kind != 7) {
        ElementColorSetC(kind, &streaks, &rings, &stars, &spark_ring);
    }
    // Levels outside the range take the nearest tier, 0 becoming 1 and 9 becoming 3, so the
    // equality test for the top tier below also catches higher levels.
    const std::int32_t tier = std::clamp(level, 1, 3);
    SpawnBallBurst(position, streaks, 0.15f, scale * 1.1f, 8, 0.6, 0);
    SpawnDoubleRing(position, rings, scale * 0.8f, 0);
    PlaySoundEffect("ef933", 100, 0);
    if (tier >= 2) {
        SpawnStarSparks(position, stars, scale, 0);
        PlaySoundEffect("ef060", 100, 0);
    }
    if (tier == 3) {
        SpawnSparkRing(position, spark_ring, scale * 1.2f, 12, 1.0f, 0.8, 0);
        // Half as wide again as the first double ring (1.2 against 0.8) and 0.1 s behind it, so
        // the two read as one wave following another.
        SpawnDoubleRing(position, rings, scale * 1.2f, 0.1);
        PlaySoundEffect("ef806", 100, 0);
        PlaySoundEffect("ef803", 100, 0);
    }
    // The element's sound depends on the kind alone, at every level. Kinds without a sound of
    // their own, 7 and unknown ones included, share "ef061".
    if (kind == 1) {
        PlaySoundEffect("ef704", 100, 0);
        PlaySoundEffect("ef703", 100, 0);
    } else {
        PlaySoundEffect(kind == 4 ? "ef082" : "ef061", 100, 0);
    }
}

// With no bolts, or a negative count, the loop is skipped and the ball and floor ring still
// appear.
void SpawnThunderStrike(const math::vec3_t& position, float size, std::int32_t bolts, bool blue) {
    SpawnThunderBall(position + math::vec3_t{0, 2 * size, 0}, size, 1, blue, 0.5);
    for (std::int32_t i = 0; i < bolts; ++i) {
        const float angle = two_pi * unit_draw();
        // For a size of 2 the bolt starts 30 above the point and 6 to one side, in a random
        // direction.
        const math::vec3_t sky =
            position + math::vec3_t{3 * size * std::cos(angle), 15 * size, 3 * size * std::sin(angle)};
        // The middle point is the midpoint of the bolt moved along x by up to half a size either
        // way, so that bolts do not all run straight.
        const math::vec3_t bend = (sky + position) * 0.5f + math::vec3_t{size * (unit_draw() - 0.5f), 0, 0};
        CLightningVolt* bolt = SpawnLightningVolt(sky, bend, position, 0.3f * size, size, 16, 0.4);
        if (bolt == nullptr) {
            continue;
        }
        (void)LoadEffectTexture(bolt->texture, u"thunder_04");
        // Bolt i waits 0.05 s times i: the first strikes at once and the fifth after 0.2 s.
        bolt->elapsed = -0.05 * i;
        if (blue) {
            bolt->color = 0xffa0c8ff;
        }
    }
    // Raised by 0.05 so that the flat ring does not lie in the same plane as the floor and flicker
    // against it.
    SpawnPrimitive(u"circle_11", 0.5, position + math::vec3_t{0, 0.05f, 0}, 3 * size, blue ? 0xC8A0C8FF : 0xC8FFF0A0,
                   nullptr);
}

void SpawnIceBlast(const math::vec3_t& position, float size, double delay) {
    constexpr std::uint32_t ice = 0xC8A0DCFF;
    if (CEffectModel* mesh = SpawnMeshRing2(position, ice, 2 * size, 0x00A0DCFF, 1, 0.6)) {
        // Meshes and lightning keep their time in elapsed, quads in age; the delay must go into
        // the field that belongs to the piece.
        mesh->elapsed = -delay;
    }
    if (CPrimitive* ring = SpawnPrimitiveFlat(u"circle_01", 0.6, position, 2.5f * size, 0x96A0DCFF, 5)) {
        ring->age = -delay;
    }
    if (CPrimitive* swirl = SpawnWind(position, 0x78C8F0FF, 0.8, size, 3 * size, 5)) {
        swirl->age = -delay;
    }
    if (CBillboard* glow =
            SpawnBillboardGrow(u"ball_02", 0.4, position + math::vec3_t{0, size, 0}, 2 * size, 0xC8FFFFFF, 5)) {
        glow->age = -delay;
    }
    for (std::int32_t i = 0; i < 8; ++i) {
        // The jitter of up to 0.3 radians is less than the step of about 0.785, so shards look
        // uneven but never change places or bunch up on one side.
        const float angle = static_cast<float>(i) * (two_pi / 8) + 0.3f * unit_draw();
        const math::vec3_t at = position + math::vec3_t{0, 0.5f * size, 0};
        // Between 0.2 and 0.4 of the blast size.
        const float shard_size = (0.2f + 0.2f * unit_draw()) * size;
        CBillboard* shard = CVertexMgr::RegisterTextured(
            u"ice_00",
            new CBillboard(ParticleParam::Init(at, {shard_size, shard_size}, ice, {0, 0, 1, 1}, angle), 5, 0.6));
        if (shard == nullptr) {
            continue;
        }
        shard->age = -delay;
        // The speed and the downward pull below both grow with the size, so the arc keeps its
        // shape at any scale. Scaling only one of them would make large blasts fly too flat or too
        // high.
        const math::vec3_t velocity{3 * size * std::cos(angle), 4 * size, 3 * size * std::sin(angle)};
        shard->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -12 * size, 0});
        shard->animRotation.set(TrackSpin, EaseLinear, 6.0f);
        shard->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        // The glints lie within one size of the point along x and z, and between half a size and
        // one and a half sizes above it.
        const math::vec3_t at = position + math::vec3_t{size * (unit_draw() - 0.5f) * 2, size * (0.5f + unit_draw()),
                                                        size * (unit_draw() - 0.5f) * 2};
        if (CBillboard* glint = SpawnBillboardGrow(u"cross_01", 0.3, at, 0.8f * size, 0xDCFFFFFF, 5)) {
            // The glints follow one another: with a delay of 0.5 s they start at 0.5, 0.6 and 0.7
            // s.
            glint->age = -delay - 0.1 * i;
        }
    }
}

void SpawnGust(const math::vec3_t& position, float size, float reach, std::uint32_t colour, std::int32_t swirls,
               double delay) {
    if (CPrimitive* disc = SpawnWind(position + math::vec3_t{0, 0.05f, 0}, colour, 0.6, size, reach, 5)) {
        disc->age = -delay;
    }
    for (std::int32_t i = 0; i < swirls; ++i) {
        // The division is reached only with at least one swirl; a count of zero or less leaves
        // just the disc.
        const float angle = static_cast<float>(i) * (two_pi / static_cast<float>(swirls));
        const math::vec3_t at = position + math::vec3_t{size * std::cos(angle), 0.5f * size, size * std::sin(angle)};
        CBillboard* swirl = CVertexMgr::RegisterTextured(
            u"wind_00", new CBillboard(ParticleParam::Init(at, {size, size}, colour, {0, 0, 1, 1}, angle), 5, 0.6));
        if (swirl == nullptr) {
            continue;
        }
        // Each swirl starts 0.05 s after its neighbour, so the gust appears to wind round the
        // point instead of rising all at once.
        swirl->age = -delay - 0.05 * i;
        // The end point is taken from the swirl's own place on the ring, so it rises straight up
        // by three sizes.
        swirl->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, at + math::vec3_t{0, 3 * size, 0});
        swirl->animRotation.set(TrackSpin, EaseLinear, 8.0f);
        swirl->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {2 * size, 2 * size});
        swirl->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
    }
}

void SpawnElectricHit(const math::vec3_t& position, float scale, double delay) {
    PlaySoundEffect("ef044", 100, delay);
    PlaySoundEffect("ef048", 100, delay);
    const math::vec3_t at = position + math::vec3_t{0, scale, 0};
    if (CBillboard* flash = SpawnBillboardGrow(u"hit1", 0.25, at, 2 * scale, 0xDCC8E6FF, 5)) {
        flash->age = -delay;
    }
    if (CBillboard* flash = SpawnBillboardGrow(u"hit2", 0.3, at, 3 * scale, 0xC8FFFFFF, 5)) {
        flash->age = -delay;
    }
    if (CEffectModel* ring = SpawnMeshRing(at, 0xC8A0C8FF, 3 * scale, 0x006496FF, 1, 0.4)) {
        ring->elapsed = -delay;
    }
    for (int i = 0; i < 4; ++i) {
        // Four arms a quarter turn apart, each moved on by up to 0.4 radians (about 23 degrees).
        const float angle = static_cast<float>(i) * (two_pi / 4) + 0.4f * unit_draw();
        // The arms spread in the upright x-y plane of the world and are not turned towards the
        // viewer.
        const math::vec3_t end = at + math::vec3_t{3 * scale * std::cos(angle), 3 * scale * std::sin(angle), 0};
        CLightningRun* run =
            SpawnLightningRun("thunder_04", at, (at + end) * 0.5f, end, 0.2f * scale, 0.5f * scale, 8, 0.3, 0.5f);
        if (run != nullptr) {
            run->elapsed = -delay;
        }
    }
}

void SpawnStarHit(const math::vec3_t& position, float scale, std::uint32_t colour) {
    // Keeps the caller's red, green and blue but fixes the alpha at 0x8C: 0xFF112233 becomes
    // 0x8C112233. The rings and the glow use the colour with its own alpha.
    SpawnBallBurst(position, (0x8Cu << 24) | (colour & 0x00ffffffu), 0.15f, scale * 1.1f, 8, 0.6, 0);
    SpawnHitRings(position, colour, scale, 2, 1.0f, 0);
    SpawnRingedHit(position, scale, 0);
    (void)SpawnBillboard(u"ball_02", 0.4, position, scale, colour, 5);
}

void SpawnSparkStrike(const math::vec3_t& position, std::int32_t count, float size, bool green, double delay) {
    // A strike makes up to eight pieces, so the limit of 16 holds one call to 128.
    const std::int32_t strikes = std::clamp(count, 0, 16);
    const std::uint32_t light = green ? 0xDC96FF78 : 0xDCFFE678;
    const std::uint32_t deep = green ? 0x9664C864 : 0x96FFC864;
    // The sounds play once per call, not once per strike, and also when the count is zero.
    for (const char* sound : {"ef061", "ef044", "sb020", "ef907", "ef909", "ef060", "ef933", "ef063"}) {
        PlaySoundEffect(sound, 100, delay);
    }
    for (std::int32_t n = 0; n < strikes; ++n) {
        const double at = delay + 0.1 * n;
        // Holds this strike's start time and accepts null, so the results of the spawn calls below
        // can be passed straight in.
        const auto delayed = [at](CBillboard* made) {
            if (made != nullptr) {
                made->age = -at;
            }
        };
        for (int i = 0; i < 3; ++i) {
            // The streak starts with no length and grows to two sizes at a constant width, so it
            // shoots out through the point.
            CBillboard* streak = CVertexMgr::RegisterTextured(
                u"spark_ball", new CBillboard(ParticleParam::Init(position, {0.2f * size, 0}, light, {0, 0, 1, 1},
                                                                  two_pi * unit_draw()),
                                              5, 0.3));
            if (streak == nullptr) {
                continue;
            }
            delayed(streak);
            streak->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0.2f * size, 2 * size});
            streak->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.4f);
        }
        delayed(SpawnBillboardGrow(u"circle_11", 0.4, position, 1.5f * size, light, 5));
        delayed(SpawnBillboardGrow(u"circle_30", 0.4, position, 2 * size, deep, 5));
        delayed(SpawnBillboardGrow(u"hit1", 0.25, position, size, 0xDCFFFFFF, 5));
        delayed(SpawnBillboardGrow(u"hit2", 0.3, position, 1.5f * size, light, 5));
        delayed(SpawnBillboard(u"circle_04", 0.5, position, 3 * size, (0x64u << 24) | (deep & 0x00ffffffu), 5));
    }
}

void SpawnRingedHit(const math::vec3_t& position, float size, double delay) {
    const auto delayed = [delay](CBillboard* made) {
        if (made != nullptr) {
            made->age = -delay;
        }
    };
    delayed(SpawnBillboardGrow(u"hit1", 0.25, position, size, 0xDCFFC864, 5));
    delayed(SpawnBillboardGrow(u"hit2", 0.3, position, 1.5f * size, 0xC8FFFFFF, 5));
    delayed(SpawnBillboard(u"ball_03", 0.4, position, size, 0x96FFC864, 5));
    delayed(SpawnBillboardGrow(u"circle_11", 0.4, position, 1.5f * size, 0xC8FFC864, 5));
}

namespace {

// Blast n falls due at n / count of the duration; a long frame makes every blast that fell due in it.
template <class Make>
std::int32_t due_blasts(std::int32_t made, std::int32_t count, double elapsed, double duration, Make make) {
    // Four blasts over 2 s fall due at 0, 0.5, 1 and 1.5 s, so none waits for the very end. A
    // duration of zero makes them all due at once. The count is tested first, which also keeps a
    // count of zero from reaching the division.
    while (made < count && elapsed >= duration * made / count) {
        make();
        ++made;
    }
    return made;
}

math::vec3_t near_point(const math::vec3_t& centre, float radius) {
    const float angle = two_pi * unit_draw();
    // The square root spreads the points evenly over the disc; a plain draw would crowd them round
    // the centre. A draw of 0.25 gives half the radius.
    const float reach = radius * std::sqrt(unit_draw());
    return centre + math::vec3_t{reach * std::cos(angle), 0.5f + unit_draw(), reach * std::sin(angle)};
}

} // namespace

// A count clamped to zero makes the first Update return false without a blast.
CLimeBomb::CLimeBomb(const math::vec3_t& centre, std::int32_t count, double duration)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), count_(std::clamp(count, 0, max_blasts)),
      // A run time that is not a number of seconds sets them all off at once.
      duration_(duration > 0 ? duration : 0) {
    // Loaded at the start and held by the bomb, so the textures are ready before a blast needs
    // them.
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"smoke_00");
}

bool CLimeBomb::Update(double /*seconds*/) {
    // Due times are measured against the effect's total elapsed time, which is why the frame step
    // is not used. The made count must be stored back, or the same blasts would be made again next
    // frame.
    made_ = due_blasts(made_, count_, elapsed, duration_, [this] {
        const math::vec3_t at = near_point(centre_, 2);
        SpawnBillboardGrow(u"ball_03", 0.3, at, 1.5f, 0xDCC8FF64, 5);
        SpawnBlastSmoke(at, 0.4f, 0.05, 0.5);
        PlaySoundEffect("ef064", 100, 0);
    });
    // False as soon as the last blast is made, which is before the full duration has passed; the
    // pieces already spawned live on by themselves.
    return made_ < count_;
}

CSheenaBomb::CSheenaBomb(const math::vec3_t& centre, std::int32_t count, double duration)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), count_(std::clamp(count, 0, max_bursts)),
      duration_(duration > 0 ? duration : 0) {
    textures_.PreloadTexture(u"hit2");
    textures_.PreloadTexture(u"cross_01");
}

// Works as the lime bomb does, through the same due-time count; only the pieces of a burst differ.
bool CSheenaBomb::Update(double /*seconds*/) {
    made_ = due_blasts(made_, count_, elapsed, duration_, [this] {
        const math::vec3_t at = near_point(centre_, 2);
        SpawnBillboardGrow(u"hit2", 0.3, at, 1.5f, 0xDCFF96C8, 5);
        for (int i = 0; i < 4; ++i) {
            // Each glint draws its own direction, so they scatter unevenly, 1.5 units out in the
            // upright x-y plane.
            const float angle = two_pi * unit_draw();
            CBillboard* glint = SpawnBillboardGrow(u"cross_01", 0.4, at, 0.4f, 0xDCFFC8E6, 5);
            if (glint != nullptr) {
                glint->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                                   at + math::vec3_t{1.5f * std::cos(angle), 1.5f * std::sin(angle), 0});
            }
        }
        PlaySoundEffect("ef044", 100, 0);
    });
    return made_ < count_;
}

void SpawnColourPuffBurst(const math::vec3_t& position, float scale, std::uint32_t colour, double delay) {
    for (int i = 0; i < 10; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        const math::vec3_t to = position + DirectionFromAngles(pitch, yaw) * (1.5f * scale);
        const float size = (0.3f + 0.2f * unit_draw()) * scale;
        // Even puffs take one texture and odd ones the other, five of each.
        CBillboard* puff =
            CVertexMgr::RegisterTextured(i % 2 == 0 ? u"ball_02" : u"ball_03",
                                         new CBillboard(ParticleParam::Init(position, {size, size}, colour), 5, 0.5));
        if (puff == nullptr) {
            continue;
        }
        puff->age = -delay;
        puff->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to);
        puff->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.5f);
    }
}

void SpawnKyperBurst(const math::vec3_t& position, float lifetime, float width, float length, std::int32_t count,
                     double delay) {
    // A count of zero or less draws nothing and never reaches the division below; 64 is the most
    // one call makes.
    const std::int32_t blades = std::clamp(count, 0, 64);
    const float turn = two_pi * unit_draw();
    for (std::int32_t i = 0; i < blades; ++i) {
        const float angle = turn + static_cast<float>(i) * (two_pi / static_cast<float>(blades));
        CBillboard* blade = CVertexMgr::RegisterTextured(
            u"kyper0", new CBillboard(ParticleParam::Init(position, {0.5f * width, 0}, 0xDCFFFFFF, {0, 0, 1, 1}, angle),
                                      5, lifetime));
        if (blade == nullptr) {
            continue;
        }
        blade->age = -delay;
        // Only the length grows, from zero; the width is the starting one, so the blade flashes
        // out without getting thicker.
        blade->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0.5f * width, length});
        blade->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.4f);
    }
}

void SpawnBallGlow(const math::vec3_t& position, double lifetime, float size, double delay) {
    if (CBillboard* glow = SpawnBillboardGrow(u"ball_03", lifetime, position, size, 0xC8FFFFFF, 5)) {
        glow->age = -delay;
    }
    // The two quads are tested apart, so if one is refused the other still shows. The floor one is
    // fainter, alpha 0x96 against 0xC8.
    if (CPrimitive* floor = SpawnPrimitiveFlat(u"ball_03", lifetime, position, size, 0x96FFFFFF, 5)) {
        floor->age = -delay;
    }
}

void SpawnBlastSparkles(const math::vec3_t& centre, float radius) {
    for (std::int32_t i = 0; i < sparkles; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        const math::vec3_t to = centre + DirectionFromAngles(pitch, yaw) * radius;
        // The sparkle's size follows the radius, 0.3 for a radius of 2, so wide blasts do not look
        // sparse.
        SpawnSparkleBall(centre, to, sparkle_colour, 0.6, 0.15f * radius);
    }
}

} // namespace efEffect
