/*
 * Assembles hit effects from sparks, smoke, rings, small bombs and lightning. The two upper-hit
 * classes make their opening burst in the constructor; their Updates then lay a trail of
 * CTwinkleBom effects along a path and, early on, a fan of streaks. The Spawn functions are
 * one-shot recipes that make everything in a single call and return one of the effects as the main
 * one. Where parts must start later, their elapsed time or age is set below zero. The horizontal
 * direction comes in as a signed factor that mirrors offsets and angles.
 */
#include "effect/classes/upper_hits.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/classes/smoke.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/engine/recipe_kit.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float degree = 0.01745329f;
constexpr std::int32_t particle_group = 5;

float u() {
    return velmora::random_range(0, 1);
}

float u_turn() {
    // The upper bound just under 1 keeps the angle short of a full turn, so that 0 and its equal,
    // 2 pi, are not both drawn.
    return 2 * pi * velmora::random_range(0, 0.99999994f);
}

std::uint32_t alpha_over(std::uint32_t alpha, std::uint32_t rgb) {
    return ((alpha & 0xFFu) << 24) | (rgb & 0x00FFFFFFu);
}

// Gives null when the vertex manager does not take the particle, so callers test the result before
// they set tracks.
CBillboard* billboard(std::u16string_view texture, const math::vec3_t& at, math::vec2_t size, float rotation,
                      std::uint32_t colour, double lifetime) {
    return CVertexMgr::RegisterTextured(
        texture,
        new CBillboard(ParticleParam::Init(at, size, colour, {0, 0, 1, 1}, rotation), particle_group, lifetime));
}

// Smoke that starts 0.2 s into its ring, so that it puffs at once.
CSmoke* smoke(const math::vec3_t& at, float spread, std::uint32_t colour) {
    auto* puff = new CSmoke(at, spread, colour, nullptr, 0.012, 1.0f, 0);
    puff->elapsed = 0.2;
    return puff;
}

// The opening spray of the upper hits: sparks from a disc that fly up (or down) and fall.
struct spray_t {
    // k scales the sparks' size, speed and gravity, and disc is the radius they start within.
    // push_x is a sideways speed, still to be multiplied by k, and sign is 1 for a spray that
    // flies up or -1 for one that goes down.
    float k;
    float disc;
    std::uint32_t rgb;
    float push_x;
    float sign;
};

void spark_spray(const math::vec3_t& pos, const spray_t& spray) {
    const float k = spray.k;
    for (int i = 0; i < 24; ++i) {
        const float phi = u_turn();
        const float r = spray.disc * u();
        const float z = (0.15f + 0.35f * u()) * k;
        const std::uint32_t colour = alpha_over(velmora::xorshift128_next() % 115 + 140, spray.rgb);
        const double lifetime = 0.8 + 0.4 * RandomUnit();
        CBillboard* made = billboard(u"ball_02", pos + math::vec3_t{r * std::cos(phi), 0, r * std::sin(phi)}, {z, z}, 0,
                                     colour, lifetime);
        if (made == nullptr) {
            continue;
        }
        const float alpha_angle = u_turn();
        const float beta = u_turn();
        const math::vec3_t d = DirectionFromAngles(alpha_angle, beta);
        const float w = 1.8f - 1.4f * u();
        const float m = (1 + u()) * k;
        const float g = 7 + 7 * u();
        // Gravity pulls down whatever the sign. Leaving out the random direction d, an upward
        // spark tops out after g * k / 15 s: with k = 1 that is 0.47 to 0.93 s, within its life of
        // 0.8 to 1.2 s, so it is seen to fall. A smaller k brings the turning point forward.
        const math::vec3_t velocity{(spray.push_x + w * m * d.x) * k, (spray.sign * g * k + w * d.y) * k,
                                    w * m * d.z * k};
        made->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -15 * k, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
}

// The fan of fast streaks of the upper hits, one every 0.01 s for their first quarter second.
void streak(const math::vec3_t& pos, float length_scale, std::uint32_t rgb, float base_angle) {
    const double lifetime = 0.4 + 0.1 * RandomUnit();
    const float q = 1.6f * (1.6f + 0.9999999f * u());
    const double drawn = u();
    // Squaring the draw crowds the streaks round the base angle, and those that lean away are
    // shorter. A draw of 0.5 gives v = 0.25: nine tenths of the full length and a lean of 9
    // degrees; the largest lean is 36 degrees.
    const double v = drawn * drawn;
    const float l = static_cast<float>(1 - 0.4 * v) * q * length_scale;
    const float width = (0.002f + 0.018f * u()) * l;
    const std::uint32_t colour = alpha_over(velmora::xorshift128_next() % 80 + 160, rgb);
    const float spread = (velmora::xorshift128_next() & 1u) != 0 ? -0.6283185f : 0.6283185f;
    const float theta = base_angle + spread * static_cast<float>(v);
    const float travel = 2.7f + 0.5f * u();
    (void)SpawnSparkFly(pos, colour, lifetime, l, width, theta, travel);
}

// The white sheaf of the one-shot bursts.
void sheaf(const math::vec3_t& p, float s, float a, float theta0) {
    // Twelve streaks share one angle and differ in length, speed and starting point, which lies on
    // a flat disc of radius 3 set off to the side given by a.
    for (int i = 0; i < 12; ++i) {
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float q = 1.6f * (1.6f + 0.9999999f * u()) * 0.35f * s;
        const float l = (1 - 0.4f * theta0) * q;
        const float width = (0.002f + 0.018f * u()) * l;
        const std::uint32_t colour = alpha_over(velmora::xorshift128_next() % 80 + 160, 0xFFFFFF);
        const float phi = u_turn();
        const float r = 3 * u();
        const float travel = 2.7f + 0.5f * u();
        const math::vec3_t at = p + math::vec3_t{1.5f * a + r * std::cos(phi), 0.3f, r * std::sin(phi)};
        if (CBillboard* made = SpawnSparkFly(at, colour, lifetime, l, width, theta0, travel)) {
            // A negative age holds a streak back by up to 0.2 s, so that the twelve do not all
            // appear in one frame.
            made->age = -0.2 * RandomUnit();
        }
    }
}

CEffect* mesh_rings(const math::vec3_t& p, float s) {
    const math::vec3_t at = p + math::vec3_t{0, 0.3f, 0};
    CEffect* first = SpawnMeshRing2(at, 0x506464C8, 3 * s, 0x64C85032, 1.0f, 0.4);
    if (CEffectModel* second = SpawnMeshRing2(at, 0x506464C8, 3 * s, 0x64C85032, 1.0f, 0.4)) {
        // The second ring follows the first by 0.07 s, which makes a double wave.
        second->elapsed = -0.07;
    }
    return first;
}

CEffect* upper_burst(const EffectParam& param, float theta0, bool with_smoke) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    CEffect* main = mesh_rings(p, s);
    if (with_smoke) {
        // The smoke takes the rings' place as the effect returned; the rings are made in both
        // cases and run on their own. Without smoke the result is the first ring, which can be
        // null.
        main = smoke(p + math::vec3_t{0, 0.3f + 0.125f * s, 0}, 0.8f * s, 0xA0F0F0F0);
    }
    sheaf(p, s, param.rotation.x, theta0);
    PlaySoundEffect("ef061", 100, 0);
    PlaySoundEffect("ef933", 100, 0);
    return main;
}

} // namespace

CTwinkleBom::CTwinkleBom(const math::vec3_t& position, std::uint32_t colour, float radius, double duration, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), pos_(position), size_(size),
      color_(colour), radius_(radius) {}

void CTwinkleBom::flash() {
    const float s = size_;
    // Two copies at different random angles overlap, which hides the texture's fixed shape.
    for (int i = 0; i < 2; ++i) {
        const float rotation = 2 * pi * u();
        CBillboard* made = billboard(u"explo_00", pos_, {0.5f * s, 0.5f * s}, rotation, color_, duration_);
        if (made == nullptr) {
            continue;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {s, s});
        made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.7f);
        made->depthTest = false;
    }
}

void CTwinkleBom::sparks() {
    for (int i = 0; i < 20; ++i) {
        const float a = u_turn();
        const float b = u_turn();
        const math::vec3_t d = DirectionFromAngles(a, b);
        // The square root moves the draws outward: a draw of 0.25 already gives half the radius.
        // Each spark then travels from 0.5 to 0.9 of its r.
        const float r = std::sqrt(u()) * radius_;
        const float z = (0.05f + 0.35f * u()) * size_;
        CBillboard* made =
            billboard(u"ball_02", pos_ + d * (0.5f * r), {0.5f * z, 0.5f * z}, 0, color_, 0.6 * duration_);
        if (made == nullptr) {
            continue;
        }
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, pos_ + d * (0.9f * r));
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {z, z});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        made->depthTest = false;
    }
}

bool CTwinkleBom::Update(double seconds) {
    // The flash waits for the first Update, and started_ keeps it to one.
    if (!started_) {
        started_ = true;
        flash();
    }
    // The factors are single-precision values compared in double precision.
    const double period = static_cast<double>(0.15f) * duration_;
    // For a duration of 0.4 s the period is 0.06 s and sparks begin at 0.24 s, the fourth period,
    // with twenty in each batch. The bomb ends at about 0.36 s, after the emission step of that
    // frame has run. A duration of 0 makes the period 0, which must not reach emission_count, and
    // the bomb ends at once.
    if (elapsed >= static_cast<double>(0.6f) * duration_ && period != 0) {
        for (std::int32_t n = emission_count(elapsed, seconds, period); n > 0; --n) {
            sparks();
        }
    }
    return elapsed < static_cast<double>(0.9f) * duration_;
}

CUpperHitEx::CUpperHitEx(const math::vec3_t& position, float direction, float size, bool rising, bool warm)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), direction_(direction), size_(size),
      rising_(rising), warm_(warm) {
    const float s = size_;
    (void)SpawnBillboardGrow(u"circle_11", 0.7, pos_, 3 * s, warm_ ? 0xC8C86432 : 0xC8643296, particle_group);
    if (rising_) {
        smoke(pos_ + math::vec3_t{0, 0.125f * s, 0}, s, 0xA0F0F0F0);
    }
    const float k = 0.25f * s;
    // A rising hit pushes its sparks less to the side than a falling one, and only the rising one
    // has smoke.
    const float f = rising_ ? 0.7f : 1.0f;
    spark_spray(pos_, {k, 0.5f * s, warm_ ? 0xC86432u : 0x643296u, f * direction_ * s, rising_ ? 1.0f : -1.0f});
    for (const char* sound : {"ef073", "ef060", "ef061", "ef064", "ef933"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CUpperHitEx::Update(double seconds) {
    const float s = size_;
    // The clock already includes this frame, so this is the time at which the frame began.
    const double before = elapsed - seconds;
    for (std::int32_t n = emission_count(elapsed, seconds, bomb_period); n > 0; --n) {
        // t is twice the sum of the frame's starting time and one period for each bomb made so
        // far. For the first bomb in a frame that began at 0.1 s, t = 0.2: a rising hit has moved
        // 0.11 s sideways, s being the size, and b = 0.67 s.
        const auto t = static_cast<float>(2 * (before + bomb_period * count_));
        // The height follows the eased value while the sideways offset follows t itself, so the
        // trail climbs or drops steeply at first and then flattens.
        const float c = EaseSqrt(t);
        const float f = rising_ ? 0.55f : 1.5f;
        const float sign = rising_ ? 1.0f : -1.0f;
        const math::vec3_t q = pos_ + math::vec3_t{f * direction_ * s * t, sign * 1.5f * s * c, 0};
        const float b = s * (0.75f - 0.4f * t);
        // The pointer is not kept: the bomb's constructor asks CEffect for a slot of its own, and
        // it then runs apart from this effect.
        new CTwinkleBom(q, warm_ ? 0x80C84146 : 0x80964B96, 1.1f * b, 0.4, b);
        // Tested after the bomb is made, so the end of the path gets one too. Returning here ends
        // the effect and skips this frame's streaks.
        if (t >= 1) {
            return false;
        }
        ++count_;
    }
    // The test uses the start of the frame, so a long first frame still makes its streaks.
    if (before < streak_time) {
        const float base = (rising_ ? 20 * degree : 140 * degree) * direction_;
        for (std::int32_t n = emission_count(elapsed, seconds, streak_period); n > 0; --n) {
            streak(pos_, 0.35f * s, warm_ ? 0xC84146 : 0x964B96, base);
        }
    }
    return true;
}

CUpperHitEx2::CUpperHitEx2(const math::vec3_t& position, float size, bool cool)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), size_(size), cool_(cool) {
    const float s = size_;
    (void)SpawnBillboardGrow(u"circle_11", 0.7, pos_, 10 * s, cool_ ? 0xC86464C8 : 0xC8C86432, particle_group);
    smoke(pos_ + math::vec3_t{0, s / 3, 0}, 2 * s, 0xA0C8C8C8);
    // No sideways push and a sign of 1: this spray always goes up, at twice the k of CUpperHitEx
    // for the same size.
    spark_spray(pos_, {0.5f * s, s, cool_ ? 0x6464C8u : 0xC86432u, 0, 1.0f});
    for (const char* sound : {"ef073", "ef060", "ef061", "ef803", "ef064", "ef077"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CUpperHitEx2::Update(double seconds) {
    const float s = size_;
    const double before = elapsed - seconds;
    for (std::int32_t n = emission_count(elapsed, seconds, CUpperHitEx::bomb_period); n > 0; --n) {
        const auto t = static_cast<float>(2 * (before + CUpperHitEx::bomb_period * count_));
        // The path is a straight climb to three sizes above the spot, evenly with t, while the
        // bombs shrink from 1.5 to 0.7 of the size.
        const math::vec3_t q = pos_ + math::vec3_t{0, 3 * s * t, 0};
        const float b = s * (1.5f - 0.8f * t);
        new CTwinkleBom(q, cool_ ? 0x804641C8 : 0x80C84146, 1.1f * b, 0.4, b);
        if (t >= 1) {
            return false;
        }
        ++count_;
    }
    if (before < CUpperHitEx::streak_time) {
        for (std::int32_t n = emission_count(elapsed, seconds, CUpperHitEx::streak_period); n > 0; --n) {
            streak(pos_, 0.7f * s, cool_ ? 0x4641C8 : 0xC84146, 0);
        }
    }
    return true;
}

CEffect* SpawnUpperHitBurst(const EffectParam& param) {
    // rotation.x is the side: 1 leans the sheaf 25 degrees one way and -1 the other.
    return upper_burst(param, 25 * degree * param.rotation.x, true);
}

CEffect* SpawnUpperHitBurstWide(const EffectParam& param) {
    return upper_burst(param, 115 * degree * param.rotation.x, false);
}

CEffect* SpawnUpperHitStones(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    for (int i = 0; i < 12; ++i) {
        const float z = (0.1f + 0.1f * u()) * s;
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float rotation = 2 * pi * u();
        CBillboard* made = billboard(u"stone_01", p, {z, z}, rotation, 0xC86464C8, lifetime);
        if (made == nullptr) {
            continue;
        }
        const float phi = u_turn();
        const float m = (0.8f + 0.4f * u()) * s;
        // The end points lie on an upright circle of radius m that touches the hit point from
        // above. An angle of 0 sends a stone 2m straight up, a quarter turn sends it m aside and m
        // up, and half a turn leaves it where it is, so no stone ends below the hit.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, p + math::vec3_t{std::sin(phi), 1 + std::cos(phi), 0} * m);
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        made->depthTest = false;
        made->age = -0.2 * RandomUnit();
    }
    CSmoke* main = smoke(p + math::vec3_t{0, 0.3f + 0.125f * s, 0}, 0.8f * s, 0xA0F0F0F0);
    for (const char* sound : {"ef060", "ef061", "ef803"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return main;
}

CEffect* SpawnSideHitBurst(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    const float a = param.rotation.x;
    // The smoke follows the length in the record, not the scale. For a length of 10, w is 4: the
    // four puffs stand 0, 2.4, 4.8 and 7.2 along the run, with sizes falling from 2.8 to 1.6.
    const float w = 0.4f * param.first();
    CSmoke* main = nullptr;
    for (int i = 0; i < 4; ++i) {
        const auto fi = static_cast<float>(i);
        CSmoke* ring =
            smoke(p + math::vec3_t{0.6f * fi * w * a, 0.05f * fi * w - 2, 0}, (0.7f - 0.1f * fi) * w, 0xA0F0F0F0);
        // Keeps the first puff, the one at the hit point, as the effect to return; the others run
        // on their own.
        main = main != nullptr ? main : ring;
    }
    // A quarter turn to the side of the hit lays the streaks along the run.
    const float theta = a * 1.570796f;
    for (int i = 0; i < 12; ++i) {
        const double lifetime = 0.3 + 0.05 * RandomUnit();
        const float l = 1.2f * (1.6f + 0.9999999f * u()) * 0.35f * s;
        const float width = (0.002f + 0.018f * u()) * l;
        const std::uint32_t colour = alpha_over(velmora::xorshift128_next() % 80 + 160, 0xFFFFFF);
        const float phi = u_turn();
        const float r = 3 * u();
        const float travel = 2.7f + 0.5f * u();
        // Large hits start their streaks further back: a scale of 6 with a = 1 moves them by -4,
        // and a scale of 4 or less not at all. The disc stands upright across the run.
        const math::vec3_t at = p + math::vec3_t{-2 * a * std::max(0.0f, s - 4), r * std::sin(phi), r * std::cos(phi)};
        if (CBillboard* made = SpawnSparkFly(at, colour, lifetime, l, width, theta, travel)) {
            made->age = -0.1 * RandomUnit();
        }
    }
    PlaySoundEffect("ef061", 100, 0);
    PlaySoundEffect("ef933", 100, 0);
    return main;
}

CLightningVolt* SpawnSideHitLightning(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    const float a = param.rotation.x;
    const float length = param.first();
    (void)SpawnSideHitBurst(param);
    SpawnGlow(p, 0xC86432, 0.7f * s, 0xC83232, 0.3, 0);
    // Two pairs of rings start at 0, 0.07, 0.15 and 0.22 s.
    for (int i = 0; i < 2; ++i) {
        const double wave = -0.15 * i;
        if (CEffectModel* ring = SpawnMeshRing(p, 0x50C86432, 1.3f * s, 0x64C83232, 1.0f, 0.4)) {
            ring->elapsed = wave;
        }
        if (CEffectModel* ring = SpawnMeshRing(p, 0x50C86432, 1.3f * s, 0x64C83232, 1.0f, 0.4)) {
            ring->elapsed = -0.07 + wave;
        }
    }
    // One bomb every 3 units of the run; the count comes from a float of the record.
    const std::int32_t bombs = recipes::repeat_count(length / 3);
    const float q = 0.2f * s;
    // With a length of 12 and four bombs they stand at 0, 3, 6 and 9 along the run, each 0.04 s
    // after the one before, so the row goes off outward. With no bombs the loop does not run and
    // nothing is divided by zero.
    for (std::int32_t i = 0; i < bombs; ++i) {
        const float x = length * a * static_cast<float>(i) / static_cast<float>(bombs);
        auto* bomb = new CTwinkleBom(p + math::vec3_t{x, q * (u() - 0.5f), 0}, 0x80C86432, 1.1f * q, 0.4, q);
        bomb->elapsed = -0.04 * i;
    }
    return new CLightningVolt(p - math::vec3_t{0, 0, 1}, 0.25f * s, true, param.start_time, a, length);
}

CEffect* SpawnThunderUpperHit(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    const float a = param.rotation.x;
    const float length = param.first();
    const double delay = param.second();
    const math::vec3_t c{p.x + s * a, p.y, p.z - 1};
    SpawnGlow(c, 0xC86432, 1.5f * s, 0xC83232, 0.5, delay);
    // Four angles, from 22.5 to 90 degrees off the vertical, are mirrored to give eight arcs. The
    // 0.7 added to the height tilts them all upward: even the flattest ends 0.7 d above the
    // centre. The reach d of 4 to 6 does not depend on the scale.
    for (int i = 1; i <= 4; ++i) {
        const float phi = static_cast<float>(i) * pi / 8;
        for (const float sign : {-1.0f, 1.0f}) {
            const float d = 4 + 2 * u();
            const math::vec3_t end = c + math::vec3_t{sign * std::sin(phi), std::cos(phi) + 0.7f, 0} * d;
            CLightningRun* run = SpawnLightningRun("thunder_04", c, (c + end) / 2, end, 0.1f * s, 0.4f * s,
                                                   recipes::repeat_count(1.5f * s), 0.3, 0.35f);
            if (run != nullptr) {
                run->taper = true;
                run->depthTest = false;
                // Holds the arc back until the delay has passed, in step with the glow, which was
                // given the same delay.
                run->elapsed = -delay;
            }
        }
    }
    const math::vec3_t middle{c.x, p.y + length / 2, c.z};
    const math::vec3_t top{c.x, p.y + length, c.z};
    // Three strands share the same three points up the column; the first is more than twice as
    // thick as the others and forms its core.
    for (int k = 0; k < 3; ++k) {
        CLightningRun* run =
            SpawnLightningRun("thunder_04", c, middle, top, k == 0 ? 0.175f * s : 0.075f * s, 0.45f * s,
                              recipes::repeat_count(length) / 2, 0.02 * length, length / 10);
        if (run != nullptr) {
            run->taper = true;
            run->elapsed = -delay;
        }
    }
    PlaySoundEffect("ef153", 100, 0);
    PlaySoundEffect("ef931", 100, 0);
    // The burst is built from the same record but is not given the delay, so it does not wait for
    // the lightning. Its smoke is the effect returned.
    return SpawnUpperHitBurst(param);
}

} // namespace efEffect
