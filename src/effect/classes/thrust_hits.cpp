#include "effect/classes/thrust_hits.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/color.h"
#include "effect/engine/factory.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>
#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

constexpr double opening_at = 0.005;
constexpr double train_period = 0.045;
constexpr double burst_period = 0.035;
constexpr std::int32_t burst_count = 4;

struct thrust_colours_t {
    std::uint32_t body;
    color4_t tip;
    color4_t cylinder;
    std::uint32_t ring;
    std::uint32_t train;
    color4_t train_tip;
};

constexpr color4_t bytes(float r, float g, float b) {
    return {r / 255, g / 255, b / 255, 0};
}

constexpr thrust_colours_t warm{0xFFFF6446, bytes(200, 50, 50), bytes(200, 80, 50),
                                0x64C89664, 0x00C86432,         bytes(255, 100, 70)};
constexpr thrust_colours_t cool{0xFF87CDEB, bytes(50, 50, 200), bytes(135, 205, 235),
                                0x646464C8, 0x006464C8,         bytes(30, 145, 255)};
constexpr color4_t clear_white{1, 1, 1, 0};

const thrust_colours_t& colours_of(std::uint8_t variant) {
    return variant == 1 ? cool : warm;
}

void align(CEffectModel& mesh, const math::vec3_t& direction) {
    // A zero direction leaves the mesh upright at the point.
    if (length_squared(direction) > 0) {
        mesh.alignToAxis = true;
        mesh.axis = direction;
    }
}

} // namespace

CHitThrust3::CHitThrust3(const math::vec3_t& position, const math::vec3_t& direction, std::uint8_t variant, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), scale_(scale),
      variant_(variant) {
    for (const char16_t* name : {u"ball_02", u"explo_00", u"circle_11", u"effect06", u"effect09"}) {
        textures_.PreloadTexture(name);
    }
}

bool CHitThrust3::Update(double seconds) {
    const double e = elapsed;
    if (e >= opening_at && e - seconds < opening_at && !opening_cones()) {
        return false;
    }
    const std::int32_t cones = emission_count(e, seconds, train_period);
    for (std::int32_t i = 0; i < cones; ++i) {
        if (!train_cone(e)) {
            return false;
        }
    }
    if (ringBursts_ < burst_count) {
        // Every burst that fell due in this frame, even past the fourth.
        const std::int32_t bursts = emission_count(e, seconds, burst_period);
        for (std::int32_t i = 0; i < bursts; ++i) {
            if (!flash_burst()) {
                return false;
            }
        }
    }
    return e < run_time;
}

bool CHitThrust3::opening_cones() const {
    const thrust_colours_t& c = colours_of(variant_);
    const float s = scale_;
    for (int i = 0; i < 2; ++i) {
        ModelParam param;
        param.pos = pos_ - dir_ * 2.25f;
        param.scale = {0, 3, 0};
        param.colorA = c.body;
        param.colorB = c.body;
        param.uv = {0, 0.01f, 2, 1};
        CEffectModel* cone = cylinder(param, 0.3, 16, {.top = 0.1f, .bottom = 1.4f}, u"effect06");
        if (cone == nullptr) {
            return false;
        }
        cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {2 * s, 3, 2 * s});
        const float turn = unit() * pi / 4;
        cone->animAngle.set(TrackLerp<float>, EaseLinear, i == 0 ? turn : -turn);
        cone->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.4f);
        cone->model.SetColorRamp(clear_white, c.tip, EaseLinear);
        ring_alphas(*cone, 100, 100);
        align(*cone, dir_);
    }
    return true;
}

bool CHitThrust3::train_cone(double e) const {
    const thrust_colours_t& c = colours_of(variant_);
    const float s = scale_;
    const auto g = static_cast<float>(std::min(1.0, e / run_time));
    ModelParam param;
    param.pos = pos_ + dir_ * (3 * s * g);
    param.scale = {0, 2, 0};
    param.angle = two_pi * unit();
    param.colorA = c.train;
    param.colorB = c.train;
    param.uv = {0, 0.01f, 6, 1};
    CEffectModel* cone = cylinder(param, 0.225, 20, {.top = 0.4f, .bottom = 1.0f}, u"effect06");
    if (cone == nullptr) {
        return false;
    }
    // The later cones are thinner.
    const float w = 2 * s * std::sqrt(1 - g);
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {w, 2, w});
    cone->animAlpha.set(TrackFade, EaseLinear, 0.35f, 0.4f);
    cone->model.SetColorRamp(clear_white, c.train_tip, EaseLinear);
    ring_alphas(*cone, 150, 100);
    align(*cone, dir_);
    return true;
}

bool CHitThrust3::flash_burst() {
    const thrust_colours_t& c = colours_of(variant_);
    const float s = scale_;
    ModelParam param;
    param.pos = pos_;
    param.scale = {s, 0, s};
    param.angle = two_pi * unit();
    param.colorA = c.body;
    param.colorB = c.body;
    param.uv = {0, 0.01f, 3, 0.8f};
    CEffectModel* flash = cylinder(param, 0.2, 16, {.top = 1, .bottom = 1}, u"effect01");
    if (flash == nullptr) {
        return false;
    }
    flash->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0, 6 * s, 0});
    flash->animUV.set(TrackLerp<math::vec4_t>, EaseSqrt, {0, 0, 1, 1});
    flash->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
    flash->model.SetColorRamp(c.cylinder, c.cylinder, EaseLinear);
    ring_alphas(*flash, 50, 100);
    align(*flash, dir_);
    if (CPrimitive* ring = world_quad(u"circle_11", 0.4, pos_, {0, 0}, c.ring)) {
        ring->useNormal = true;
        ring->normal = dir_;
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.3f * s, 1.3f * s});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.3f);
    }
    ++ringBursts_;
    return true;
}

void SpawnGlitter(const math::vec3_t& position, std::uint32_t colour, float scale) {
    const std::uint32_t rgb = colour == 0 ? 0xFFFFFFu : (colour & 0xFFFFFFu);
    for (int i = 0; i < 24; ++i) {
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float length = (1.6f + 0.9999999f * unit()) * 1.5f * 0.35f * scale;
        const float angle = two_pi * unit();
        const float width = (0.002f + 0.018f * unit()) * length;
        const std::uint32_t alpha = 160 + raw() % 80;
        const float travel = 2.7f + 0.5f * unit();
        if (CBillboard* streak =
                SpawnSparkFly(position, gfx::with_alpha(rgb, alpha), lifetime, length, width, angle, travel)) {
            streak->age = -0.2 * RandomUnit();
        }
    }
}

void SpawnHitThrust3(const math::vec3_t& position, const math::vec3_t& direction, float scale, double delay) {
    auto* thrust = new CHitThrust3(position, direction, 0, 0.5f * scale);
    thrust->elapsed = -delay;
    PlaySoundEffect("ef704", 100, delay);
    PlaySoundEffect("ef044", 100, delay);
}

void SpawnHitThrust3Angle(const math::vec3_t& position, float scale, float angle) {
    SpawnHitThrust3(position, {std::sin(angle), 0, std::cos(angle)}, scale, 0);
}

void SpawnHitThrust3Rings(const math::vec3_t& position, const math::vec3_t& direction, float scale) {
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 2 * scale, 0x646464C8, &direction)) {
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, position, 4 * scale, 0x64FFFFFF, &direction);
    SpawnGlitter(position, 0, scale);
    new CHitThrust3(position, direction, 1, 0.5f * scale);
    for (const char* sound : {"ef704", "ef933", "ef061", "ef806"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnHitThrust3RingsAngle(const math::vec3_t& position, float scale, float angle) {
    SpawnHitThrust3Rings(position, {std::sin(angle), 0, std::cos(angle)}, scale);
}

void SpawnCoolThrust(const math::vec3_t& position, const math::vec3_t& direction, float scale) {
    new CHitThrust3(position, direction, 1, scale);
    PlaySoundEffect("ef704", 100, 0);
    PlaySoundEffect("ef933", 100, 0);
}

void SpawnThunderThrust(const math::vec3_t& position, float scale, float angle) {
    EffectParam burst;
    burst.position = position;
    burst.rotation.x = angle;
    burst.scale = {0.3f * scale, 0.3f * scale, 0.3f * scale};
    burst.set_first(2 * scale);
    (void)SpawnLightningBurst(burst, true);
    SpawnHitThrust3Rings(position, {std::sin(angle), 0, std::cos(angle)}, scale);
}

} // namespace efEffect
