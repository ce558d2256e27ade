/*
 * Builds short-lived sprite effects (bubbles, sparks, ice, flames and blood) and a marker that
 * yields a screen rectangle instead of a picture. The Spawn functions do their work in one call:
 * they register pieces through CVertexMgr, set the animation tracks and play the sounds, after
 * which the pieces run on their own. CBubblePoison instead emits from Update as time passes.
 * Registration can give null, so a piece is checked before its tracks are set. A negative age
 * makes a piece start that many seconds late, which is how bursts are staggered.
 */
#include "effect/classes/poison_bubbles.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/rays.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t particle_group = 5;
constexpr std::int32_t splash_group = 2;
constexpr math::vec3_t up{0, 1, 0};

float u() {
    return velmora::random_range(0, 1);
}

// Drawing the angles in separate statements fixes which one gets the first random value; inside
// the call, C++ would leave that order open.
math::vec3_t random_direction() {
    const float a = 2 * pi * u();
    const float b = 2 * pi * u();
    return DirectionFromAngles(a, b);
}

// The lifetime of 0.7 s equals the `duration` both callers put in their SpriteAnim, so the two
// should change together. The result is null when registration fails. The cast back is valid
// because the object was created here as a CBBSprite.
CBBSprite* sprite(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour,
                  const SpriteAnim& anim) {
    auto* made = new CBBSprite(ParticleParam::Init(at, {size, size}, colour), splash_group, 0.7);
    made->anim = anim;
    return static_cast<CBBSprite*>(CVertexMgr::RegisterTextured(texture, made));
}

void blood(std::u16string_view texture, const math::vec3_t& at, float size, double start_age) {
    const SpriteAnim anim{.mode = 2,
                          .duration = 0.7,
                          .cellWidth = 0.25f,
                          .cellHeight = 0.25f,
                          .columns = 4,
                          .rows = 4,
                          .frameCount = 4,
                          .firstFrame = 0,
                          .curve = EaseLinear};
    CBBSprite* made = sprite(texture, at, size, 0xFFFFFFFF, anim);
    if (made == nullptr) {
        return;
    }
    // `size` is only the starting size: the sprite grows to twice that over its life.
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * size, 2 * size});
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
    made->depthTest = false;
    made->age = start_age;
}

// The turn of the up axis onto a direction. The sine of the angle is clamped: a direction longer than 1 would give
// asin of more than 1. A direction that points down turns the far way round.
math::matrix_t turn_onto(const math::vec3_t& direction) {
    math::vec3_t axis = cross(up, direction);
    const float sine = length(axis);
    float angle = std::asin(std::min(sine, 1.0f));
    // Near the vertical the cross product is too short to give an axis, so a fixed horizontal one
    // is used. Straight down gets angle 0 here and pi below, a half turn; a zero direction gets no
    // turn.
    if (sine < 0.000001f) {
        axis = {-1, 0, 0};
        angle = 0;
    }
    // The sine alone cannot tell an angle from its supplement. A unit direction 120 degrees from
    // up has the sine of 60 degrees, and the negative dot product corrects it to 180 - 60.
    if (dot(up, direction) < 0) {
        angle = pi - angle;
    }
    return math::matrix_t::rotation_axis(axis, angle);
}

} // namespace

CBubblePoison::CBubblePoison(const math::vec3_t& position, const math::vec3_t& direction, std::uint32_t colour,
                             float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), scale_(scale),
      color_(colour), toDir_(turn_onto(direction)) {
    for (const char* sound : {"ef807z", "ef703", "ef061"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CBubblePoison::Update(double seconds) {
    const SpriteAnim anim{.mode = 2,
                          .duration = 0.7,
                          .cellWidth = 0.5f,
                          .cellHeight = 0.5f,
                          .columns = 2,
                          .rows = 2,
                          .frameCount = 4,
                          .firstFrame = 0,
                          .curve = EaseLinear};
    // One step may span several periods, so a batch is made for each; a slow frame delays bubbles
    // but does not lose them.
    for (std::int32_t n = emission_count(elapsed, seconds, period); n > 0; --n) {
        for (int i = 0; i < 10; ++i) {
            // The size, 0.6 to 1, ignores `scale_`, which affects only how far the bubble travels.
            const float z = 0.6f + 0.4f * u();
            CBBSprite* made = sprite(u"bubble_00", pos_, z, color_, anim);
            if (made == nullptr) {
                continue;
            }
            const float a = 2 * pi * u();
            // A random point on the flat unit circle, turned so that the circle stands across the
            // flight direction. This gives an even sideways spread whichever way the direction
            // points.
            const math::vec3_t w = math::transform_normal(math::vec3_t{std::cos(a), 0, std::sin(a)}, toDir_);
            const float c = 0.6f * u();
            const float k = (0.8f + 0.4f * u()) * scale_;
            // With a unit direction and a scale of 2, k lies between 1.6 and 2.4, so a bubble ends
            // that far forward and at most 0.6 * 2.4 = 1.44 to the side.
            made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, pos_ + (dir_ + w * c) * k);
            made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
            made->depthTest = false;
        }
    }
    // Ends the emission only; bubbles already registered finish their own 0.7 s.
    return elapsed < run_time;
}

CFlareBurst::CFlareBurst(const math::vec3_t& position, double lifetime, double start_age, float offset, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, no_registration) {
    // The clock starts at the given age, so a marker created part-way through its life lasts only
    // for the remainder.
    elapsed = start_age;
    ParticleParam param = ParticleParam::Init(position, {1.4f * scale, 1.2f * scale}, 0xFFFFFFFF);
    param.pivot = {-0.6f * offset, 0};
    marker_ = std::make_unique<CBillboard>(param, particle_group, lifetime);
}

// Defined here because the header only forward-declares CBillboard, and unique_ptr needs the
// complete type to delete it.
CFlareBurst::~CFlareBurst() = default;

bool CFlareBurst::Update(double seconds) {
    if (!marker_) {
        return false;
    }
    return StepCarrier(*this, *marker_, seconds, false);
}

// Adds to the caller's list without clearing it, so several effects can fill the same one.
void CFlareBurst::AppendRects(std::vector<math::rectf_t>& rects) {
    if (marker_) {
        rects.push_back(marker_->ScreenRect());
    }
}

void SpawnSparkFan(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 24; ++i) {
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float r = 0.35f * s * 1.5f * (1.6f + u());
        const float angle = 2 * pi * u();
        const float width = (0.002f + 0.018f * u()) * r;
        // The remainder 0 to 79 minus 96 wraps below zero, and the mask keeps the low byte: 0
        // gives 160 and 79 gives 239. Every spark is thus fairly opaque, and the value cannot
        // spill into the colour bits when shifted.
        const std::uint32_t alpha = (velmora::xorshift128_next() % 80 - 96) & 0xFFu;
        const float travel = 2.7f + 0.5f * u();
        if (CBillboard* spark =
                SpawnSparkFly(param.position, (alpha << 24) | 0xFFFFFFu, lifetime, r, width, angle, travel)) {
            spark->age = -0.2 * RandomUnit();
        }
    }
    PlaySoundEffect("ef061", 100, 0);
    PlaySoundEffect("sb006", 100, 0);
}

CHitThrust2* SpawnIceThrust(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    for (int i = 0; i < 12; ++i) {
        const float z = (0.1f + 0.1f * u()) * s;
        const float rotation = 2 * pi * u();
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        CBillboard* shard = CVertexMgr::RegisterTextured(
            u"ice_01", new CBillboard(ParticleParam::Init(p, {z, z}, 0xC86464C8, {0, 0, 1, 1}, rotation),
                                      particle_group, lifetime));
        if (shard == nullptr) {
            continue;
        }
        // The shards fly out level, to 0.8 to 1.2 times the scale from the point.
        const float a = 2 * pi * u();
        const float reach = s * (0.8f + 0.4f * u());
        shard->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, p + math::vec3_t{std::cos(a), 0, std::sin(a)} * reach);
        shard->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        shard->depthTest = false;
        shard->age = -0.2 * RandomUnit();
    }
    PlaySoundEffect("ef703", 100, 0);
    PlaySoundEffect("ef095", 100, 0);
    SpawnSparkFan(param);
    // Only the x component of the rotation is passed on; the other two are dropped.
    return new CHitThrust2(p, {param.rotation.x, 0, 0}, true, s / 2);
}

void SpawnFlareColumn(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    for (int i = 0; i < 20; ++i) {
        // Later flames are larger. The step of 0.05 is not multiplied by the scale, so growth is
        // relatively stronger at small scales: from 1 to 1.95 at scale 1, but from 4 to 4.95 at
        // scale 4.
        const float b = 0.05f * static_cast<float>(i) + s;
        const float z = (0.9f + 0.2f * u()) * b;
        // Starts with no height, one scale below the point, and shoots up to 5 * z through the
        // size track.
        ParticleParam flame = ParticleParam::Init(p - math::vec3_t{0, s, 0}, {z / 2, 0}, 0xC86464C8);
        // Anchored at its lower edge.
        flame.pivot = {0, -1};
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        CBillboard* made = CVertexMgr::RegisterTextured(u"ball_02", new CBillboard(flame, particle_group, lifetime));
        if (made == nullptr) {
            continue;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {1.25f * z, 5 * z});
        // Neighbouring flames turn in opposite directions, so the column does not appear to rotate
        // as a whole.
        made->animRotation.set(TrackLerp<float>, EaseSqrt, i % 2 != 0 ? pi : -pi);
        made->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.9f);
        made->depthTest = false;
        // The flames start one after another, the last 0.95 s after the first.
        made->age = -0.05 * i;
    }
    for (const float g : {2.5f, 5.0f}) {
        CBillboard* glow = CVertexMgr::RegisterTextured(
            u"ball_03", new CBillboard(ParticleParam::Init(p, {0, 0}, 0xFF6464C8), particle_group, 1.5));
        if (glow == nullptr) {
            continue;
        }
        glow->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {g * s, 2 * g * s});
        glow->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
        glow->depthTest = false;
    }
    PlaySoundEffect("ef104", 100, 0);
}

void SpawnBloodBurst(const math::vec3_t& position, float size) {
    const float p = size / 3;
    for (int i = 0; i < 24; ++i) {
        const math::vec3_t d = random_direction();
        // The square root pushes the sprites outward: a draw of 0.25 already lands at half the
        // radius, so about a quarter of them fall within it.
        const float r = 3.8f * p * std::sqrt(u());
        const float z = (0.5f + 0.5f * u()) * p;
        // The small sprites wait 0.28 to 0.74 s, while the large central one below starts at once,
        // so the splash spreads out from the middle.
        blood(u"blood_00", position + d * r, z, -(0.28 + 0.02 * i));
    }
    blood(u"blood_00", position, 2.8f * p, 0);
    for (const char* sound : {"ef098", "sb022", "sb023"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnBloodSprite(const math::vec3_t& position, float size) {
    blood(u"blood_01", position, 2.8f * size / 3, 0);
    PlaySoundEffect("se089", 100, 0);
}

} // namespace efEffect
