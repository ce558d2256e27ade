/*
 * Fires a sideways beam and keeps it company with muzzle pulses, lightning, glows and sounds. The
 * spawner reads the record, creates the one-off parts and the delayed lightning up front, then
 * returns the railgun. Its constructor registers the visible beam with CVertexMgr and keeps a
 * hidden billboard of its own as a carrier. Update steps that carrier, ends the effect when the
 * carrier is done, and adds pulses by elapsed time. Beam opening, pulses and lightning rounds
 * share the limit of 90 % of the duration.
 */
#include "effect/classes/railgun.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/cylinder_meshes.h"
#include "effect/classes/emission.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/engine/recipe_kit.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
constexpr float pi = std::numbers::pi_v<float>;
constexpr float beam_half_length = 150;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

// For example 0.025 and 0.95 both give 0.5. The input is not clamped: 1.1 would give -1, so x must
// stay within 0 to 1.
float EaseTrapezoid(double x) {
    if (x < 0.05) {
        return static_cast<float>(x / 0.05);
    }
    if (x <= 0.9) {
        return 1;
    }
    return static_cast<float>((1 - x) / 0.1);
}

// A length of 150 and a width of 2 give 150 / 8 = 18.75 repeats, so the pattern keeps its
// proportions as the beam gets wider.
float CRailgun::TextureRepeats(float length, float width) {
    // A zero width would tile the texture endlessly; such a beam is invisible anyway.
    return width > 0 ? length / (4 * width) : 0.0f;
}

CRailgun::CRailgun(const math::vec3_t& position, float width, bool blue_theme, double duration, float facing,
                   float length)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), position_(position), facing_(facing),
      length_(length), width_(width), blueTheme_(blue_theme) {
    const bool left = facing < 0;
    ParticleParam hidden = ParticleParam::Init(position, {length, 0}, 0xFFFFFFFF);
    hidden.pivot = {left ? 1.0f : -1.0f, 0};
    // Owned here and not registered, so it only supplies timing and a rectangle. It shares the
    // beam's duration and easing, which keeps the two in step though no pointer to the beam is
    // kept.
    carrier_ = std::make_unique<CBillboard>(hidden, particle_group, duration);
    carrier_->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid, {length, 0.35f * width});

    ParticleParam beam_param = ParticleParam::Init(
        position, {0, length}, 0xFFFFFFFF, {0.75f, 0, 1, TextureRepeats(length, width)}, left ? pi / 2 : -pi / 2);
    // The quad is built along its own y axis and the quarter turn lays it on its side. The turn
    // carries this pivot with it, so one value serves both directions, while the unrotated carrier
    // needs its x sign switched.
    beam_param.pivot = {0, -1};
    if (CBillboard* beam = CVertexMgr::RegisterTextured(blue_theme ? u"beam_00" : u"beam_02",
                                                        new CBillboard(beam_param, particle_group, duration))) {
        beam->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid, {width / 2, length});
        // Both v edges get the same amount, so the texture slides along the beam without
        // stretching.
        beam->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0, -5, 0, -5});
        beam->depthTest = false;
    }
}

// Defined here because the header only forward-declares CBillboard, and unique_ptr needs the
// complete type to delete it.
CRailgun::~CRailgun() = default;

void CRailgun::pulse() {
    const float w = width_;
    const math::vec3_t axis{facing_, 1, 0};
    auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_02", new CPrimitive(ParticleParam::Init(position_, {0, 0}, blueTheme_ ? 0x78643296 : 0x78C86432),
                                     particle_group, 0.3)));
    if (ring != nullptr) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0.88f * w, 0.88f * w});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        ring->normal = axis;
        ring->useNormal = true;
        ring->depthTest = false;
    }
    const std::uint32_t band_colour = blueTheme_ ? 0x64643296 : 0x64C86432;
    ModelParam param;
    param.pos = position_;
    // The height runs from 3.2 w to 0 while the radius scale grows from 0.56 w to 0.8 w, so the
    // band flattens into a widening ring. At 0.3 s each and one pulse per 0.05 s, about six
    // overlap.
    param.scale = {0.56f * w, 3.2f * w, 0.56f * w};
    param.angle = 2 * pi * unit_draw();
    param.colorA = band_colour;
    param.colorB = band_colour;
    param.uv = {0, 0, 3, 1};
    auto* band = new CEffectModel(param, particle_group, 0.3);
    if (!band->model.BuildCylinder(12, {.top = 1.5f, .bottom = 1.0f})) {
        return;
    }
    (void)LoadEffectTexture(band->texture, u"effect09");
    // The inner ring is clear; the outer keeps its 0x64. Both are what the fade below scales, so it keeps them apart.
    SetRingAlphas(*band, 0, static_cast<std::int32_t>(band_colour >> 24));
    band->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {0.8f * w, 0, 0.8f * w});
    band->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 20);
    band->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
    band->axis = axis;
    band->alignToAxis = true;
    band->depthTest = false;
}

bool CRailgun::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    if (!StepCarrier(*this, *carrier_, seconds, false)) {
        return false;
    }
    // Zero while the update bit is off, so a held effect does not count time as passed. `elapsed`
    // already includes the step, hence the subtraction to find where the frame began.
    const double step = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0;
    const double e = elapsed;
    const double e0 = e - step;
    if (e0 < 0.9 * duration_) {
        const std::int32_t marks = emission_count(e, step, pulse_period);
        for (std::int32_t k = 0; k < marks; ++k) {
            // A long frame can straddle the limit. With a duration of 1 and e0 = 0.88, mark 0 at
            // 0.88 still pulses and mark 1 at 0.93 stops the loop.
            if (e0 + pulse_period * k > 0.9 * duration_) {
                break;
            }
            pulse();
        }
    }
    return true;
}

void CRailgun::AppendRects(std::vector<math::rectf_t>& rects) {
    AppendCarrierRectTall(carrier_.get(), rects);
}

std::int32_t RailgunRounds(double duration) {
    // A duration of 1 gives 0.9 / 0.2 = 4.5, so 4 rounds; a duration of 0 still gives one.
    return std::max(1, recipes::repeat_count(std::max(1.0, 0.9 * duration / 0.2)));
}

CRailgun* SpawnRailgun(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    const float a = param.rotation.x;
    const double duration = param.first();
    const bool blue = param.second() != 0;
    for (const char* sound :
         {blue ? "ef925c" : "ef925b", blue ? "ef077d" : "ef077c", "ef048", "ef082", "ef153", "ef810", "ef931"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    for (int i = 0; i < 2; ++i) {
        SpawnGlow(p, blue ? 0x00643296 : 0x00C86432, 3 * s, blue ? 0x003232C8 : 0x00C83232, 1.5 * duration, 0);
    }
    const std::int32_t rounds = RailgunRounds(duration);
    for (std::int32_t r = 0; r < rounds; ++r) {
        for (int i = 1; i <= 4; ++i) {
            const float phi = static_cast<float>(i) * pi / 8;
            for (int j = 0; j < 2; ++j) {
                const float sigma = j == 0 ? -1.0f : 1.0f;
                // The added 0.7 keeps each run leaning to the firing side: at i = 4 the cosine is
                // 0 and x is still 0.7 a. The vector is not of unit length, so d is a scale, not
                // the exact reach.
                const math::vec3_t v{a * (std::cos(phi) + 0.7f), sigma * std::sin(phi), 0};
                const float d = (4 + 2 * unit_draw()) * s;
                if (CLightningRun* run =
                        SpawnLightningRun(blue ? "thunder_00" : "thunder_04", p, p + v * (d / 2), p + v * d, 0.2f * s,
                                          0.8f * s, recipes::repeat_count(std::trunc(3 * s)), 0.3, 0.7f * s)) {
                    run->depthTest = false;
                    // The runs are created at once and a negative clock delays them: r = 2 and i =
                    // 3 start 0.44 s late.
                    run->elapsed = -(0.2 * r + 0.02 * (i - 1));
                }
            }
        }
    }
    return new CRailgun(p + math::vec3_t{0, 0, -1}, s, blue, duration, a, beam_half_length);
}

} // namespace efEffect
