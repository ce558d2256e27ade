/*
 * Plays a wave of flame along a heading. SpawnAzusaSkill7 lays the rings and the spark trail and
 * then starts CAzusaSkill7, whose constructor fires one cone and the sounds and whose Update emits
 * streaks and pairs of cone meshes until the last pair. Streaks and waves are counted by
 * emission_count from elapsed time, each on its own period, so several can come in one frame. A
 * cone mesh stays in a unique_ptr until its cylinder is known to be built; only then is it
 * released, and a failed one is destroyed on the spot.
 */
#include "effect/classes/flame_wave.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t flame_group = 5;
constexpr math::vec3_t up{0, 1, 0};
constexpr std::uint32_t flame_colour = 0xFFFF6446;
constexpr std::int32_t trail_sparks = 256;

float u() {
    return velmora::random_range(0, 1);
}

float r() {
    return static_cast<float>(RandomUnit());
}

// The turn of +y onto the heading; none when the heading is (nearly) vertical.
math::matrix_t heading_turn(const math::vec3_t& d) {
    // For a heading of length 1 the cross product points along the turning axis and its length is
    // the sine of the angle to +y.
    const math::vec3_t axis = cross(up, d);
    const float size = length(axis);
    // Written as a negated comparison so that a NaN length also returns here.
    if (!(size >= 1e-6f)) {
        return {};
    }
    // Rounding can push the sine just above 1, where asin gives NaN. asin also stops at a quarter
    // turn, so a downward heading needs the supplement: (0, -0.5, 0.866) gives 60 degrees,
    // corrected to 120.
    float angle = std::asin(std::min(size, 1.0f));
    if (d.y < 0) {
        angle = pi - angle;
    }
    return math::matrix_t::rotation_axis(axis, angle);
}

// A cone of flame mesh along the heading: white-hot at its tip, red at its base, clear at the tip.
std::unique_ptr<CEffectModel> flame_mesh(const math::vec3_t& at, const math::vec3_t& scale, double lifetime,
                                         const math::vec3_t& axis, C3DModel::radii_t radii, bool& built) {
    ModelParam param;
    param.pos = at;
    param.scale = scale;
    param.colorA = flame_colour & 0x00FFFFFFu;
    param.colorB = (150u << 24) | (flame_colour & 0x00FFFFFFu);
    param.uv = {0, 0, 3, 1};
    auto mesh = std::make_unique<CEffectModel>(param, flame_group, lifetime);
    // The result goes back through built, because the mesh is returned either way and the caller
    // must know whether to release it.
    built = mesh->model.BuildCylinder(32, radii);
    if (built) {
        (void)mesh->model.SetColorRamp({1, 230 / 255.0f, 180 / 255.0f, 0}, {200 / 255.0f, 50 / 255.0f, 50 / 255.0f, 0},
                                       EaseLinear);
        (void)mesh->model.SetAlphaRamp(0, 150, EaseLinear);
    }
    (void)LoadEffectTexture(mesh->texture, u"effect06");
    mesh->alignToAxis = true;
    mesh->axis = axis;
    mesh->depthTest = false;
    mesh->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    return mesh;
}

} // namespace

CAzusaSkill7::CAzusaSkill7(const math::vec3_t& position, const math::vec3_t& direction, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), scale_(scale),
      headingMatrix_(heading_turn(direction)) {
    const float k = scale;
    // The opening cone moves from 0.5 to 2 scales along the heading. Its length grows from 0.5 to
    // 2 scales while its width shrinks to 0, so it ends as a line.
    bool built = false;
    auto cone = flame_mesh(position + direction * (0.5f * k), {0.3f * k, -0.5f * k, 0.3f * k}, 0.56, direction,
                           {.top = 1.2f, .bottom = 0}, built);
    cone->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + direction * (2 * k));
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0, -2 * k, 0});
    if (built) {
        (void)cone.release();
    }
    for (const char* sound : {"ef073", "ef044", "ef082", "ef703", "ef810", "ef933"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void CAzusaSkill7::streak() {
    const double lifetime = (0.4 + 0.2 * r()) * 0.3;
    const float c = 0.3f * scale_;
    const float w = (0.02f + 0.04f * u()) * c;
    const float h = (0.8f + 0.8f * u()) * c;
    const float k = 1 + 0.2f * u();
    const float b = 2 * pi * u();
    // The point is chosen on a level ring and then turned by headingMatrix_, which puts the ring
    // square to the heading. Its radius is 1 to 1.2 times c.
    const math::vec3_t start =
        pos_ + transform_normal(math::vec3_t{std::cos(b), 0, std::sin(b)}, headingMatrix_) * (k * c);
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"effect06", new CPrimitive(ParticleParam::Init(start, {w, h}, 0x78C86432), flame_group, lifetime)));
    // Drawn before the null test, so a refused streak uses up as many random draws as one that is
    // shown. The streak travels 2 to 3 times c.
    const float m = 4 + 2 * u();
    const math::vec3_t target = start + dir_ * (m * c / 2);
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    made->normal = normalize(target - start);
    made->useNormal = true;
    made->faceAxis = true;
}

bool CAzusaSkill7::wave(float f) {
    const float s = scale_;
    // count_ rises only after both meshes of a pair, so they share a centre. The centres run from
    // 0.2 scales for the first pair to 1.1 for the tenth; at a scale of 30 that is 6 to 33.
    const math::vec3_t centre = pos_ + dir_ * (static_cast<float>(count_ + 2) * s / 10);
    bool built = false;
    // Each mesh starts 0.4 scales ahead of its centre and is drawn back to it while it widens
    // sixfold. The length goes from 8 to 2 times f and does not follow the scale.
    auto mesh = flame_mesh(centre + dir_ * (0.4f * s), {0.2f * s * f, -8 * f, 0.2f * s * f}, 0.4, dir_,
                           {.top = 1.2f, .bottom = 0.6f}, built);
    if (!built) {
        return false;
    }
    mesh->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, centre);
    mesh->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {1.2f * s * f, -2 * f, 1.2f * s * f});
    (void)mesh.release();
    return true;
}

bool CAzusaSkill7::Update(double seconds) {
    for (std::int32_t n = emission_count(elapsed, seconds, streak_period); n > 0; --n) {
        streak();
    }
    for (std::int32_t n = emission_count(elapsed, seconds, wave_period); n > 0; --n) {
        for (const float f : {0.7f, 0.35f}) {
            // A mesh that cannot be built ends the whole effect, not just this pair.
            if (!wave(f)) {
                return false;
            }
        }
        // Returning from inside the loop drops any pairs still due, so a long frame cannot send
        // more than wave_pairs.
        if (++count_ >= wave_pairs) {
            return false;
        }
    }
    return true;
}

void SpawnAzusaSkill7(const math::vec3_t& position, float heading, float scale, bool smoke) {
    const math::vec3_t& p = position;
    const float s = scale == 0 ? 6.0f : scale;
    // A heading of 0 gives (0, 0, 1) and a quarter turn gives (1, 0, 0). The vector is level and
    // of length 1, as heading_turn needs.
    const math::vec3_t d{std::sin(heading), 0, std::cos(heading)};
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, p, 3 * s, 0x64FF6446, &d)) {
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, p, 6 * s, 0x64FFFFFF, &d);
    for (std::int32_t m = 0; m < trail_sparks; ++m) {
        // t runs from 0 to 255/256 and sets both the place along the trail, up to 5 * s, and the
        // delay, so the trail lights up from the start outwards.
        const float t = static_cast<float>(m) / trail_sparks;
        const math::vec3_t q = p + d * (5 * s * t);
        const float b1 = 2 * pi * u();
        const float b2 = 2 * pi * u();
        const math::vec3_t e{std::cos(b2) * std::cos(b1), std::sin(b1), std::sin(b2) * std::cos(b1)};
        // e has length 1, and the square root favours larger distances, so fewer sparks crowd the
        // middle line. None lies further than 1.7 * s from it.
        const math::vec3_t z = q + e * (std::sqrt(u()) * 1.7f * s);
        const float w = 0.5f + 1.5f * u();
        CBillboard* spark = CVertexMgr::RegisterTextured(
            u"ball_02", new CBillboard(ParticleParam::Init(z, {w / 2, w / 2}, 0xC8C83232), flame_group, 0.3));
        const float rise = (0.6f + 1.8f * u()) * w;
        const float g = 2 * pi * u();
        const float v = 2 * u();
        // The start is held back by 0.2 * t plus up to 0.1 s: a spark halfway along appears 0.1 to
        // 0.2 s late.
        const double age = RandomBetween(0, -0.1) - 0.2 * t;
        if (spark != nullptr) {
            spark->animPos.set(TrackLerp<math::vec3_t>, EaseLinear,
                               z + math::vec3_t{v * std::cos(g), rise, v * std::sin(g)});
            spark->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {w, w});
            spark->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
            spark->depthTest = false;
            spark->age = age;
        }
        // Outside the spark's null test, so a refused spark still gets its smoke. 256 sparks ask
        // for 32 puffs.
        if (smoke && m % 8 == 0) {
            if (CBillboard* puff = SpawnRisingSmoke(z, 0xC8C85032, 0.4, s, false, 0, 5, flame_group)) {
                puff->age = -0.2 * t;
            }
        }
    }
    new CAzusaSkill7(p, d, 5 * s);
}

} // namespace efEffect
