/*
 * Flies an arrow from start to end along a two-piece curve, with a light trail behind it and
 * bursts at launch or on landing. The shot functions aim it straight and add a muzzle burst; the
 * lob functions raise the middle of the path and choose a hit level instead. Each Update turns the
 * elapsed time into a progress from 0 to 1, feeds the trail from the curve and rebuilds world_,
 * which the falling sparks and Draw then read. The free Spawn functions at the end build the trail
 * and impact pieces.
 */
#include "effect/classes/arrow.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/model/object.h"
#include "effect/beam.h"
#include "effect/billboard.h"
#include "effect/classes/cylinder_meshes.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_storm_bursts.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/spark_balls.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/thunder_beam.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/lights.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/savers.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
constexpr float pi = std::numbers::pi_v<float>;
constexpr math::vec3_t up{0, 1, 0};

float unit_draw() {
    return velmora::random_range(0, 1);
}

// The upper bound is the largest float below 1, so a full turn, which is the same angle as 0, is
// not drawn.
float angle_draw() {
    return 2 * pi * velmora::random_range(0, 0.99999994f);
}

// Zero stays zero: a path that does not move has no direction.
math::vec3_t unit_or_zero(const math::vec3_t& v) {
    const float size = length(v);
    return size > 0 ? v / size : math::vec3_t{};
}

// The turn that takes the model's length, +y, onto the direction.
math::matrix_t turn_onto(const math::vec3_t& direction) {
    return ArcRotation(ShortestArc(up, direction));
}

// One theme's look, shared by the arrow, its muzzle and its hit. The packed colours are ARGB with
// their own alphas, while streaks is held as floats because its alpha is replaced before use.
// uLeft and uRight cut a quarter of the texture's width for the trail.
struct colour_set_t {
    std::u16string_view trailTexture;
    float uLeft;
    float uRight;
    std::uint32_t headGlows;
    gfx::color_value_t streaks;
    std::uint32_t muzzle;
    std::uint32_t starSparks;
    std::uint32_t ballBurst;
    std::uint32_t sparkRing;
    std::uint32_t spray;
    std::uint32_t flames;
    std::uint32_t spinningRings;
};

// The tables are function statics, built on first use and alive until the program ends, so callers
// may hold the returned reference.
const colour_set_t& colours(bool blue) {
    static const colour_set_t blue_white{
        u"beam_00", 0,          0.25f,      0xFF6464C8, {50 / 255.0f, 50 / 255.0f, 200 / 255.0f, 1},
        0x646464C8, 0xDC3232C8, 0x8C6464C8, 0xF03232C8, 0xC86464C8,
        0xDC3232C8, 0xC887CDEB};
    static const colour_set_t yellow{
        u"beam_02", 0.75f,      1.0f,       0xFF969632, {200 / 255.0f, 80 / 255.0f, 50 / 255.0f, 1},
        0x64C86432, 0xDCC85032, 0x8CC86432, 0xF0C85032, 0xC8C86432,
        0xC8C85032, 0xC8FF6446};
    return blue ? blue_white : yellow;
}

// Packs to ARGB. Each channel is clamped first so that it cannot spill into its neighbour, and the
// added 0.5 rounds to nearest: 50 / 255 comes back as 50, and 0.5 becomes 128.
std::uint32_t pack(const gfx::color_value_t& c) {
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Per-level sizes of a shot. beam and streaks are multiplied by the caller's size, while flash,
// rings and wideRing are used as they stand: level 2 at size 2 gives a beam of 1.4 and streaks of
// 8, but its flashes still grow to 6.
struct shot_level_t {
    float beam;
    float streaks;
    float flash;
    float rings;
    float wideRing;
};

constexpr std::array shot_levels{shot_level_t{0.7f, 0, 4, 10, 20}, shot_level_t{0.7f, 4, 6, 15, 30},
                                 shot_level_t{2.1f, 6, 8, 20, 40}};

// The level must be 1 to 3, as it indexes shot_levels unchecked. Passing the midpoint as the
// middle of the path makes both halves of the curve straight and the speed even. The hit level is
// 0 and a shot level is set, so Update plays no impact for these arrows.
void arrow_shot(std::int32_t level, const math::vec3_t& start, const math::vec3_t& end, float size, bool blue,
                double flight_time) {
    const shot_level_t& row = shot_levels[static_cast<std::size_t>(level - 1)];
    new CArrow(start, (start + end) / 2, end, size, row.beam * size, row.streaks * size, level, 0, blue, flight_time);
    const std::uint32_t muzzle = colours(blue).muzzle;
    for (int i = 0; i < 4; ++i) {
        const float turn = 2 * pi * unit_draw();
        CBillboard* flash = CVertexMgr::RegisterTextured(
            u"hit1",
            new CBillboard(ParticleParam::Init(start, {0, 0}, muzzle, {0, 0, 1, 1}, turn), particle_group, 0.2));
        if (flash == nullptr) {
            continue;
        }
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {row.flash, row.flash});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        flash->depthTest = false;
    }
    const math::vec3_t dir = unit_or_zero(end - start);
    SpawnPrimitive(u"circle_11", 0.4, start, row.rings, muzzle, &dir);
    if (CPrimitive* later = SpawnPrimitive(u"circle_11", 0.4, start, row.rings, muzzle, &dir)) {
        // A negative age holds this ring 0.08 s behind its twin; with equal ages the two would
        // coincide and look like one.
        later->age = -0.08;
    }
    SpawnPrimitive(u"circle_04", 0.4, start, row.wideRing, 0x64FFFFFF, &dir);
}

// The level must be 1 to 3 here too. The path passes exactly through the raised midpoint at half
// time. The shot level is 0, which leaves out the head glow and falling sparks and lets the level
// choose the impact; only level 3 has streaks along the trail.
CArrow* arrow_lob(std::int32_t level, const math::vec3_t& start, const math::vec3_t& end, float height, float size,
                  double flight_time) {
    constexpr std::array<float, 3> beams{0.2f, 0.3f, 0.4f};
    const float streaks = level == 3 ? 3 * size : 0;
    return new CArrow(start, (start + end) / 2 + math::vec3_t{0, height, 0}, end, size,
                      beams[static_cast<std::size_t>(level - 1)] * size, streaks, 0, level, false, flight_time);
}

} // namespace

// Prepares only the parts this arrow needs, and the other methods test each pointer before using
// it. The model belongs to the yellow theme and the head glow to yellow shots; a blue arrow is
// just its trail. Without a beam width there is no trail, and with it go the streaks and rings
// spawned from its points.
CArrow::CArrow(const math::vec3_t& start, const math::vec3_t& via, const math::vec3_t& end, float size,
               float beam_width, float streak_length, std::int32_t shot_level, std::int32_t hit_level, bool blue_theme,
               double flight_time)
    : CEffect(beam_width > 0 || shot_level >= 1 ? particle_group : 0, 1, 1, 0, newest_free_slot),
      flightTime_(flight_time), start_(start), via_(via), end_(end), size_(size), beamWidth_(beam_width),
      streakLength_(streak_length), blueTheme_(blue_theme), shotLevel_(shot_level), hitLevel_(hit_level) {
    const colour_set_t& set = colours(blue_theme);
    if (!blue_theme) {
        const std::u16string key = u"arrow";
        if (!LoadEffectObject(arrowModel_, u"arrow01", &key)) {
            // A failed load leaves no model; the flight, trail and hit go on without it.
            arrowModel_.reset();
        }
        if (shot_level >= 1) {
            headGlow_ = std::make_unique<CBillboard>(ParticleParam::Init(start, {1.5f * size, 1.5f * size}, 0xFF6464C8),
                                                     particle_group, flight_time);
            (void)LoadEffectTexture(headGlow_->texture, u"ball_02");
        }
    }
    if (beam_width > 0) {
        trail_ = MakeHeldBeam({.width = beam_width,
                               .fade = false,
                               .pointLifetime = 0.2,
                               .texture = set.trailTexture,
                               .uLeft = set.uLeft,
                               .uRight = set.uRight,
                               .glowColour = set.headGlows,
                               .glowSize = 4 * beam_width,
                               .glowLifetime = 1.5 * flight_time,
                               .at = start});
    }
}

CArrow::~CArrow() {
    ReleaseEffectObject(arrowModel_);
}

// The result stays within 0 to 1: an age of 0.3 in a flight of 0.6 gives 0.5, and a negative age
// gives 0. The negated comparison also catches a flight time that is not a number.
double CArrow::Progress(double age) const {
    // A flight of no time has arrived: 0 / 0 would be no progress at all.
    if (!(flightTime_ > 0) || age >= flightTime_) {
        return 1;
    }
    return std::max(0.0, age / flightTime_);
}

// Two quadratic Bezier pieces meet at via_, each covering half of the progress. Their control
// points lie a quarter of the start-to-end vector before and after via_, so both have the same
// tangent there and the arrow does not kink. For start (0,0,0), via (4,4,0) and end (8,0,0),
// progress 0.25 gives w = 0.5, control point (2,4,0) and the point (2,3,0).
math::vec3_t CArrow::PathPoint(double progress) const {
    const math::vec3_t q = (end_ - start_) / 4;
    const bool first = progress < 0.5;
    const auto w = static_cast<float>(first ? 2 * progress : 2 * progress - 1);
    const math::vec3_t p0 = first ? start_ : via_;
    const math::vec3_t p1 = first ? via_ - q : via_ + q;
    const math::vec3_t p2 = first ? via_ : end_;
    return p0 + (p1 - p0) * (2 * w) + (p2 - p1 * 2 + p0) * (w * w);
}

// Approximates the tangent by a short step along the curve. Leaving the step unclamped matters at
// progress 1, where w is already 1: a clamped step would have no length and the arrow would lose
// its heading on arrival.
math::vec3_t CArrow::PathDirection(double progress) const {
    // The same piece's point 0.1 further on, unclamped.
    const math::vec3_t q = (end_ - start_) / 4;
    const bool first = progress < 0.5;
    const auto w = static_cast<float>(first ? 2 * progress : 2 * progress - 1);
    const math::vec3_t p0 = first ? start_ : via_;
    const math::vec3_t p1 = first ? via_ - q : via_ + q;
    const math::vec3_t p2 = first ? via_ : end_;
    const auto at = [&](float x) { return p0 + (p1 - p0) * (2 * x) + (p2 - p1 * 2 + p0) * (x * x); };
    return unit_or_zero(at(w + 0.1f) - at(w));
}

// Shot levels add up: level 3 also plays the sounds of levels 1 and 2. The hit level only matters
// when the arrow is not a shot.
void CArrow::launch_sounds() const {
    const auto play = [](const char* name) { PlaySoundEffect(name, 100, 0); };
    if (shotLevel_ >= 1) {
        play("ef933");
        play("ef037");
        if (shotLevel_ >= 2) {
            play("ef044");
            play("ef048");
        }
        if (shotLevel_ >= 3) {
            play("ef082");
            play("ef703");
        }
        play("ef931");
    } else if (hitLevel_ == 0) {
        play("ef037");
    } else {
        play("ef044");
        play("ef037");
    }
}

// Hit levels add up as well, so level 3 shows the bursts of all three. The spark ball replaces
// everything else, the sakura burst included. Both flags are read at the moment of landing, so
// they can be set after construction.
void CArrow::impact() const {
    const math::vec3_t& c = end_;
    const float s = size_;
    const colour_set_t& set = colours(blueTheme_);
    if (sparkBallOnHit) {
        SpawnSparkBall(c, true, 3 * s, no_streaks, no_streaks, 3.0f, 6 * s, true, 4, 0);
        return;
    }
    if (hitLevel_ >= 1) {
        SpawnStarSparks(c, set.starSparks, 4 * s, 0);
        SpawnBallBurst(c, set.ballBurst, 0.15f, 4.4f * s, 8, 0.6, 0);
        SpawnSparkRing(c, set.sparkRing, 4.8f * s, 12, 0.5f, 0.8, 0);
        SpawnDoubleRing(c, 0x506464C8, 4 * s, 0);
        PlaySoundEffect("sb023", 100, 0);
    }
    if (hitLevel_ >= 2) {
        SpawnArrowImpact(c, set.spray, 4 * s);
        new CExplode(c + math::vec3_t{0, s, 0}, 0, false, set.flames, 1, true, 0.1, 2.5f * s, 0);
        SpawnPrimitiveFlat(u"circle_04", 0.6, c, 15 * s, 0xC86464C8, particle_group);
        PlaySoundEffect("ef060", 100, 0);
    }
    if (hitLevel_ >= 3) {
        new CRotateHit(c, set.spinningRings, 0.3, 7 * s);
        PlaySoundEffect("ef803", 100, 0);
    }
    if (sakuraOnHit) {
        SpawnSakuraBurst(c, 5 * s);
    }
}

// Lays points at point_period steps from the start of the frame, so a slow frame still follows the
// curve instead of cutting across it with one long segment. The caller must have checked trail_,
// which is used here without a test.
void CArrow::push_trail_points(double e0, std::int32_t marks) {
    const colour_set_t& set = colours(blueTheme_);
    for (std::int32_t k = 0; k < marks; ++k) {
        const double t = e0 + point_period * k;
        const double p = Progress(t);
        const math::vec3_t b = PathPoint(p);
        trail_->PushPoint(b);
        // The streaks stop one period before arrival, while the trail itself goes on receiving
        // points at the end position.
        if (streakLength_ > 0 && t + point_period < flightTime_) {
            const math::vec3_t d = PathDirection(p);
            gfx::color_value_t streak = set.streaks;
            streak.a = 200 / 255.0f;
            for (int i = 0; i < 3; ++i) {
                SpawnTrailStreak(b, d, streak, 2 * beamWidth_, streakLength_);
            }
            if (shotLevel_ >= 3) {
                gfx::color_value_t ring = set.streaks;
                ring.a = 0;
                SpawnTrailRing(b, d, ring, streakLength_);
            }
        }
    }
}

// Updates world_, so it has to run before falling_sparks and Draw use the matrix.
void CArrow::place_head(double e) {
    const double p = Progress(e);
    const math::vec3_t head = PathPoint(p);
    const math::vec3_t d = PathDirection(p);
    if (trail_) {
        trail_->MoveHead(head);
    }
    const auto pf = static_cast<float>(p);
    // Truncation gives a whole number of half turns over the flight: 0.5 s gives 32, which is 16
    // full spins. The clamp bounds the value for very long or negative flight times.
    const float half_turns = std::trunc(static_cast<float>(std::clamp(64 * flightTime_, 0.0, 1e6)));
    // The factors apply from left to right: offset along the model's length, size, spin about that
    // length, turn into the flight direction, then move to the path point. Spinning after the turn
    // would swing the arrow about the world's y axis. The offset shrinks from 3 at launch to 0.6
    // on arrival, before scaling.
    world_ = math::matrix_t::translation({0, 3 * (1 - 0.8f * pf), 0}) * math::matrix_t::scaling({size_, size_, size_}) *
             math::matrix_t::rotation_y(half_turns * pi * pf) * turn_onto(d) * math::matrix_t::translation(head);
}

void CArrow::falling_sparks() const {
    const float s = size_;
    const math::vec3_t q = transform_coord(math::vec3_t{}, world_);
    // The size in world_ also scales this vector, so dividing by it restores unit length. A size
    // of 0 divides by 1 instead.
    const math::vec3_t d = transform_normal(up, world_) / (s != 0 ? s : 1.0f);
    if (CBillboard* ball = CVertexMgr::RegisterTextured(
            u"ball_02",
            new CBillboard(ParticleParam::Init(q, {1.2f * s, 1.2f * s}, 0xC86464C8), particle_group, 0.7))) {
        ball->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 0});
        ball->depthTest = false;
    }
    for (int i = 0; i < 2; ++i) {
        const double life = 0.8 + 0.2 * unit_draw();
        const float z = (0.3f + 0.3f * unit_draw()) * s;
        const float phi = angle_draw();
        const float k = 8 - 4 * unit_draw();
        const float rise = 8 * unit_draw() - 4;
        CBillboard* cross = CVertexMgr::RegisterTextured(
            u"cross_00", new CBillboard(ParticleParam::Init(q, {z, z}, 0xC86464C8), particle_group, life));
        if (cross == nullptr) {
            continue;
        }
        // Throws each cross forward at 6 sizes and sideways at 4 to 8 sizes, with a vertical part
        // between -4 and 4. The pull of -30 is not scaled, so small arrows shed sparks that drop
        // more steeply.
        const math::vec3_t velocity = d * (6 * s) + math::vec3_t{k * std::cos(phi), rise, k * std::sin(phi)} * s;
        cross->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -30, 0});
        cross->animAlpha.set(TrackLerp<float>, EaseFlicker, 0.0f);
        cross->depthTest = false;
    }
}

// The order matters: sounds and impact come first, then the trail ages and the end is tested, and
// only a live arrow gets new points and a new matrix. Returning false ends the effect.
bool CArrow::Update(double seconds) {
    const double e = elapsed;
    const double e0 = e - seconds;
    // True only in the frame that crosses 0.01 s, so the launch is heard once without a flag.
    if (e >= 0.01 && e0 < 0.01) {
        launch_sounds();
    }
    // This precedes the end test below, so a single long frame that jumps past the whole flight
    // still lands its hit. The flag keeps later frames from repeating it.
    if (e >= flightTime_ && !hitDone_) {
        hitDone_ = true;
        if (shotLevel_ == 0) {
            impact();
        }
    }
    if (trail_) {
        AgeHeldBeam(*trail_, seconds);
    }
    // After arrival the arrow stays up to 0.2 s more, the lifetime given to the trail's points, so
    // the trail can run out behind it.
    if ((trail_ && BeamFinished(*trail_)) || e >= flightTime_ + 0.2) {
        return false;
    }
    if (trail_) {
        push_trail_points(e0, emission_count(e, seconds, point_period));
    }
    place_head(e);
    // However many periods the frame passed, one batch is made, because world_ holds only the
    // newest position.
    if (shotLevel_ >= 1 && emission_count(e, seconds, spark_period) > 0) {
        falling_sparks();
    }
    return true;
}

bool CArrow::Draw() {
    if (trail_ && !BeamFinished(*trail_)) {
        (void)trail_->Draw();
    }
    if (arrowModel_ && D3D_HasDevice()) {
        arrowModel_->SetWorldMatrix(world_);
        arrowModel_->Update(0);
        // The saver lives to the end of this block, so lighting is off for the model alone.
        RenderStateSaver lighting(D3DRS_LIGHTING, 0);
        (void)arrowModel_->Render();
    }
    if (headGlow_) {
        // The model's origin, not the path point, carries the glow, so it sits ahead of the trail
        // by the offset in world_.
        headGlow_->current.pos = transform_coord(math::vec3_t{}, world_);
        headGlow_->depthTest = false;
        (void)headGlow_->DrawSelf();
    }
    return true;
}

// The three shots share arrow_shot and differ only in the row of shot_levels they pick.
void SpawnArrowShot1(const math::vec3_t& start, const math::vec3_t& end, float size, bool blue_theme,
                     double flight_time) {
    arrow_shot(1, start, end, size, blue_theme, flight_time);
}

void SpawnArrowShot2(const math::vec3_t& start, const math::vec3_t& end, float size, bool blue_theme,
                     double flight_time) {
    arrow_shot(2, start, end, size, blue_theme, flight_time);
}

void SpawnArrowShot3(const math::vec3_t& start, const math::vec3_t& end, float size, bool blue_theme,
                     double flight_time) {
    arrow_shot(3, start, end, size, blue_theme, flight_time);
}

CArrow* SpawnArrowLob1(const math::vec3_t& start, const math::vec3_t& end, float height, float size,
                       double flight_time) {
    return arrow_lob(1, start, end, height, size, flight_time);
}

CArrow* SpawnArrowLob2(const math::vec3_t& start, const math::vec3_t& end, float height, float size,
                       double flight_time) {
    return arrow_lob(2, start, end, height, size, flight_time);
}

CArrow* SpawnArrowLob3(const math::vec3_t& start, const math::vec3_t& end, float height, float size, double flight_time,
                       bool spark_ball) {
    CArrow* arrow = arrow_lob(3, start, end, height, size, flight_time);
    // Setting the flag after construction is early enough, since impact reads it only on landing.
    arrow->sparkBallOnHit = spark_ball;
    return arrow;
}

// Starts a streak beside the path and drifts it backwards and slightly outwards. phi picks a side
// around the flight direction; with width 1 and c = 0.8 it starts 0.8 out and ends 1.0 out, 2 to 3
// lengths behind. Only the RGB of the colour counts, as the alpha is drawn anew. Returns null when
// registration fails.
CPrimitive* SpawnTrailStreak(const math::vec3_t& point, const math::vec3_t& direction, const gfx::color_value_t& colour,
                             float width, float length) {
    const double life = 0.35 * (0.4 + 0.2 * RandomUnit());
    const float a = (0.02f + 0.04f * unit_draw()) * length;
    const float h = (0.8f + 0.8f * unit_draw()) * length;
    const float c = 0.7f + 0.2f * unit_draw();
    const math::matrix_t m = turn_onto(direction);
    const float phi = angle_draw();
    const math::vec3_t across = transform_normal(math::vec3_t{std::cos(phi), 0, std::sin(phi)}, m);
    const math::vec3_t p = point + across * (c * width);
    gfx::color_value_t tint = colour;
    tint.a = 0.6f + 0.4f * unit_draw();
    auto* streak = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"effect06", new CPrimitive(ParticleParam::Init(p, {a, h}, pack(tint)), particle_group, life)));
    // Drawn before the null test, so the number of random draws does not depend on whether the
    // streak was registered.
    const float back = -(unit_draw() + 2) * length;
    if (streak == nullptr) {
        return nullptr;
    }
    const math::vec3_t target =
        point +
        transform_normal(math::vec3_t{1.25f * c * width * std::cos(phi), back, 1.25f * c * width * std::sin(phi)}, m);
    streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    streak->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    streak->normal = unit_or_zero(target - p);
    streak->useNormal = true;
    streak->faceAxis = true;
    return streak;
}

// Builds a thin cylinder around the flight direction that opens from radius scale 0 while it
// stretches threefold. Until the final release the unique_ptr owns it, so a failed BuildCylinder
// frees it and returns null.
CEffectModel* SpawnTrailRing(const math::vec3_t& point, const math::vec3_t& direction, const gfx::color_value_t& colour,
                             float length) {
    ModelParam param;
    param.pos = point;
    param.scale = {0, length, 0};
    param.angle = 2 * pi * unit_draw();
    param.colorA = pack(colour);
    param.colorB = param.colorA;
    param.uv = {0, 0.98f, 3, 0};
    auto ring = std::make_unique<CEffectModel>(param, particle_group, 0.225);
    if (!ring->model.BuildCylinder(20, {.top = 1.0f, .bottom = 0.9f})) {
        return nullptr;
    }
    (void)LoadEffectTexture(ring->texture, u"effect09");
    ring->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0.5f * length, 3 * length, 0.5f * length});
    ring->animAlpha.set(TrackFade, EaseLinear, 0.35f, 0.4f);
    ring->model.SetColorRamp({30 / 255.0f, 145 / 255.0f, 1, 0}, {1, 1, 1, 0}, EaseLinear);
    // The alphas the fade scales: the colour handed in is clear.
    SetRingAlphas(*ring, 150, 100);
    ring->alignToAxis = true;
    ring->axis = direction;
    // The table owns it from here.
    return ring.release();
}

// Throws 24 sparks mostly upwards and lights the spot. The height is three times the drawn
// distance and never negative, while the sideways part is 0.6 of it: at size 4 a spark rises at
// most 14.4 and strays at most 2.88. The sparks' own size, 0.21 to 0.49, does not follow the size
// argument. They replace the colour's alpha with 128 to 254, whereas the light keeps it.
void SpawnArrowImpact(const math::vec3_t& position, std::uint32_t colour, float size) {
    for (int i = 0; i < 24; ++i) {
        const double life = 0.3 + 0.2 * unit_draw();
        const float z = 0.7f * (0.3f + 0.4f * unit_draw());
        const std::uint32_t alpha = 128 + velmora::xorshift128_next() % 127;
        CBillboard* spark = CVertexMgr::RegisterTextured(
            u"ball_03", new CBillboard(ParticleParam::Init(position, {z, z}, (alpha << 24) | (colour & 0x00FFFFFFu)),
                                       particle_group, life));
        const float dd = (0.6f + 0.6f * unit_draw()) * size;
        const float first = angle_draw();
        const float second = angle_draw();
        if (spark == nullptr) {
            continue;
        }
        const math::vec3_t n = DirectionFromAngles(first, second);
        spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                           position + math::vec3_t{0.6f * n.x * dd, std::abs(3 * n.y * dd), 0.6f * n.z * dd});
        spark->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        spark->depthTest = false;
    }
    const gfx::color_value_t light{static_cast<float>((colour >> 16) & 0xFF) / 255,
                                   static_cast<float>((colour >> 8) & 0xFF) / 255,
                                   static_cast<float>(colour & 0xFF) / 255, static_cast<float>(colour >> 24) / 255};
    SpawnAutoLight(position, light, 3 * size, 0.05, 0.3, 0.2);
}

} // namespace efEffect
