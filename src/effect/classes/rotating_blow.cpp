/*
 * Shows a whirling blow in two stages. The constructor starts the pieces that appear once, namely
 * the opening rings, the pulses and the smoke, and these animate by themselves. Update then emits
 * wind swirls and spark streaks at fixed periods from the elapsed time and the frame length. The
 * colour choice made at construction sets the rings and pulses, and is kept as a flag for the
 * sparks. SpawnRotateBlow wraps a blue blow in ground rings and sounds.
 */
#include "effect/classes/rotating_blow.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/classes/smoke.h"
#include "effect/classes/spinning_hits.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>

namespace efEffect {
namespace {

using namespace blow;

// The first three hold alpha in the top byte. The spark colour has none, because spark() draws a
// fresh alpha for each streak.
struct blow_colours_t {
    std::uint32_t ring;
    std::uint32_t pulse_inner;
    std::uint32_t pulse_outer;
    std::uint32_t spark_rgb;
};
constexpr blow_colours_t blue_blow{0xC83232C8, 0x644B4BDC, 0x64644B96, 0x4641C8};
constexpr blow_colours_t red_blow{0xC8C83232, 0x64DC4B4B, 0x64964B64, 0xC84146};

// Three tenths of a half turn (0.3 pi radians) a second.
constexpr float ring_turn = 0.9424778f;

} // namespace

CRotateBlow::CRotateBlow(const math::vec3_t& position, bool blue, double duration, float spread, float radius)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), pos_(position), spread_(spread),
      radius_(radius), color_(blue ? blue_blow.ring : red_blow.ring), blue_(blue) {
    const blow_colours_t& c = blue ? blue_blow : red_blow;
    const float r = radius;
    for (int i = 0; i < 2; ++i) {
        ModelParam param;
        param.pos = position;
        // The radius starts at 0 and opens to 1.2 r, while the height is already at its final
        // value, so the ring spreads without rising.
        param.scale = {0, 0.15f * r, 0};
        param.colorA = color_;
        param.colorB = color_;
        param.uv = {0, 0.01f, 6, 1};
        CEffectModel* ring = cylinder(param, 0.6, 32, {.top = 1.2f, .bottom = 0.65f}, u"effect01");
        if (ring == nullptr) {
            continue;
        }
        ring->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {1.2f * r, 0.15f * r, 1.2f * r});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.35f);
        // Equal and opposite rates make the two rings slide across each other.
        ring->animAngle.set(TrackSpin, EaseLinear, i == 0 ? ring_turn : -ring_turn);
        ring_alphas(*ring, 255, 50);
    }
    for (int i = 0; i < 2; ++i) {
        if (CEffectModel* pulse = SpawnMeshRing2(position + math::vec3_t{0, 0.1f, 0}, c.pulse_inner, 8 * spread,
                                                 c.pulse_outer, 0.3f, 0.5)) {
            // The second pulse starts 0.05 s after the first.
            pulse->elapsed = -0.05 * i;
        }
    }
    auto* smoke =
        new CSmoke(position + math::vec3_t{0, 0.8f * spread, 0}, 4 * spread, 0x50DCDCDC, nullptr, 0.012, 1.0f, 0);
    // It starts 0.2 s into its own timeline.
    smoke->elapsed = 0.2;
}

bool CRotateBlow::Update(double seconds) {
    const double e = elapsed;
    // An update at time 0 makes no swirls, since no time has passed in which one could fall due.
    if (e != 0) {
        const std::int32_t swirls = emission_count(e, seconds, swirl_period);
        for (std::int32_t k = 0; k < swirls; ++k) {
            // Swirls of one frame get their own moments within it, so they don't all start at one
            // height. With e = 0.1, a frame of 0.05 s and two swirls, the moments are 0.05 and
            // 0.075 s. The clamp covers a frame that began before the effect did.
            const double at = (e - seconds) + swirl_period * k;
            swirl(static_cast<float>(std::clamp(at / duration_, 0.0, 1.0)));
        }
    }
    // The start of the frame is compared, so a frame that straddles the halfway point still emits
    // its sparks.
    if (e - seconds < duration_ / 2) {
        const std::int32_t sparks = emission_count(e, seconds, spark_period);
        for (std::int32_t i = 0; i < sparks; ++i) {
            spark();
        }
    }
    return e < duration_ - 0.3;
}

// A progress of 0 to 1 sets the height: at radius 2, halfway through, the swirl sits 3 above the
// position. Its final size is 0.8 to 1.7 radii.
void CRotateBlow::swirl(float progress) const {
    const float rotation = two_pi * unit();
    const std::uint32_t alpha = 100 + raw() % 50;
    const double lifetime = 0.35 + 0.15 * RandomUnit();
    const float end_size = (0.8f + 0.9f * unit()) * radius_;
    const math::vec3_t up{0, 1, 0};
    (void)SpawnWindQuad(rotation, gfx::with_alpha(0xFFFFFF, alpha), &up, lifetime,
                        pos_ + math::vec3_t{0, 1 + 2 * radius_ * progress, 0}, 1, end_size);
}

void CRotateBlow::spark() const {
    const float u = unit();
    // Squaring favours small values: half of the draws give m below 0.25. As m scales the angle
    // and also shortens the streak, most stay near the middle and long, and the outer ones are up
    // to 40% shorter. A draw of 0.5 gives 9 degrees and a length factor of 0.9.
    const float m = u * u;
    const float h = (1 - 0.4f * m) * (1.6f + 0.9999999f * unit()) * 1.6f * 0.7f * spread_;
    const float width = (0.002f + 0.018f * unit()) * h;
    const std::uint32_t alpha = 160 + raw() % 80;
    const std::uint32_t rgb = blue_ ? blue_blow.spark_rgb : red_blow.spark_rgb;
    const double lifetime = 0.3 + 0.05 * RandomUnit();
    // One random bit picks the side; the angle stays within 36 degrees either way.
    const float angle = ((raw() & 1) != 0 ? -pi / 5 : pi / 5) * m;
    const float travel = 2.7f + 0.5f * unit();
    SpawnSparkFly(pos_, gfx::with_alpha(rgb, alpha), lifetime, h, width, angle, travel);
}

void SpawnRotateBlow(const math::vec3_t& position, float scale) {
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 3.75f * scale, 0x646464C8, nullptr)) {
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, position, 7.5f * scale, 0x64FFFFFF, nullptr);
    // At scale 3 the spread is 1 and the radius 3. Swirls run for about 0.6 s and sparks for about
    // 0.45 s.
    new CRotateBlow(position, true, 0.9, scale / 3, scale);
    for (const char* sound : {"ef909", "ef933", "ef044", "ef703", "ef061", "ef810"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    PlaySoundEffect("ef810", 100, 0.3);
}

} // namespace efEffect
