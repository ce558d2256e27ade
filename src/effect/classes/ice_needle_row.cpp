/*
 * Raises a row of ice needles one place after another and breaks them in the same order.
 * CIceNeedle2::Update works out how many places have fallen due and calls needle for each, which
 * spawns two crystals with their glows, winds and flashes. IceCrystal hands each model
 * IceNeedleShatter as its end function, together with a number that sets how far the fragments
 * fly. The effect itself stays until the last place has had its full life, since it also plays the
 * breaking sounds.
 */
#include "effect/classes/ice_needle_row.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/sparkles.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace efEffect {
namespace {

using namespace blow;

constexpr std::int32_t wind_group = 2;

// A square-root rise over the first quarter, then held.
float EaseRiseQuarter(double x) {
    // At x = 0.0625 this gives 0.5, and at 0.25 it reaches exactly 1, so the hold starts without a
    // jump.
    return x < 0.25 ? static_cast<float>(2 * std::sqrt(x)) : 1.0f;
}

// The count is a distance here, not a number of sparkles: two are made whatever its value.
void sparkles(const math::vec3_t& at, float count) {
    for (int i = 0; i < 2; ++i) {
        const double lifetime = 0.7 + 0.4 * unit();
        const float size = 0.6f + 0.6f * unit();
        const std::uint32_t alpha = 80 + raw() % 100;
        const float q = (0.7f + 0.6f * unit()) * count;
        const float phi = two_pi * angle_unit();
        const float theta = two_pi * angle_unit();
        const math::vec3_t n = DirectionFromAngles(phi, theta);
        // The added q upward makes up for directions that point down, so a sparkle sent straight
        // down ends level with its start and one sent straight up ends 2q above it.
        if (CBBAfter* sparkle = SpawnCrossSparkle(at, at + n * q + math::vec3_t{0, q, 0},
                                                  gfx::with_alpha(0x6464C8, alpha), lifetime, size)) {
            sparkle->afterLifetime = lifetime / 3;
        }
    }
}

void flakes(const math::vec3_t& at, float count) {
    // One flake for each entry. The value is the climb relative to the sideways reach: with q = 2,
    // a lift of 2 ends 2 to the side and 4 up.
    constexpr float lifts[4] = {2, 2, 1, 1};
    for (const float lift : lifts) {
        // The count scales the flake's size as well as its flight.
        const float z = (0.1f - 0.06f * unit()) * count;
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float rotation = two_pi * unit();
        CBillboard* flake = quad(u"ice_01", lifetime, at, {z, z}, 0xC86464C8, particle_group, {0, 0, 1, 1}, rotation);
        if (flake == nullptr) {
            continue;
        }
        const float a = two_pi * angle_unit();
        const float q = (0.7f + 0.6f * unit()) * count;
        flake->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                           at + math::vec3_t{q * std::cos(a), lift * q, q * std::sin(a)});
        flake->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        // Random delays keep the four flakes from appearing in the same instant.
        flake->age = -0.15 * RandomUnit();
        flake->depthTest = false;
    }
}

} // namespace

// Returns null when the mesh cannot be built, and the half-made model is then freed. Otherwise the
// caller may adjust the crystal but must not delete it. The axis it aligns to is left for the
// caller to set.
CEffectModel* IceCrystal(const math::vec3_t& at, const math::vec3_t& scale, double life) {
    ModelParam param;
    param.pos = at;
    param.scale = scale;
    param.colorA = 0x006464C8;
    param.colorB = 0x006464C8;
    param.uv = {0, 0, 2, 3};
    auto crystal = std::make_unique<CEffectModel>(param, particle_group, life);
    // Three or four sides at random, so crystals at one place can differ in shape.
    const std::uint32_t segments = 3 + (raw() & 1);
    if (!crystal->model.BuildSphereBand(segments, 2, 0, pi)) {
        return nullptr;
    }
    LoadEffectTexture(crystal->texture, u"ice_00");
    crystal->endFunction = IceNeedleShatter;
    // Taken from the width given here, not from the animated one. A width of 1.2 gives 2; below
    // 0.5 it gives 0, and the crystal then breaks without sparkles or flakes.
    crystal->endArgument = static_cast<std::int32_t>(std::floor(2 * scale.x));
    crystal->model.SetAlphaRamp(255, -240, EaseLinear);
    crystal->animAlpha.set(TrackLerp<float>, EaseOne, 1.0f);
    const float slide_u = 0.1f * unit();
    const float slide_v = 0.1f + 0.2f * unit();
    crystal->animUV.set(TrackLerp<math::vec4_t>, EaseLinear, {slide_u, slide_v, 2, 3});
    crystal->alignToAxis = true;
    // The group owns it from here on.
    return crystal.release();
}

bool IceNeedleShatter(CEffectModel& crystal, std::int32_t count) {
    crystal.ShatterAsDrawn(13.0f, 1.0);
    if (count > 0) {
        sparkles(crystal.pos, static_cast<float>(count));
        flakes(crystal.pos, static_cast<float>(count));
    }
    return false;
}

// Only the upper end of the count is limited; zero or less raises no needles. The direction is
// used as given, so its length stretches the distance between places.
CIceNeedle2::CIceNeedle2(const math::vec3_t& start, const math::vec3_t& direction, std::int32_t count, float scale)
    : CEffect(particle_group, 1, 1, 0, newest_free_slot), pos_(start), dir_(direction), scale_(scale),
      needleCount_(std::min(count, max_needles)) {
    for (const char16_t* name : {u"ice_00", u"cross_00", u"wind_00"}) {
        textures_.PreloadTexture(name);
    }
}

bool CIceNeedle2::Update(double seconds) {
    if (emitted_ < needleCount_) {
        const std::int32_t due = emission_count(elapsed, seconds, interval);
        // A long frame can owe several places. k numbers them within this frame, while needle
        // advances emitted_, which ends the loop at the last place.
        for (std::int32_t k = 0; k < due && emitted_ < needleCount_; ++k) {
            needle(k);
        }
    }
    if (elapsed >= needle_life) {
        // The hold-off of the sound player lets these through about once a crystal.
        PlaySoundEffect("ef095", 100, 0);
        PlaySoundEffect("ef376", 100, 0);
    }
    // The last place starts its life (needleCount_ - 1) intervals after the first, so a row of
    // five lasts needle_life plus four intervals.
    return elapsed < needle_life + (needleCount_ - 1) * interval;
}

void CIceNeedle2::needle(std::int32_t mark_in_frame) {
    const float s = scale_;
    const std::int32_t g = emitted_;
    // Place 0 stands at the start. With a scale of 2, place 3 is 9 along the direction, and each
    // foot is raised by a fixed 0.3.
    const math::vec3_t at = pos_ + dir_ * (1.5f * s * static_cast<float>(g)) + math::vec3_t{0, 0.3f, 0};
    for (int i = 0; i < 2; ++i) {
        CEffectModel* crystal = IceCrystal(at, {s, s, s}, needle_life);
        if (crystal == nullptr) {
            continue;
        }
        crystal->alignToAxis = true;
        crystal->axis = {0, 1, 0};
        // The width stays at s while the height shoots up to 3s in the first quarter of the life.
        crystal->animScale.set(TrackLerp<math::vec3_t>, EaseRiseQuarter, {s, 3 * s, s});
        // Crystal g falls due at the mark (g + 1) x interval: a late frame starts it that far into its life.
        crystal->elapsed = elapsed - g * interval;
    }
    for (const std::uint32_t colour : {0xA0643296u, 0xA06464C8u}) {
        if (CBillboard* glow = quad(u"ball_02", needle_life, at, {1.4f * s, 1.4f * s}, colour)) {
            glow->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
            glow->depthTest = false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        // One draw sizes both winds and the flash of a round, so they keep their proportions.
        const float e = 2.8f * s * (0.8f + 0.4f * unit());
        SpawnWind(at, 0x64FFFFFF, needle_life, 0.4f * e, e, wind_group);
        SpawnWind(at, 0x64FFFFFF, needle_life, 0.2f * e, 0.7f * e, wind_group);
        if (CPrimitive* flash = SpawnPrimitive(u"circle_04", 0.4, at, 1.2f * e, 0x3CFFFFFF, nullptr)) {
            // Places made in the same frame would flash together; the third of them, with mark 2,
            // waits 0.16 s instead.
            flash->age = -0.08 * mark_in_frame;
        }
    }
    PlaySoundEffect("ef051", 100, 0);
    // Advances even if a crystal could not be made, so a failure leaves a gap in the row and the
    // place is not tried again.
    ++emitted_;
}

} // namespace efEffect
