/*
 * Emits the converging streaks and widening rings of a charging glow without being drawn itself.
 * Each Update multiplies the strength from SetParam by the size fixed at construction and hands
 * the product to ring and streaks, which start separate short-lived effects at the current point.
 * The setters only store values, so a change shows in the pieces made from then on. The Spawn
 * functions turn a scheme number into three colours and build the object.
 */
#include "effect/classes/aria.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/rays.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t ring_group = 5;
constexpr double default_duration = 1.2;

float u() {
    return velmora::random_range(0, 1);
}

constexpr std::array<aria_scheme_t, 7> schemes{{
    {0xFF6446, 0xC83232, 0xC86432},
    {0x6464C8, 0x3232C8, 0x643296},
    {0x64F064, 0x64F064, 0x32C832},
    {0x969632, 0xC89664, 0x3C3C14},
    {0xC86496, 0x643296, 0x28143C},
    {0xC86432, 0x502814, 0x502814},
    {0x5FBEFF, 0x6464C8, 0x3232C8},
}};

} // namespace

// Schemes count from 1 and the array from 0, so scheme 7 reads entry 6. The range test has to
// precede the cast, since scheme 0 would otherwise become index -1 and wrap to a huge size_t.
aria_scheme_t AriaScheme(std::int32_t scheme) {
    if (scheme < 1 || scheme > static_cast<std::int32_t>(schemes.size())) {
        return {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    }
    return schemes[static_cast<std::size_t>(scheme - 1)];
}

CAria::CAria(const math::vec3_t& position, std::uint32_t colour1, std::uint32_t colour2, std::uint32_t colour3,
             double duration, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration),
      pos_(position - math::vec3_t{0, 0, 1}), size_(0.75f * size), color1_(colour1), color2_(colour2),
      color3_(colour3) {
    PlaySoundEffect("ef805", 100, 0);
}

// A null pointer leaves the point where it was. The position is stored as given, without the z
// shift of the constructor.
void CAria::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CAria::SetParam(float value) {
    intensity_ = value;
}

// The clamp keeps alpha_ within one byte, which ring and streak_colour rely on when they shift it
// into the top 8 bits.
void CAria::Show(std::int32_t level) {
    alpha_ = std::clamp(level, 0, 255);
}

void CAria::SetFlag(bool on, std::int32_t /*unused*/) {
    ringsOn_ = on;
}

// Scales a random alpha of 160 to 254 by alpha_ and puts it in the top byte: at alpha_ 128 the
// result runs from 80 to 127. Dividing the draw by 255 before multiplying would give 0.
std::uint32_t CAria::streak_colour(std::uint32_t rgb) const {
    const std::uint32_t x = velmora::xorshift128_next();
    const std::uint32_t alpha = (x % 95 + 160) * static_cast<std::uint32_t>(alpha_) / 255;
    return (rgb & 0x00FFFFFFu) | (alpha << 24);
}

void CAria::ring(float k) {
    const std::uint32_t colour = (color1_ & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha_) << 24);
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"circle_17", new CBillboard(ParticleParam::Init(pos_, {0, 0}, colour), ring_group, 0.6));
    if (made == nullptr) {
        return;
    }
    made->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {2.4f * k, 2.4f * k});
    made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    made->depthTest = false;
}

// Makes one long, thin streak in the first colour and a shorter, thicker one in each of the other
// two. The draws go into locals because C++ leaves the evaluation order of call arguments open.
void CAria::streaks(float k) {
    {
        const double lifetime = 0.5 + 0.1 * RandomUnit();
        const float length = k * (3 + u());
        const float width = (0.005f + 0.005f * u()) * length;
        const std::uint32_t colour = streak_colour(color1_);
        const float offset = 1.8f + 0.6f * u();
        const float angle = 2 * pi * u();
        (void)SpawnSparkGather(pos_, colour, length, width, angle, offset, lifetime);
    }
    for (const std::uint32_t rgb : {color2_, color3_}) {
        const double lifetime = 0.5 + 0.1 * RandomUnit();
        const float length = k * (1.6f + 0.9999999f * u());
        const float width = (0.05f + 0.05f * u()) * length;
        const std::uint32_t colour = streak_colour(rgb);
        const float offset = 1.8f + 0.6f * u();
        const float angle = 2 * pi * u();
        (void)SpawnSparkGather(pos_, colour, length, width, angle, offset, lifetime);
    }
}

bool CAria::Update(double seconds) {
    const float k = intensity_ * size_;
    // A duration of 1.2 s gives rings between 0.3 and 1.1 s; one under 0.4 s leaves no window and
    // gives none.
    if (ringsOn_ && elapsed > 0.3 && elapsed < duration_ - 0.1 && emission_count(elapsed, seconds, ring_period) > 0) {
        // However many marks the frame passed, one ring.
        ring(k);
    }
    // Streaks do catch up: a frame that passed two marks makes six.
    for (std::int32_t n = emission_count(elapsed, seconds, streak_period); n > 0; --n) {
        streaks(k);
    }
    return elapsed < duration_;
}

CAria* SpawnAria(const math::vec3_t& position, std::int32_t scheme, float size, double duration) {
    const aria_scheme_t colours = AriaScheme(scheme);
    return new CAria(position, colours.color1, colours.color2, colours.color3, duration, size);
}

CAria* SpawnAriaFromParam(const EffectParam& param) {
    const double duration = param.second() != 0 ? param.second() : default_duration;
    return SpawnAria(param.position, math::to_int(param.first()), param.scale.x, duration);
}

} // namespace efEffect
