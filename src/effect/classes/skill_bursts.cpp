/*
 * Assembles large skill effects from ready-made pieces and many randomised particles. Each spawn
 * function creates everything in one call and returns; nothing is updated from here afterwards.
 * Later starts are set in advance, through a negative age on billboards and primitives and a
 * negative elapsed time on lightning, thunder balls and rocks. The small helpers at the top cover
 * random draws, sounds, ground rings and registration. Sizes follow the scale argument, except in
 * the crush field, whose layout is fixed.
 */
#include "effect/classes/skill_bursts.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/crush.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/rotate_attack.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/tornado.h"
#include "effect/easing.h"
#include "effect/engine/recipe_kit.h"
#include "effect/lightning.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t burst_group = 5;
constexpr math::vec3_t up{0, 1, 0};

float u() {
    return velmora::random_range(0, 1);
}

float r() {
    return static_cast<float>(RandomUnit());
}

// One delay applies to the whole list; sounds with different delays need separate calls.
void sounds(std::initializer_list<const char*> names, double delay = 0) {
    for (const char* name : names) {
        PlaySoundEffect(name, 100, delay);
    }
}

// Two coloured rings 0.08 s apart and a wide white one, flat or facing along `normal`.
void ground_rings(const math::vec3_t& p, float size, std::uint32_t colour, const math::vec3_t* normal) {
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, p, size, colour, normal)) {
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, p, 2 * size, 0x64FFFFFF, normal);
}

// A streak along its flight line, turned about it to face the viewer.
void lie_along_flight(CPrimitive& streak, const math::vec3_t& target) {
    streak.normal = normalize(target - streak.initial.pos);
    streak.useNormal = true;
    streak.faceAxis = true;
}

// The object registered is a CPrimitive, so the cast is valid, and a null result passes through it
// as null for the caller to test.
CPrimitive* primitive(std::u16string_view texture, const ParticleParam& param, double lifetime) {
    return static_cast<CPrimitive*>(
        CVertexMgr::RegisterTextured(texture, new CPrimitive(param, burst_group, lifetime)));
}

} // namespace

void SpawnLightningNova(const math::vec3_t& position, float scale) {
    const math::vec3_t& p = position;
    const float s = scale;
    ground_rings(p, 2 * s, 0x646464C8, nullptr);
    new CRotateAttack(p, 0xC83232C8, 0xC83241C8, 0xC83232C8, 1.3, s / 3, s);
    (void)SpawnThunderBall(p, 0.9f * s, 0.7f, true, 1.5);
    for (int i = 0; i < 30; ++i) {
        const double lifetime = 0.2 + 0.15 * u();
        const float jitter = (0.1f + 0.1f * u()) * s;
        const float width = (0.03f + 0.03f * u()) * s;
        const float a1 = 2 * pi * u();
        const float b1 = 2 * pi * u();
        // Each run ends in its own random direction, scaled by 2 s, so the thirty together fill a
        // ball round the centre.
        const math::vec3_t end = p + DirectionFromAngles(a1, b1) * (2 * s);
        const float a2 = 2 * pi * u();
        const float b2 = 2 * pi * u();
        const math::vec3_t bend = DirectionFromAngles(a2, b2);
        // Runs from s / 3 at a draw of 0 down to s / 4 at a draw of 1; for s = 12 the bend is
        // between 3 and 4.
        const float k = s / 3 + u() * (s / 4 - s / 3);
        // The control point is the middle of the run pushed off in a random direction, which is
        // what curves the bolt.
        const math::vec3_t control = (p + end) / 2 + bend * k;
        CLightningRun* run = SpawnLightningRun("thunder_00", p, control, end, width, jitter, 20, lifetime, 0.4f);
        // Drawn before the null test, so a failed run uses up as many random numbers as a good
        // one. The same holds for the delays of the beads, streaks and chips below.
        const double start = 0.8 * r();
        if (run != nullptr) {
            run->depthTest = false;
            // Spreads the starts over the first 0.8 s.
            run->elapsed = -start;
        }
    }
    sounds({"ef060", "ef073", "ef704"});
    PlaySoundEffect("ef810", 100, 0);
    // Repeated 0.3 s apart to go with the spin of the rotate attack.
    PlaySoundEffect("ef810", 100, 0.3);
    PlaySoundEffect("ef810", 100, 0.6);
    sounds({"ef933", "ef153", "ef930b"});
}

void SpawnRisingWhirl(const math::vec3_t& position, float scale) {
    const math::vec3_t& p = position;
    const float s = scale;
    ground_rings(p, 3.75f * s, 0x64C86432, nullptr);
    new CRotateBlow(p, false, 0.9, s / 3, s);
    for (int i = 0; i < 40; ++i) {
        const float a = 2 * pi * u();
        // Keeps beads in the outer half of the circle: for s = 4 the radius runs from 4 down to 2.
        const float radius = s - u() * s / 2;
        const math::vec3_t start = p + math::vec3_t{std::cos(a), 0, std::sin(a)} * radius;
        auto* bead =
            new CPrimitive(ParticleParam::Init(start, {0.03f * s, 0.25f * s}, 0xC8C83232), burst_group, 0.5, true, &up);
        // Set before registration: the bead stands along the up axis and turns about it towards
        // the viewer.
        bead->faceAxis = true;
        auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(u"ball_03", bead));
        const double delay = 0.8 * r();
        if (made == nullptr) {
            continue;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.03f * s, 0.5f * s});
        // The bead climbs 6 s in its half second while its length doubles from 0.25 s to 0.5 s.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, start + math::vec3_t{0, 6 * s, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.7f);
        made->depthTest = false;
        made->age = -delay;
    }
    for (int i = 0; i < 40; ++i) {
        const double lifetime = 0.3 + 0.15 * r();
        const float w = (0.02f + 0.04f * u()) * s / 2;
        const float h = (0.8f + 0.8f * u()) * s / 2;
        const float a = 2 * pi * u();
        // The streaks form a wider band than the beads, from 0.7 s to 1.4 s.
        const float radius = 1.4f * s - 0.7f * s * u();
        // The added 0.5 rounds to the nearest whole alpha once truncated: a draw of 0 gives 153.5
        // and so 153. The cap at 255 keeps the value within the one byte it is shifted into.
        const double level = 255 * (0.6 + 0.4 * u()) + 0.5;
        const auto alpha = static_cast<std::uint32_t>(std::min(255.0, std::trunc(level)));
        const math::vec3_t start = p + math::vec3_t{std::cos(a), 0, std::sin(a)} * radius;
        const math::vec3_t target = start + math::vec3_t{0, (3 + 1.5f * u()) * s, 0};
        const double delay = 0.8 * r();
        CPrimitive* streak =
            primitive(u"effect06", ParticleParam::Init(start, {w, h}, (alpha << 24) | 0xC85032), lifetime);
        if (streak == nullptr) {
            continue;
        }
        streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
        streak->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        streak->age = -delay;
        // The target is straight overhead, so the streak stands upright; passing the same target
        // as the animation keeps shape and motion aligned.
        lie_along_flight(*streak, target);
    }
    sounds({"ef909", "ef933", "ef044", "ef703", "ef061", "ef810"});
    PlaySoundEffect("ef810", 100, 0.3);
    sounds({"ef931", "ef077"});
}

void SpawnStoneThrust(const math::vec3_t& position, float scale, float heading) {
    const math::vec3_t& p = position;
    const float s = scale;
    // A heading of 0 points to +z and one of pi / 2 to +x; the direction is level.
    const math::vec3_t d{std::sin(heading), 0, std::cos(heading)};
    // Carries the up axis onto the heading, so a circle laid out flat on the ground becomes one
    // standing square to the thrust.
    const math::matrix_t turn = ArcRotation(ShortestArc(up, d));
    constexpr std::uint32_t stone = 0xC8F08C46;
    for (int i = 0; i < 12; ++i) {
        const float f = 2 * pi * u();
        // The first dozen chips start on that circle, at 0.6 s from the centre.
        const math::vec3_t start = p + transform_normal(math::vec3_t{std::cos(f), 0, std::sin(f)} * (0.6f * s), turn);
        const float c = (0.05f - 0.03f * u()) * s;
        const float rotation = 2 * pi * u();
        const double lifetime = 0.4 + 0.1 * r();
        const float k = 1.2f + 1.2f * u();
        const double delay = 0.2 * r();
        CBillboard* chip = CVertexMgr::RegisterTextured(
            u"stone_01",
            new CBillboard(ParticleParam::Init(start, {c, c}, stone, {0, 0, 1, 1}, rotation), burst_group, lifetime));
        if (chip == nullptr) {
            continue;
        }
        // These fly along the thrust by 1.2 to 2.4 s, all in parallel, and so form a tube.
        chip->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, start + d * (k * s));
        chip->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        chip->depthTest = false;
        chip->age = -delay;
    }
    // The second dozen are larger chips that burst from the centre to all sides in an upright
    // plane.
    for (int i = 0; i < 12; ++i) {
        const float c = (0.07f + 0.13f * u()) * s;
        const float rotation = 2 * pi * u();
        const double lifetime = 0.4 + 0.1 * r();
        const float reach = (0.8f + 0.4f * u()) * s;
        const float g = 2 * pi * u();
        const double delay = 0.2 * r();
        CBillboard* chip = CVertexMgr::RegisterTextured(
            u"stone_01",
            new CBillboard(ParticleParam::Init(p, {c, c}, stone, {0, 0, 1, 1}, rotation), burst_group, lifetime));
        if (chip == nullptr) {
            continue;
        }
        chip->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, p + math::vec3_t{std::sin(g), std::cos(g), 0} * reach);
        chip->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        chip->depthTest = false;
        chip->age = -delay;
    }
    // Passing the direction stands the rings up to face along the thrust instead of lying on the
    // ground.
    ground_rings(p, 2 * s, 0x64C86432, &d);
    SpawnGlitter(p, 0, s);
    new CHitThrust2(p, d, false, 0.5f * s);
    sounds({"ef703", "ef095", "ef704", "ef933", "ef061", "ef806", "ef060", "ef073", "ef803"});
}

void SpawnSparkFountain(const math::vec3_t& position, float scale, double duration) {
    const math::vec3_t& p = position;
    const float s = scale;
    // One wind ring for each 0.1 s: a duration of 1 s asks for ten. The number of sparks doesn't
    // depend on the duration.
    const std::int32_t rings = recipes::repeat_count(duration / 0.1);
    for (std::int32_t i = 0; i < rings; ++i) {
        if (CPrimitive* wind = SpawnWind(p, 0xA06464C8, 0.8, 0.1f * s, 1.2f * s, burst_group)) {
            // Ring i starts 0.1 * i seconds late, which spreads the rings over the duration
            // although all are made now.
            wind->age = -0.1 * i;
        }
    }
    for (int i = 0; i < 20; ++i) {
        const float b = 0.1f + 0.4f * u();
        // Gives 140 to 254, which fits the alpha byte when shifted by 24.
        const std::uint32_t alpha = 140 + velmora::xorshift128_next() % 115;
        const double lifetime = 0.6 + 0.3 * r();
        const float m = 5 - 4 * u();
        const float k = (1 + u()) * s / 8;
        const float w = (15 + 15 * u()) * s / 8;
        const float a = 2 * pi * u();
        const float c = 2 * pi * u();
        const math::vec3_t d = DirectionFromAngles(a, c);
        CBillboard* spark = CVertexMgr::RegisterTextured(
            u"ball_03",
            new CBillboard(ParticleParam::Init(p, {b, b}, (alpha << 24) | 0x6464C8), burst_group, lifetime));
        if (spark == nullptr) {
            continue;
        }
        // The upward part w dominates: at scale 8 it is 15 to 30, so even d.y = -1 with m = 5
        // still leaves at least 10 upwards. Sideways, m * k is at most 10 there. The downward -30
        // then bends the path into a fountain.
        spark->animPos.set(TrackBallistic, EaseLinear, {m * k * d.x, w + m * d.y, m * k * d.z}, {0, -30, 0});
        spark->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        spark->depthTest = false;
    }
    PlaySoundEffect("ef600", 100, 0);
}

namespace {

// Three bolts of different widths share one path from 40 above the point, through 20, down to it.
// The bolts, the glow and the thunder ball carry the same delay of 0.3 s and must keep it to
// strike together.
void lightning_strike(const math::vec3_t& q) {
    constexpr double delay = 0.3;
    for (const float width : {0.8f, 0.4f, 0.4f}) {
        if (CLightningVolt* bolt =
                SpawnLightningVolt(q + math::vec3_t{0, 40, 0}, q + math::vec3_t{0, 20, 0}, q, width, 0, 0, 1.0)) {
            bolt->taper = true;
            bolt->elapsed = -delay;
        }
    }
    if (CBillboard* glow = SpawnBillboard(u"circle_11", 0.7, q, 6.5f, 0x806464C8, burst_group)) {
        glow->age = -delay;
    }
    SpawnThunderBall(q, 2.5f, 0.7f, true, 1.0)->elapsed = -delay;
}

} // namespace

void SpawnCrushField(const math::vec3_t& position) {
    const math::vec3_t& p = position;
    new CFireStorm(p, false, 2.0f);
    new CGlaciation(p, 0.6, 0, 1.0f);
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            // Counting steps along the grid gives diamond-shaped rings: one point at 0, eight at 2
            // and twelve at 3. That makes 13 rocks and 8 strikes; points at 1 or beyond 3 stay
            // empty. For example i = 1, j = -2 counts 3 and puts a rock at x = -10, z = 5.
            const int g = std::abs(i) + std::abs(j);
            const math::vec3_t q = p + math::vec3_t{5.0f * j, 0, 5.0f * i};
            if (g == 0 || g == 3) {
                // The middle rock is half as large again as the outer ones: 2.4 by 4.8 by 2.4,
                // placed 1.2 below the point.
                const float f = g == 0 ? 1.2f : 0.8f;
                // The rocks rise silently: the field's own sounds stand for all of them.
                auto* rock = new CCrush(q - math::vec3_t{0, f, 0}, {2 * f, 4 * f, 2 * f});
                rock->playSound = false;
                (void)rock->LoadModel();
                // Matches the delay of the lightning and of the impact sounds below, so these
                // change together.
                rock->elapsed = -0.3;
            } else if (g == 2) {
                lightning_strike(q);
            }
        }
    }
    for (int j = 0; j < 8; ++j) {
        const double lifetime = 1.6 + 0.4 * u();
        if (CBillboard* wind = SpawnSpinningWind(p, 30, 0, 0x64FFFFFF, 2, lifetime)) {
            // The eight winds follow each other every 0.2 s, the last after 1.4 s. As each lives
            // at least 1.6 s, they overlap.
            wind->age = -0.2 * j;
        }
    }
    // These wait for the rocks and bolts, while the two sounds after them play at once.
    sounds({"ef153", "ef931", "ef930", "ef803", "ef073", "ef810", "ef806"}, 0.3);
    sounds({"ef077", "ef121"});
}

} // namespace efEffect
